/*
 * Finds embedded image data by its resource name and decodes it through the shared image cache.
 */
#include "gui/EmbeddedImage.h"

#include <BinaryData.h>

namespace kwgui
{
juce::Image loadEmbeddedImage (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);

    if (data == nullptr || size <= 0)
        return {};

    return juce::ImageCache::getFromMemory (data, size);
}
} // namespace kwgui
