#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

#include "gui/UIBase.h"

namespace kwpanel
{
/**
    The frequency and level grid behind the display's spectra and curves: labelled lines at 20 Hz to 20 kHz,
    unlabelled lines between them, and level lines at thirds of the display's maximum above and below 0 dB.
    Rendered once per size (and per physical pixel scale) into an image that paint only copies. It reads the
    font size and colours when it renders: a restyle reaches it at the next resize. Message thread.
*/
class GridPanel final : public juce::Component
{
public:
    explicit GridPanel (kwgui::UIBase& uiBase);
    ~GridPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The labelled and unlabelled lines and the label boxes of the last layout, in component coordinates. */
    const juce::RectangleList<float>& getMajorLines() const noexcept { return majorLines; }
    const juce::RectangleList<float>& getMinorLines() const noexcept { return minorLines; }
    const std::array<juce::Rectangle<float>, 10>& getLabelBounds() const noexcept { return labelBounds; }

    /** Positions of the grid's frequencies on the 10 Hz to 22 kHz axis, as fractions of the width. */
    static const std::array<float, 10> kMajorFractions;
    static const std::array<float, 18> kMinorFractions;

private:
    void renderImage (float pixelScale);

    kwgui::UIBase& uiBase;
    juce::RectangleList<float> majorLines, minorLines;
    std::array<juce::Rectangle<float>, 10> labelBounds;
    juce::Image gridImage;
    float imageScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridPanel)
};
} // namespace kwpanel
