/*
 * Exercises the rotary knob with its name and value labels, and the film strip look-and-feel that
 * paints it. The fixture sends typed text, mouse events and slider changes through the knob, then
 * reads back the slider's value, the label text or which label is visible. The film strip tests
 * check the arithmetic from position to frame first, then paint strips whose colours encode the
 * frame number, so one pixel tells which frame was drawn. Slider opacity is shared input to both
 * halves: below 1 the knob counts as dimmed, ignores an Alt-click and holds its last painted
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gui/TwoValueRotarySlider.h"
#include "gui/ValueControlTestSupport.h"

namespace kwgui
{
namespace
{
using valuecontrol_test::drainMessages;
using valuecontrol_test::mouseAt;

struct KnobFixture : ::testing::Test
{
    KnobFixture() { knob.setBounds (0, 0, 60, 80); }

    // Goes through the label's own editor, as a user would. The text is set without a change
    // message, hideEditor (false) commits it instead of discarding it, and the drained message
    // queue delivers what was posted. A failed assertion in here leaves only this helper, not the
    // calling test.
    void typeAndCommit (const juce::String& text)
    {
        knob.getValueLabel().showEditor();
        auto* editor = knob.getValueLabel().getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        editor->setText (text, false);
        knob.getValueLabel().hideEditor (false);
        drainMessages();
    }

    // Declared before the knob, which is constructed with state.ui, so it also outlives the knob.
    valuecontrol_test::UIState state;
    TwoValueRotarySlider knob{VantrelKnobLookAndFeel::small, "Freq", state.ui, static_cast<multilingual::Labels> (0)};
};

TEST_F (KnobFixture, ValueTextPerMode)
{
    struct Case
    {
        int mode;
        double start, end, value;
        const char* expected;
    };
    // Digits are cut in some cases and rounded in others, and the table pins which. In mode 0,
    // 0.707 is cut to 0.70 but 12345.678 is rounded to 12345.7. Mode 1 cuts 999.9 to 999 and
    // shortens 12345 to 12.3K, while 1000 stays written out. Mode 2 keeps the minus sign even for
    // -0.0. Mode 3 cuts 150.5 to 150, and mode 4 scales by 100 and rounds 12.5 up to 13.
    const Case cases[] = {
        {0, 0.0, 100000.0, 1.23456, "1.23"},
        {0, 0.0, 100000.0, 0.707, "0.70"},
        {0, 0.0, 100000.0, 0.00005, "0"},
        {0, 0.0, 100000.0, 12345.678, "12345.7"},
        {0, 0.0, 100000.0, 20000.0, "20000"},
        {1, 10.0, 20000.0, 999.9, "999 Hz"},
        {1, 10.0, 20000.0, 1000.0, "1000 Hz"},
        {1, 10.0, 20000.0, 12345.0, "12.3K Hz"},
        {1, 10.0, 20000.0, 20000.0, "20K Hz"},
        {1, 10.0, 20000.0, 15000.7, "15K Hz"},
        {2, -30.0, 30.0, -12.345, "-12.3 dB"},
        {2, -30.0, 30.0, 6.05, "6.0 dB"},
        {2, -30.0, 30.0, -0.04, "-0.0 dB"},
        {3, 0.0, 200.0, 150.5, "150%"},
        {4, 0.0, 1.0, 0.125, "13%"},
        {4, 0.0, 1.0, 0.5, "50%"},
        {4, 0.0, 1.0, 1.0, "100%"},
    };

    for (const auto& c : cases)
    {
        // The range has to come first, because the slider clamps a value to the range it has at
        // that moment: 20000 would not survive a range left over from an earlier case.
        knob.getSlider().setRange (c.start, c.end, 0.0);
        knob.getSlider().setValue (c.value, juce::dontSendNotification);
        knob.setDisplayMode (c.mode);
        EXPECT_EQ (knob.getDisplayValue (knob.getSlider()), juce::String (c.expected)) << c.value << " mode " << c.mode;
    }
}

TEST_F (KnobFixture, ValueTextUsesTheSnappedValue)
{
    knob.getSlider().setRange (0.0, 100.0, 0.0);
    knob.getSlider().setValue (2.6, juce::dontSendNotification);
    // The continuous range accepts 2.6 as it stands, and the grid arrives only afterwards. The
    // text must show a grid value whether the slider or the display function does the snapping.
    knob.getSlider().setNormalisableRange ({0.0, 100.0, 5.0});
    knob.setDisplayMode (0);
    // 2.6 lies nearer 5 than 0 on a 5-step grid.
    EXPECT_EQ (knob.getDisplayValue (knob.getSlider()), "5");
}

TEST_F (KnobFixture, TypedEntryPlainAndPercent)
{
    knob.getSlider().setRange (10.0, 20000.0, 0.0);
    struct Case
    {
        const char* text;
        double expected;
    };
    // A k in either case multiplies by 1000. A lone minus sign carries no number and ends at the
    // range's minimum, 10.
    for (const auto& c : {Case{"2k", 2000.0}, Case{"2K", 2000.0}, Case{"1.5k", 1500.0}, Case{"-", 10.0}})
    {
        // Starts each entry from 500, which is none of the expected results, so an ignored entry
        // cannot pass. The synchronous notification brings the label up to date before its editor
        // opens.
        knob.getSlider().setValue (500.0, juce::sendNotificationSync);
        typeAndCommit (c.text);
        EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), c.expected) << c.text;
    }

    knob.setPercentInput (true);
    // The percentage runs along the range, so 25 gives 10 + 0.25 x 19990 = 5007.5. Entries beyond
    // 0 to 100 stop at the ends: 150 gives 20000 and -5 gives 10.
    for (const auto& c : {Case{"150", 20000.0}, Case{"-5", 10.0}, Case{"25", 10.0 + 0.25 * 19990.0}})
    {
        knob.getSlider().setValue (500.0, juce::sendNotificationSync);
        typeAndCommit (c.text);
        EXPECT_NEAR (knob.getSlider().getValue(), c.expected, 1e-9) << c.text;
    }

    // Rounded percentage on a skewed range: half of the normalised range is its mid point.
    knob.setPercentInput (false);
    knob.setPercentInputRounded (true);
    juce::NormalisableRange<double> skewed (0.0, 1000.0);
    // The skew puts 100 at the normalised position 0.5. Typing 50 must therefore give 100, where
    // plain linear arithmetic would give 500.
    skewed.setSkewForCentre (100.0);
    knob.getSlider().setNormalisableRange (skewed);
    knob.getSlider().setValue (3.0, juce::sendNotificationSync);
    typeAndCommit ("50");
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 100.0);
}

TEST_F (KnobFixture, ConverterAndNonFiniteResults)
{
    knob.getSlider().setRange (0.0, 100.0, 0.0);
    knob.getSlider().setValue (40.0, juce::sendNotificationSync);
    // A converter replaces the built-in parsing: 12 becomes 24, which also differs from what the
    // text alone would give.
    knob.setTextToValue ([] (juce::String s) { return s.getDoubleValue() * 2.0; });
    typeAndCommit ("12");
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 24.0);

    // A result that is not a number must be dropped and leave the slider at 24. The typed text is
    // a new one, so the commit counts as a change.
    knob.setTextToValue ([] (juce::String) { return std::nan (""); });
    typeAndCommit ("13");
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 24.0);
}

TEST_F (KnobFixture, EscapeAndUnchangedFocusLossKeepTheExactValue)
{
    knob.getSlider().setRange (0.0, 10.0, 0.0);
    knob.getSlider().setValue (1.2345, juce::sendNotificationSync);
    // The label shows fewer digits than the slider holds. This gap is what the test is about:
    // reading the label back would turn 1.2345 into 1.23.
    ASSERT_EQ (knob.getValueLabel().getText(), "1.23");

    // The double-click goes to the knob, not to the label, and still has to open the label's
    // editor.
    knob.mouseDoubleClick (mouseAt (knob, {30.0f, 30.0f}, juce::ModifierKeys::leftButtonModifier, 2));
    auto* editor = knob.getValueLabel().getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("7", false);
    // Escape has to throw away the 7 that was typed.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    drainMessages();
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 1.2345);

    // Opens the editor and commits without an edit. The unchanged text must not be parsed and
    // written back.
    knob.getValueLabel().showEditor();
    knob.getValueLabel().hideEditor (false);
    drainMessages();
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 1.2345);
}

TEST_F (KnobFixture, MouseRoutingDimmingAndAltClick)
{
    knob.getSlider().setRange (-30.0, 30.0, 0.0);
    // 10 differs from the reset value 0, so an Alt-click that wrongly gets through would show.
    knob.getSlider().setValue (10.0, juce::sendNotificationSync);
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

    // Dimmed: ignored.
    knob.getSlider().setAlpha (0.5f);
    knob.mouseDown (mouseAt (knob, {30.0f, 30.0f}, alt));
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 10.0);

    knob.getSlider().setAlpha (1.0f);
    // Alt is held here too, so the button alone decides that nothing happens.
    knob.mouseDown (
        mouseAt (knob, {30.0f, 30.0f},
                 juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::rightButtonModifier)));
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 10.0) << "right button must not reach the slider";
    knob.mouseDown (mouseAt (knob, {30.0f, 30.0f}, alt));
    // On a range of -30 to 30 the Alt-click resets the value to 0.
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 0.0);

    // A range without 0 ignores the Alt reset.
    knob.getSlider().setRange (10.0, 20000.0, 0.0);
    // Clamping a reset to 0 into this range would give 10, so an unchanged 440 shows that the
    // reset was skipped altogether.
    knob.getSlider().setValue (440.0, juce::sendNotificationSync);
    knob.mouseDown (mouseAt (knob, {30.0f, 30.0f}, alt));
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 440.0);

    // A double-click opens the editor and does not reset.
    knob.mouseDoubleClick (mouseAt (knob, {30.0f, 30.0f}, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_TRUE (knob.getValueLabel().isBeingEdited());
    // Passing true discards the editor's content, so the check after it sees only the effect of
    // the double-click.
    knob.getValueLabel().hideEditor (true);
    drainMessages();
    EXPECT_DOUBLE_EQ (knob.getSlider().getValue(), 440.0);
}

TEST_F (KnobFixture, LabelsFollowHoverValueChangesAndDimming)
{
    knob.getSlider().setRange (0.0, 1.0, 0.0);
    knob.mouseEnter (mouseAt (knob, {5.0f, 5.0f}, {}));
    EXPECT_TRUE (knob.getValueLabel().isVisible());
    knob.mouseExit (mouseAt (knob, {-5.0f, 5.0f}, {}));
    EXPECT_TRUE (knob.getNameLabel().isVisible());

    // A value change brings up the value label without any hovering.
    knob.getSlider().setValue (0.5, juce::sendNotificationSync);
    EXPECT_TRUE (knob.getValueLabel().isVisible());
    EXPECT_FALSE (knob.getNameLabel().isVisible());

    // While dimmed, a value change has the opposite effect: the name comes back and the value is
    // hidden.
    knob.getSlider().setAlpha (0.5f);
    knob.getSlider().setValue (0.6, juce::sendNotificationSync);
    EXPECT_TRUE (knob.getNameLabel().isVisible());
    EXPECT_FALSE (knob.getValueLabel().isVisible());
}

TEST_F (KnobFixture, SmallKnobLayout)
{
    // In a 60 x 80 knob the slider takes 73 rows and the label the last 20, so they overlap from
    // row 60 to row 73. Both labels share one rectangle and take turns in it.
    EXPECT_EQ (knob.getSlider().getBounds(), juce::Rectangle<int> (0, 0, 60, 73));
    EXPECT_EQ (knob.getNameLabel().getBounds(), juce::Rectangle<int> (0, 60, 60, 20));
    EXPECT_EQ (knob.getValueLabel().getBounds(), knob.getNameLabel().getBounds());
}

/** A strip of `frames` solid frames whose red channel is the frame index modulo 256 and whose green
    is the index divided by 256, so a painted pixel names its frame. */
juce::Image numberedStrip (int frames, int frameH = 8)
{
    juce::Image strip (juce::Image::ARGB, 30, frameH * frames, true);
    juce::Graphics g (strip);
    for (int i = 0; i < frames; ++i)
    {
        // Frame 256 would look like frame 0 in the red channel alone. Integer division gives it
        // green 100 instead of 0, and the reader turns that back: 0 + 256 x (100 / 100) = 256.
        g.setColour (juce::Colour (static_cast<juce::uint8> (i % 256), static_cast<juce::uint8> (i / 256 * 100), 50));
        g.fillRect (0, i * frameH, 30, frameH);
    }
    return strip;
}

TEST (KnobFilmStrip, FrameForPositionPerType)
{
    // Positions are truncated, not rounded: 0.999 x 256 = 255.7 gives frame 255. Only the exact
    // end reaches 256, so the big strip holds 257 frames, numbered from 0.
    for (const double p : {0.0, 0.1, 0.5, 0.999, 1.0})
    {
        EXPECT_EQ (VantrelKnobLookAndFeel::frameForPosition (VantrelKnobLookAndFeel::big, p),
                   static_cast<int> (256.0 * p));
        EXPECT_EQ (VantrelKnobLookAndFeel::frameForPosition (VantrelKnobLookAndFeel::middle, p),
                   static_cast<int> (128.0 * p));
    }
    // The frame height follows from the strip: 39064 / 257 = 152. The last frame starts at row
    // 38912 and ends exactly at the bottom edge. The middle strip gives 31734 / 129 = 246 in the
    // same way.
    EXPECT_EQ (VantrelKnobLookAndFeel::sourceRectForFrame (VantrelKnobLookAndFeel::big, 256, 140, 39064),
               juce::Rectangle<int> (0, 256 * 152, 140, 152));
    EXPECT_EQ (VantrelKnobLookAndFeel::sourceRectForFrame (VantrelKnobLookAndFeel::middle, 64, 214, 31734),
               juce::Rectangle<int> (0, 64 * 246, 214, 246));
    // Middle and small knobs are drawn taller than the height they are given, while the big one
    // keeps it.
    EXPECT_EQ (VantrelKnobLookAndFeel::drawnHeight (VantrelKnobLookAndFeel::middle, 100), 110);
    EXPECT_EQ (VantrelKnobLookAndFeel::drawnHeight (VantrelKnobLookAndFeel::small, 73), 76);
    EXPECT_EQ (VantrelKnobLookAndFeel::drawnHeight (VantrelKnobLookAndFeel::big, 73), 73);
}

TEST (KnobFilmStrip, PaintsTheFrameOfThePositionAndKeepsItWhenDimmed)
{
    valuecontrol_test::UIState state;

    for (const auto type : {VantrelKnobLookAndFeel::big, VantrelKnobLookAndFeel::middle})
    {
        const int frames = VantrelKnobLookAndFeel::numFrames (type);
        const double scale = type == VantrelKnobLookAndFeel::big ? 256.0 : 128.0;
        TwoValueRotarySlider knob (type, "K", state.ui, static_cast<multilingual::Labels> (0));
        knob.setBounds (0, 0, 60, 80);
        // Replaces the knob's own strip with the numbered one, so the pictures embedded in the
        // build play no part in the result.
        knob.getKnobLookAndFeel().setFilmStrip (numberedStrip (frames));
        knob.getSlider().setRange (0.0, 1.0, 0.0);

        // Paints the whole knob and decodes the frame from a pixel inside the slider area. Each
        // call is a real paint and so also updates the remembered frame when the knob is not
        // dimmed.
        const auto frameAtCentre = [&]
        {
            const auto c = valuecontrol_test::paint (knob).getPixelAt (30, 30);
            return c.getRed() + 256 * (c.getGreen() / 100);
        };

        for (const double p : {0.0, 0.3, 0.5, 0.9, 1.0})
        {
            knob.getSlider().setValue (p, juce::sendNotificationSync);
            EXPECT_EQ (frameAtCentre(), static_cast<int> (scale * p)) << "type " << type << " p " << p;
        }

        knob.getSlider().setValue (0.5, juce::sendNotificationSync);
        // Called for its side effect: the paint at full opacity makes the frame for 0.5 the
        // remembered one, 128 for the big type and 64 for the middle one.
        frameAtCentre();
        knob.getSlider().setAlpha (0.99f);
        // Moves the value to 0.9 while dimmed. Nothing is painted until the explicit paint below,
        // so the remembered frame has to stay at 0.5 even though the opacity goes up to 1 in
        // between.
        knob.getSlider().setValue (0.9, juce::sendNotificationSync);
        knob.getSlider().setAlpha (1.0f);
        // Painting at alpha 1 shows the current frame; only a dimmed paint keeps the last one.
        knob.getSlider().setAlpha (0.99f);
        EXPECT_EQ (knob.getKnobLookAndFeel().getLastFrame(), static_cast<int> (scale * 0.5));
        valuecontrol_test::paint (knob);
        EXPECT_EQ (knob.getKnobLookAndFeel().getLastFrame(), static_cast<int> (scale * 0.5));
        // Back at full opacity the next paint has to catch up with the value: 0.9 x 256 = 230.4
        // gives frame 230.
        knob.getSlider().setAlpha (1.0f);
        EXPECT_EQ (frameAtCentre(), static_cast<int> (scale * 0.9));
    }
}

TEST (KnobFilmStrip, EmbeddedStripsHaveTheirLayout)
{
    struct Case
    {
        VantrelKnobLookAndFeel::Type type;
        int w, h;
    };
    for (const auto& c :
         {Case{VantrelKnobLookAndFeel::big, 140, 39064}, Case{VantrelKnobLookAndFeel::middle, 214, 31734},
          Case{VantrelKnobLookAndFeel::small, 150, 23994}})
    {
        const VantrelKnobLookAndFeel laf (c.type);
        // A skip ends the whole test, so the first strip that is absent also leaves the later
        // types unchecked.
        if (!laf.getFilmStrip().isValid())
            GTEST_SKIP() << "film strips not embedded in this build";
        EXPECT_EQ (laf.getFilmStrip().getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
    }
}
} // namespace
} // namespace kwgui
