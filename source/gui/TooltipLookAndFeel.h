#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/UIBase.h"

namespace kwgui
{
/** Look of the editor's tooltip: a box at the top-left corner of the main panel, whatever the mouse
    position, sized to its text, filled with a stretched background image, with the text centred in
    the text colour at 1.5 times the font size. Message thread. */
class TooltipLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    explicit TooltipLookAndFeel (UIBase& base);
    ~TooltipLookAndFeel() override;

    /** The tip's box in the parent: at (0, 0), laid out within 40 % of the parent's size, plus a
        margin of a quarter font size. */
    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height) override;

    /** The tip text laid out centred, word-wrapped within the maximum size (pixels), in the text
        colour at 1.5 times the font size. */
    juce::TextLayout getTipTextLayout (const juce::String& text, float maxWidth, float maxHeight) const;

    /** Box for a laid-out tip of the given size (pixels) at font size `fontSize`: at (0, 0), each side
        the layout's plus a quarter font size, rounded up. Pure. */
    static juce::Rectangle<int> boxForLayout (float layoutWidth, float layoutHeight, float fontSize);

    /** Font height of the tip text for a font size. Pure. */
    static float tipFontHeight (float fontSize) { return fontSize * 1.5f; }

private:
    // Message thread.
    UIBase& uiBase;
    juce::Image backgroundImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipLookAndFeel)
};
} // namespace kwgui
