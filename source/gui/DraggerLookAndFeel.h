#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/UIBase.h"

namespace kwgui
{
/** Draws a band handle: a circle (shapes 0, 3, 4), a rounded square (1) or up/down arrows (2), with an
    optional side label on a small box. Paths are built by the dragger at each layout, never while
    painting. Message thread. */
class DraggerLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    explicit DraggerLookAndFeel (UIBase& base);
    ~DraggerLookAndFeel() override;

    void setHandleColour (juce::Colour c) { handleColour = c; }
    void setLabelColour (juce::Colour c) { labelColour = c; }
    void setActive (bool active) { isActive = active; }
    void setShape (int newShape) { shape = newShape; }
    void setLabel (const juce::String& text) { label = text; }
    void setLabelJustification (juce::Justification j) { labelJustification = j; }

    juce::Colour getHandleColour() const { return handleColour; }
    juce::Colour getLabelColour() const { return labelColour; }
    const juce::String& getLabel() const { return label; }
    juce::Justification getLabelJustification() const { return labelJustification; }
    bool getActive() const { return isActive; }
    int getShape() const { return shape; }
    const juce::Path& getOuterPath() const { return outerPath; }
    const juce::Path& getInnerPath() const { return innerPath; }

    /** Rebuilds both paths for the current shape on a button of w × h pixels. */
    void updatePaths (float w, float h);

    /** Adds the up and down triangles of the arrow shape inside r to a path. */
    static void updateUpDownArrowPaths (juce::Path& path, juce::Rectangle<float> r);

    void drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

private:
    // Message thread.
    juce::Image backgroundImage;
    juce::Colour handleColour{juce::Colours::transparentBlack};
    juce::Colour labelColour{juce::Colours::white};
    juce::Path outerPath, innerPath;
    bool isActive{false};
    int shape{0};
    juce::String label;
    juce::Justification labelJustification{juce::Justification::centred};
    UIBase& uiBase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggerLookAndFeel)
};
} // namespace kwgui
