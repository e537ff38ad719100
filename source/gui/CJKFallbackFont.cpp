/*
 * Chooses a font that can draw a given text: withCJKFallback scans the characters and, when one
 * needs it, swaps in the installed family found by getCJKTypefaceName.
 */
#include "gui/CJKFallbackFont.h"

namespace kwgui
{
bool containsCJK (const juce::String& text)
{
    // Advances by whole code points, so a supplementary ideograph is tested as one value. Empty
    // text gives false.
    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = static_cast<juce::uint32> (p.getAndAdvance());
        if ((c >= 0x2e80 && c <= 0x9fff)       // radicals, CJK punctuation, kana, ideographs
            || (c >= 0xac00 && c <= 0xd7af)    // hangul syllables
            || (c >= 0xf900 && c <= 0xfaff)    // compatibility ideographs
            || (c >= 0xff00 && c <= 0xffef)    // full-width forms
            || (c >= 0x20000 && c <= 0x3134f)) // supplementary ideographs
            return true;
    }
    return false;
}

juce::String getCJKTypefaceName()
{
    // The search runs on the first call only and its result is kept, even an empty one, so a
    // family installed later is not noticed until the program restarts.
    static const juce::String name = []
    {
        // Families shipped as single-face TrueType/OpenType files, which the font scanner can read.
        static constexpr const char* candidates[] = {"Droid Sans Fallback", "Noto Sans CJK SC", "Noto Sans SC",
                                                     "WenQuanYi Micro Hei", "IPAGothic",        "IPAexGothic",
                                                     "TakaoGothic"};
        const auto installed = juce::Font::findAllTypefaceNames();
        // List order is the preference: the first candidate that is installed wins.
        for (const auto* candidate : candidates)
            if (installed.contains (candidate))
                return juce::String (candidate);
        return juce::String();
    }();
    return name;
}

juce::Font withCJKFallback (const juce::Font& font, const juce::String& text)
{
    // Tested first so that text without such characters never triggers the search of installed
    // fonts.
    if (!containsCJK (text))
        return font;
    const auto family = getCJKTypefaceName();
    if (family.isEmpty())
        return font;
    return juce::Font (family, font.getHeight(), juce::Font::plain);
}
} // namespace kwgui
