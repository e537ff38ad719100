/*
 * Paints alert windows and their buttons from images embedded in the binary. Each paint call looks
 * its image up by resource name and hands it to drawStretched, which fits it to the component's
 * local bounds. A missing image is skipped without an error, leaving only the text.
 */
#include "gui/AlertWindowLookAndFeel.h"

#include "BinaryData.h"

namespace kwgui
{
namespace
{
// Both names must match the identifiers generated for the embedded resources; a mismatch shows up
// only as a missing skin.
constexpr const char* kButtonImage = "preset_popup_button_background_png";
constexpr const char* kBoxImage = "preset_popup_background_png";
} // namespace

juce::Image AlertWindowLookAndFeel::getEmbeddedImage (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    if (data == nullptr || size <= 0)
        return {};
    // The cache spares repeated paints from decoding the same data again while the image stays
    // cached.
    return juce::ImageCache::getFromMemory (data, size);
}

void AlertWindowLookAndFeel::drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> area)
{
    if (!image.isValid())
        return;

    // Scaling has to come before the move, or the offset would be scaled too. A 100 x 50 image
    // drawn into a 200 x 100 area at (10, 20) is doubled first, so its far corner goes to (200,
    // 100) and then to (210, 120).
    auto transform = juce::AffineTransform::translation ((float)area.getX(), (float)area.getY());
    if (image.getWidth() > 0 && image.getHeight() > 0)
        transform = juce::AffineTransform::scale ((float)area.getWidth() / (float)image.getWidth(),
                                                  (float)area.getHeight() / (float)image.getHeight())
                        .followedBy (transform);
    g.drawImageTransformed (image, transform);
}

void AlertWindowLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool,
                                                   bool)
{
    drawStretched (g, getEmbeddedImage (kButtonImage), button.getLocalBounds());
}

juce::Font AlertWindowLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (kTextFontHeight, juce::Font::plain);
}

void AlertWindowLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window,
                                           const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    // The skin goes down first because it covers the whole window and would hide text drawn
    // earlier.
    drawStretched (g, getEmbeddedImage (kBoxImage), window.getLocalBounds());
    textLayout.draw (g, textArea.toFloat());
}

juce::Font AlertWindowLookAndFeel::getAlertWindowTitleFont()
{
    return juce::Font (kTitleFontHeight, juce::Font::plain);
}

juce::Font AlertWindowLookAndFeel::getAlertWindowMessageFont()
{
    return juce::Font (kTextFontHeight, juce::Font::plain);
}
} // namespace kwgui
