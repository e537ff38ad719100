#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/UIBase.h"

namespace kwgui
{
/** Draws an arrow button of the left/right combo box as a filled triangle in the text colour:
    `direction` below 0.1 points right, strictly between 0.45 and 0.55 points left, anything else draws
    nothing. Message thread. */
class LeftRightButtonLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    explicit LeftRightButtonLookAndFeel (UIBase& base);
    ~LeftRightButtonLookAndFeel() override;

    /** Which triangle to draw (see the class). */
    void setDirection (float newDirection) { direction = newDirection; }

    /** The triangle for a button of width w and height h in pixels, in the button's coordinates,
        already scaled to 70 % and moved 2 px right and 1.5 px down; empty for no direction. */
    juce::Path getArrowPath (float w, float h) const;

    void drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool shouldDrawButtonAsHighlighted,
                             bool shouldDrawButtonAsDown) override;

private:
    // Message thread.
    float direction{0.0f};
    UIBase& uiBase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftRightButtonLookAndFeel)
};
} // namespace kwgui
