#include <gtest/gtest.h>

#include <cmath>

#include "gui/CompactLinearSlider.h"
#include "gui/ValueControlTestSupport.h"

namespace kwgui
{
namespace
{
using valuecontrol_test::drainMessages;
using valuecontrol_test::mouseAt;

struct CompactSliderFixture : ::testing::Test
{
    CompactSliderFixture()
    {
        control.setBounds (0, 0, 300, 30);
        control.getSlider().setRange (0.0, 100000.0, 0.01);
    }

    /** Opens the value editor as a double-click does, types `text` and closes it by focus loss. */
    void typeAndCommit (const juce::String& text)
    {
        control.getValueLabel().showEditor();
        auto* editor = control.getValueLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, false);
        control.getValueLabel().hideEditor (false);
        drainMessages();
    }

    valuecontrol_test::UIState state;
    CompactLinearSlider control{"Gain", state.ui, CompactLinearSliderLookAndFeel::horizontal, multilingual::kNoTooltip};
};

TEST_F (CompactSliderFixture, DisplayTextShortensTrimsAndUsesThousands)
{
    struct Case
    {
        double value;
        int mode;
        const char* expected;
    };
    const Case cases[] = {
        {3.0, 0, "3"},        {12.5, 0, "12.5"},     {1000.0, 0, "1000"},   {1234.5, 0, "1234"}, {10000.0, 0, "10K"},
        {15000.0, 0, "15K"},  {12345.6, 0, "12.3K"}, {20000.5, 0, "20.0K"}, {0.00005, 0, "0"},   {150.5, 3, "150%"},
        {12.5, 2, "12.5 dB"}, {440.0, 1, "440 Hz"},  {0.25, 4, "0.25%"},
    };

    for (const auto& c : cases)
    {
        control.getSlider().setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (CompactLinearSlider::getDisplayValue (control.getSlider(), c.mode), juce::String (c.expected))
            << c.value << " mode " << c.mode;
    }
}

TEST_F (CompactSliderFixture, TypedEntryReadsTheLeadingNumberWithThousands)
{
    control.getSlider().setRange (-100.0, 20000.0, 0.0);
    struct Case
    {
        const char* text;
        double expected;
    };
    const Case cases[] = {{"2.5k", 2500.0}, {"2K", 2000.0}, {"1.5k", 1500.0},   {"12K5", 12000.0},
                          {"-42", -42.0},   {"", 0.0},      {"99999", 20000.0}, {"-5000", -100.0}};

    for (const auto& c : cases)
    {
        control.getSlider().setValue (7.0, juce::sendNotificationSync);
        typeAndCommit (c.text);
        EXPECT_DOUBLE_EQ (control.getSlider().getValue(), c.expected) << c.text;
    }
}

TEST_F (CompactSliderFixture, CancelledEditLeavesTheExactValue)
{
    control.getSlider().setValue (12345.6, juce::sendNotificationSync);
    ASSERT_EQ (control.getValueLabel().getText(), "12.3K");

    // Escape after typing: the label puts its own (shortened) text back before closing.
    control.getValueLabel().showEditor();
    auto* editor = control.getValueLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("9", false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    drainMessages();
    EXPECT_EQ (control.getValueLabel().getCurrentTextEditor(), nullptr);
    EXPECT_DOUBLE_EQ (control.getSlider().getValue(), 12345.6);

    // Focus loss without typing.
    control.getValueLabel().showEditor();
    control.getValueLabel().hideEditor (false);
    drainMessages();
    EXPECT_DOUBLE_EQ (control.getSlider().getValue(), 12345.6);
    EXPECT_EQ (control.getValueLabel().getText(), "12.3K");
}

TEST_F (CompactSliderFixture, DoubleClickFollowsTheSettingAndCommand)
{
    control.getSlider().setRange (-10.0, 10.0, 0.0);
    const auto plain = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    const auto command =
        juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);

    // The stored default of "slider_double_click_func" is "Open Editor".
    ASSERT_TRUE (state.ui.isSliderDoubleClickOpenEditor.load());

    struct Case
    {
        bool openEditorSetting;
        juce::ModifierKeys mods;
        bool opensEditor;
    };
    const Case cases[] = {{true, plain, true}, {true, command, false}, {false, plain, false}, {false, command, true}};

    for (const auto& c : cases)
    {
        state.ui.isSliderDoubleClickOpenEditor = c.openEditorSetting;
        control.getSlider().setValue (5.0, juce::sendNotificationSync);
        control.mouseDoubleClick (mouseAt (control, {150.0f, 15.0f}, c.mods, 2));

        EXPECT_EQ (control.getValueLabel().isBeingEdited(), c.opensEditor);
        EXPECT_DOUBLE_EQ (control.getSlider().getValue(), c.opensEditor ? 5.0 : 0.0);
        control.getValueLabel().hideEditor (true);
        drainMessages();
        EXPECT_DOUBLE_EQ (control.getSlider().getValue(), c.opensEditor ? 5.0 : 0.0) << "closing changed the value";
    }
}

TEST_F (CompactSliderFixture, ClicksAreFilteredBeforeTheSlider)
{
    control.getSlider().setRange (0.0, 1.0, 0.0);
    control.getSlider().setValue (0.0, juce::sendNotificationSync);
    // Inner slider spans x 60..300; its track 76..285.
    const juce::Point<float> nearRightEnd{280.0f, 15.0f};
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

    control.mouseDown (mouseAt (control, nearRightEnd, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));
    control.mouseDown (
        mouseAt (control, nearRightEnd,
                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier)));
    control.mouseDown (mouseAt (control, nearRightEnd, left, 2));
    EXPECT_DOUBLE_EQ (control.getSlider().getValue(), 0.0);

    control.mouseDown (mouseAt (control, nearRightEnd, left));
    control.mouseUp (mouseAt (control, nearRightEnd, left));
    const double expected = (280.0 - 76.0) / (285.0 - 76.0);
    EXPECT_NEAR (control.getSlider().getValue(), expected, 0.01);
}

TEST_F (CompactSliderFixture, HoverSwapsLabelsAndAnOpenEditorKeepsTheValue)
{
    EXPECT_TRUE (control.getNameLabel().isVisible());
    EXPECT_FALSE (control.getValueLabel().isVisible());

    control.mouseEnter (mouseAt (control, {10.0f, 10.0f}, {}));
    EXPECT_FALSE (control.getNameLabel().isVisible());
    EXPECT_TRUE (control.getValueLabel().isVisible());

    control.getValueLabel().showEditor();
    control.mouseExit (mouseAt (control, {-5.0f, 10.0f}, {}));
    EXPECT_TRUE (control.getValueLabel().isVisible());
    control.getValueLabel().hideEditor (true);
    EXPECT_TRUE (control.getValueLabel().isVisible());

    control.mouseExit (mouseAt (control, {-5.0f, 10.0f}, {}));
    EXPECT_TRUE (control.getNameLabel().isVisible());
    EXPECT_FALSE (control.getValueLabel().isVisible());
}

TEST_F (CompactSliderFixture, WheelFollowsSensitivityFineAndReverse)
{
    control.getSlider().setRange (0.0, 100.0, 0.0);
    juce::MouseWheelDetails wheel{};
    wheel.deltaY = 0.1f;

    const auto turn = [&] (juce::ModifierKeys mods)
    {
        control.getSlider().setValue (50.0, juce::sendNotificationSync);
        control.mouseWheelMove (mouseAt (control, {150.0f, 15.0f}, mods), wheel);
        return control.getSlider().getValue() - 50.0;
    };

    const double coarse = turn ({});
    EXPECT_GT (coarse, 0.0);

    state.ui.wheelFineSensitivity = 0.25f;
    const double fine = turn (juce::ModifierKeys::shiftModifier);
    EXPECT_NEAR (fine, coarse * 0.25, 1e-9);

    state.ui.isWheelShiftReverse = true;
    EXPECT_NEAR (turn (juce::ModifierKeys::shiftModifier), -coarse * 0.25, 1e-9);

    // A zero sensitivity moves nothing and produces no NaN.
    state.ui.wheelSensitivity = 0.0f;
    EXPECT_EQ (turn ({}), 0.0);
    EXPECT_TRUE (std::isfinite (control.getSlider().getValue()));
}

TEST (CompactSliderFilmStrip, FrameIsTruncatedProportionOf129)
{
    for (const double p : {0.0, 0.001, 1.0 / 128.0, 0.25, 0.5, 0.999, 1.0})
        EXPECT_EQ (CompactLinearSliderLookAndFeel::frameForProportion (p),
                   static_cast<int> (static_cast<float> (p) * 128.0f))
            << p;

    EXPECT_EQ (CompactLinearSliderLookAndFeel::frameForProportion (1.5), 128);
    EXPECT_EQ (CompactLinearSliderLookAndFeel::frameForProportion (-1.0), 0);
    EXPECT_EQ (CompactLinearSliderLookAndFeel::frameForProportion (std::nan ("")), 0);

    // Horizontal strip 482 × 12642: frames of 98 rows; vertical 86 × 71724: frames of 556 rows.
    EXPECT_EQ (CompactLinearSliderLookAndFeel::sourceRectForFrame (64, 482, 12642),
               juce::Rectangle<int> (0, 64 * 98, 482, 98));
    EXPECT_EQ (CompactLinearSliderLookAndFeel::sourceRectForFrame (128, 86, 71724),
               juce::Rectangle<int> (0, 128 * 556, 86, 556));
}

TEST_F (CompactSliderFixture, PaintsTheFrameOfTheValue)
{
    // A strip whose frame i is a solid colour with red = i, so the painted pixel names its frame.
    constexpr int frameH = 10;
    juce::Image strip (juce::Image::ARGB, 40, frameH * 129, true);
    {
        juce::Graphics g (strip);
        for (int i = 0; i < 129; ++i)
        {
            g.setColour (juce::Colour (static_cast<juce::uint8> (i), 200, 100));
            g.fillRect (0, i * frameH, 40, frameH);
        }
    }
    control.getSliderLookAndFeel().setFilmStrip (strip);
    control.getSlider().setRange (0.0, 1.0, 0.0);

    for (const double p : {0.0, 0.3, 0.5, 0.77, 1.0})
    {
        control.getSlider().setValue (p, juce::sendNotificationSync);
        const auto image = valuecontrol_test::paint (control);
        const auto pixel = image.getPixelAt (180, 15);
        EXPECT_EQ (pixel.getRed(), static_cast<int> (static_cast<float> (p) * 128.0f)) << p;
    }
}

TEST (CompactSliderFilmStrip, EmbeddedStripsHaveTheirLayout)
{
    const CompactLinearSliderLookAndFeel hor (CompactLinearSliderLookAndFeel::horizontal);
    const CompactLinearSliderLookAndFeel ver (CompactLinearSliderLookAndFeel::vertical);
    if (!hor.getFilmStrip().isValid() || !ver.getFilmStrip().isValid())
        GTEST_SKIP() << "film strips not embedded in this build";

    EXPECT_EQ (hor.getFilmStrip().getBounds(), juce::Rectangle<int> (0, 0, 482, 12642));
    EXPECT_EQ (ver.getFilmStrip().getBounds(), juce::Rectangle<int> (0, 0, 86, 71724));
    EXPECT_FALSE (CompactLinearSliderLookAndFeel (7).getFilmStrip().isValid());
}
} // namespace
} // namespace kwgui
