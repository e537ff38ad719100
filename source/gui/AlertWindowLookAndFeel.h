#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** Skin of the preset dialogs: draws the embedded popup images instead of the framework's plain box and
    buttons. Message thread only. */
class AlertWindowLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    AlertWindowLookAndFeel() = default;
    ~AlertWindowLookAndFeel() override = default;

    /** Draws the button skin stretched over the whole button; the colour and the hover and press states are
        ignored so a button looks the same in every state. */
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;

    /** A plain font of height 22, whatever the button height. */
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    /** Draws the popup skin stretched over the whole window, then the title and message; no outline, icon or
        fill colour. */
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;

    /** A plain font of height 28 for the title. */
    juce::Font getAlertWindowTitleFont() override;

    /** A plain font of height 22 for the message. */
    juce::Font getAlertWindowMessageFont() override;

    /** Draws image stretched to fill area (width and height scaled separately); an empty image draws nothing
        and an image with a zero side would be drawn unscaled. */
    static void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area);

    /** The embedded image whose resource identifier is resourceName, through the image cache; invalid when the
        resource is missing or does not decode. */
    static juce::Image getEmbeddedImage (const char* resourceName);

    static constexpr float kTitleFontHeight = 28.0f;
    static constexpr float kTextFontHeight = 22.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertWindowLookAndFeel)
};
} // namespace kwgui
