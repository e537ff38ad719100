#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#include "gui/UIBase.h"

namespace kwgui
{
/** Look of the left/right combo box: a stretched background image and the current choice centred at
    a fixed font height, in the colour of the first colour map at `colourIdx`. Message thread. */
class LeftRightComboboxLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    explicit LeftRightComboboxLookAndFeel (UIBase& base);
    ~LeftRightComboboxLookAndFeel() override;

    /** Position of the text colour in the first colour map (taken modulo its length). */
    void setColourIdx (size_t idx) { colourIdx.store (idx); }
    /** The text colour, looked up now. */
    juce::Colour getTextColour() const;

    int getMenuWindowFlags() override;
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    /** Font height of the text in pixels, whatever the interface font size. */
    static constexpr float kFontHeight = 18.0f;

private:
    // Message thread, apart from colourIdx, which any thread may store.
    UIBase& uiBase;
    juce::Image backgroundImage;
    std::atomic<size_t> colourIdx{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftRightComboboxLookAndFeel)
};
} // namespace kwgui
