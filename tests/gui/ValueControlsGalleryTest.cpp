/*
 * Draws linear sliders, rotary knobs and dragger buttons at several values onto one 640 x 420
 * sheet and saves it as a PNG. One interface state is declared first and shared by reference, so
 * it outlives the controls built on it. A control gets its size and value before it is painted,
 * because each picture is a snapshot of that moment. The checks only tell a drawn control from a
 * blank one; the look is left to the person viewing the sheet.
 */
#include <gtest/gtest.h>

#include "gui/CompactLinearSlider.h"
#include "gui/Dragger.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/ValueControlTestSupport.h"

namespace kwgui
{
namespace
{
/** Paints every value control at a few values into PNGs under the test output folder, for a person to
    look at, and checks that each one drew something. */
TEST (ValueControlsGallery, PaintsEveryControl)
{
    valuecontrol_test::UIState state;
    // Full opacity lets a blank picture compare equal to this colour exactly, with no rounding
    // from blending.
    const auto background = state.ui.colours[1].withAlpha (1.0f);
    const auto drewSomething = [background] (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) != background)
                    return true;
        return false;
    };

    juce::Image sheet (juce::Image::ARGB, 640, 420, true);
    juce::Graphics g (sheet);
    g.fillAll (background);

    CompactLinearSlider hor ("Speed", state.ui, CompactLinearSliderLookAndFeel::horizontal, multilingual::kNoTooltip);
    CompactLinearSlider ver ("Tilt", state.ui, CompactLinearSliderLookAndFeel::vertical, multilingual::kNoTooltip);
    hor.setBounds (0, 0, 300, 30);
    ver.setBounds (0, 0, 60, 200);
    // An interval of 0 makes the range continuous, so 0.5 is not snapped to a step.
    for (auto* s : {&hor, &ver})
        s->getSlider().setRange (0.0, 1.0, 0.0);

    // Values 0, 0.5 and 1: the horizontal slider goes to y = 10, 50, 90 and the vertical one to x
    // = 330, 400, 470.
    for (int i = 0; i < 3; ++i)
    {
        hor.getSlider().setValue (0.5 * i, juce::sendNotificationSync);
        ver.getSlider().setValue (0.5 * i, juce::sendNotificationSync);
        auto h = valuecontrol_test::paint (hor, background);
        auto v = valuecontrol_test::paint (ver, background);
        EXPECT_TRUE (drewSomething (h));
        g.drawImageAt (h, 10, 10 + 40 * i);
        g.drawImageAt (v, 330 + 70 * i, 10);
    }

    // Calling the handler directly gives the hover look without a real pointer; the empty
    // modifiers mean no button is held.
    hor.mouseEnter (valuecontrol_test::mouseAt (hor, {5.0f, 5.0f}, {}));
    g.drawImageAt (valuecontrol_test::paint (hor, background), 10, 130);

    const VantrelKnobLookAndFeel::Type types[] = {VantrelKnobLookAndFeel::big, VantrelKnobLookAndFeel::middle,
                                                  VantrelKnobLookAndFeel::small};
    for (int k = 0; k < 3; ++k)
    {
        TwoValueRotarySlider knob (types[k], "Gain", state.ui, static_cast<multilingual::Labels> (0));
        knob.setBounds (0, 0, 80, 100);
        knob.getSlider().setRange (-30.0, 30.0, 0.0);
        knob.getSlider().setValue (-30.0 + 20.0 * k, juce::sendNotificationSync);
        knob.visibilityChanged();
        auto image = valuecontrol_test::paint (knob, background);
        EXPECT_TRUE (drewSomething (image));
        g.drawImageAt (image, 10 + 100 * k, 220);
    }

    for (int shape = 0; shape < 3; ++shape)
    {
        Dragger dragger (state.ui);
        dragger.setButtonScale (1.5f);
        dragger.getLAF().setShape (shape);
        dragger.getLAF().setLabel ("L");
        dragger.getLAF().setLabelJustification (juce::Justification::left);
        dragger.setButtonArea ({0.0f, 0.0f, 100.0f, 100.0f});
        dragger.getButton().setToggleState (shape == 0, juce::dontSendNotification);
        auto image = valuecontrol_test::paint (dragger.getButton(), background);
        EXPECT_TRUE (drewSomething (image));
        // Scaling comes before translation, so the offsets stay in sheet pixels: x = 340, 420,
        // 500.
        g.drawImageTransformed (image, juce::AffineTransform::scale (3.0f).translated (340.0f + 80.0f * shape, 330.0f));
    }

    valuecontrol_test::savePng (sheet, "value_controls");
}
} // namespace
} // namespace kwgui
