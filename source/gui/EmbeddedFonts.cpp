/*
 * Provides the embedded typeface from a function-local static and builds fonts of a requested
 * height on it.
 */
#include "gui/EmbeddedFonts.h"

#include <BinaryData.h>

namespace kwgui
{
juce::Typeface::Ptr getNunitoTypeface()
{
    static const auto typeface =
        juce::Typeface::createSystemTypefaceFor (BinaryData::NunitoRegular_ttf, BinaryData::NunitoRegular_ttfSize);
    return typeface;
}

juce::Font getNunitoFont (float height)
{
    // Without a typeface, the framework's default font serves at the same height.
    if (auto typeface = getNunitoTypeface())
        return juce::Font (typeface).withHeight (height);
    return juce::Font (height);
}
} // namespace kwgui
