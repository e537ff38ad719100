#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kwgui
{
/** True when the text holds a character of the Chinese, Japanese or Korean scripts (ideographs,
    kana, hangul, CJK punctuation and full-width forms). Pure, any thread. */
bool containsCJK (const juce::String& text);

/** Name of an installed typeface family that draws Chinese and Japanese text, or an empty string when
    none is installed. Looked up once. Message thread. */
juce::String getCJKTypefaceName();

/** The font to draw `text` with: `font` itself, unless the text holds CJK characters, which the
    embedded Latin typefaces cannot draw; then a plain font of the same height in the installed CJK
    typeface (when there is one). Message thread. */
juce::Font withCJKFallback (const juce::Font& font, const juce::String& text);
} // namespace kwgui
