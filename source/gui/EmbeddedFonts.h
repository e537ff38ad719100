#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kwgui
{
/** The embedded Nunito Regular typeface, decoded once and shared. Message thread. */
juce::Typeface::Ptr getNunitoTypeface();

/** A plain font of the given height in the embedded Nunito Regular typeface. Message thread. */
juce::Font getNunitoFont (float height);
} // namespace kwgui
