#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** The embedded image whose BinaryData identifier is `resourceName` (e.g. "slider_hor_png"), decoded
    once through the framework's image cache and shared by every caller; a null image when the table
    has no such entry. Message thread. */
juce::Image loadEmbeddedImage (const char* resourceName);
} // namespace kwgui
