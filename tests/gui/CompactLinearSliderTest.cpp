#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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
    // The value under the pointer on the inner slider's own track.
    const auto& inner = control.getSlider();
    const double trackStart = inner.getX() + inner.getPositionOfValue (0.0);
    const double trackEnd = inner.getX() + inner.getPositionOfValue (1.0);
    EXPECT_NEAR (inner.getValue(), (280.0 - trackStart) / (trackEnd - trackStart), 0.01);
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

TEST_F (CompactSliderFixture, ThumbComesFromTheValuesFrameAndTheTrackFromTheEndFrames)
{
    // A strip whose frame i is a solid colour with red = i, so each painted pixel names its frame.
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
    const auto& inner = control.getSlider();
    const auto at = [&] (double value) { return inner.getX() + static_cast<int> (inner.getPositionOfValue (value)); };

    for (const double p : {0.0, 0.3, 0.5, 0.77, 1.0})
    {
        control.getSlider().setValue (p, juce::sendNotificationSync);
        const auto image = valuecontrol_test::paint (control);
        EXPECT_EQ (image.getPixelAt (at (p), 15).getRed(), static_cast<int> (static_cast<float> (p) * 128.0f)) << p;

        // Halfway between the thumb and either end: the full track of the last frame before the thumb,
        // the empty track of the first frame after it.
        if (p > 0.0 && p < 1.0)
        {
            EXPECT_EQ (image.getPixelAt (at (p / 2), 15).getRed(), 128) << p;
            EXPECT_EQ (image.getPixelAt (at ((1 + p) / 2), 15).getRed(), 0) << p;
        }
    }
}

/** A run of painted pixels along one line of an image. */
struct Extent
{
    int first = -1, last = -1;
    bool found() const { return first >= 0; }
    float centre() const { return 0.5f * static_cast<float> (first + last + 1); }
    int length() const { return last + 1 - first; }
};

/** The first and the last pixel from `from` up to `to` (exclusive) on row or column `line` that differs from
    the background, or nothing. */
Extent paintedExtent (const juce::Image& image, juce::Colour background, bool alongRow, int line, int from, int to)
{
    Extent e;
    for (int i = juce::jmax (0, from); i < to; ++i)
    {
        const auto c = alongRow ? image.getPixelAt (i, line) : image.getPixelAt (line, i);
        const int difference = std::abs (c.getRed() - background.getRed()) +
                               std::abs (c.getGreen() - background.getGreen()) +
                               std::abs (c.getBlue() - background.getBlue());
        if (difference > 24)
        {
            if (!e.found())
                e.first = i;
            e.last = i;
        }
    }
    return e;
}

/** Paints a component scaled by `scale`, as the editor's transform does, on an opaque background. */
juce::Image paintScaled (juce::Component& component, float scale, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (static_cast<float> (component.getWidth()) * scale),
                       juce::roundToInt (static_cast<float> (component.getHeight()) * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

/** Width over height of the thumb as the embedded strip draws it (frame 64, measured in the image). */
float artworkThumbAspect (const juce::Image& strip, bool horizontal)
{
    const int frameH = strip.getHeight() / 129;
    const auto frame =
        strip.getClippedImage ({0, 64 * frameH, strip.getWidth(), frameH}).convertedToFormat (juce::Image::ARGB);
    const auto transparent = juce::Colours::transparentBlack;
    // The thumb is the only thing a third of the way across; its centre line crosses it whole.
    const int across = horizontal ? frame.getHeight() : frame.getWidth();
    const auto along = paintedExtent (frame, transparent, horizontal, across / 3, 0,
                                      horizontal ? frame.getWidth() : frame.getHeight());
    const auto side = paintedExtent (frame, transparent, !horizontal, static_cast<int> (along.centre()), 0, across);
    const auto w = static_cast<float> (horizontal ? along.length() : side.length());
    const auto h = static_cast<float> (horizontal ? side.length() : along.length());
    return w / h;
}

/** The sizes at which the editor and its pages show the control: the control and display settings pages
    (104 x 43 at the design size), the colour page's opacity sliders (332 x 43), the older dynamics panel
    (44 x 147, vertical) and the galleries. */
TEST (CompactSliderDrawing, ThumbSitsUnderThePointerWholeAndInProportionAtEverySize)
{
    valuecontrol_test::UIState state;
    const auto background = state.ui.colours[1].withAlpha (1.0f);
    const bool horizontal = true, vertical = false;
    struct Case
    {
        bool horizontal;
        const char* name;
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {horizontal, "Rough", 104, 43, 1.0f},   {horizontal, "Distance", 104, 43, 1.0f},
        {horizontal, "Rough", 104, 43, 1.4f},   {horizontal, "Opacity", 332, 43, 1.0f},
        {horizontal, "Opacity", 332, 43, 1.4f}, {horizontal, "Speed", 300, 30, 1.0f},
        {vertical, "Attack", 44, 147, 1.0f},    {vertical, "Attack", 44, 147, 1.4f},
        {vertical, "Tilt", 60, 200, 1.0f},
    };

    std::vector<juce::Image> pictures;
    for (const auto& c : cases)
    {
        CompactLinearSlider control (c.name, state.ui,
                                     c.horizontal ? CompactLinearSliderLookAndFeel::horizontal
                                                  : CompactLinearSliderLookAndFeel::vertical,
                                     multilingual::kNoTooltip);
        const auto& strip = control.getSliderLookAndFeel().getFilmStrip();
        ASSERT_TRUE (strip.isValid()) << "the film strip is embedded";
        control.setBounds (0, 0, c.width, c.height);
        auto& inner = control.getSlider();
        inner.setRange (0.0, 1.0, 0.01);
        const float artAspect = artworkThumbAspect (strip, c.horizontal);

        for (const double value : {0.0, 0.5, 1.0})
        {
            inner.setValue (value, juce::sendNotificationSync);
            const auto image = paintScaled (control, c.scale, background);
            pictures.push_back (image);
            const auto where = testing::Message()
                               << c.name << " " << c.width << "x" << c.height << " x" << c.scale << " at " << value;

            // Where the slider maps the pointer for this value, in the painted image.
            const float expected = c.scale * (static_cast<float> (c.horizontal ? inner.getX() : inner.getY()) +
                                              inner.getPositionOfValue (value));
            // A third of the way across the inner slider only the thumb is drawn (the track runs along its middle).
            const int across = juce::roundToInt (
                c.scale * static_cast<float> (c.horizontal ? inner.getHeight() : inner.getWidth()) / 3.0f);
            const int alongEnd =
                juce::roundToInt (c.scale * static_cast<float> (c.horizontal ? inner.getRight() : inner.getBottom()));
            const int alongStart =
                juce::roundToInt (c.scale * static_cast<float> (c.horizontal ? inner.getX() : inner.getY()));

            const auto thumb = paintedExtent (image, background, c.horizontal, across, alongStart, alongEnd);
            ASSERT_TRUE (thumb.found()) << where;
            EXPECT_NEAR (thumb.centre(), expected, 1.0f) << where;
            // Whole: it ends inside the control (the image's edge would cut it) and keeps the artwork's shape.
            EXPECT_GT (thumb.first, alongStart) << where;
            EXPECT_LT (thumb.last, alongEnd - 1) << where;
            const auto side =
                paintedExtent (image, background, !c.horizontal, juce::roundToInt (thumb.centre()), 0,
                               juce::roundToInt (c.scale * static_cast<float> (c.horizontal ? c.height : c.width)));
            const auto w = static_cast<float> (c.horizontal ? thumb.length() : side.length());
            const auto h = static_cast<float> (c.horizontal ? side.length() : thumb.length());
            // The short side from the long one, to within a pixel and a half of rounding and edge blur.
            if (artAspect < 1.0f)
                EXPECT_NEAR (w, artAspect * h, 1.5f) << where << ": " << w << " x " << h;
            else
                EXPECT_NEAR (h, w / artAspect, 1.5f) << where << ": " << w << " x " << h;
        }
    }

    // One picture: each size in a row, at the minimum, middle and maximum.
    int sheetW = 0, sheetH = 0;
    for (size_t i = 0; i < pictures.size(); i += 3)
    {
        sheetW = juce::jmax (sheetW, 3 * (pictures[i].getWidth() + 10));
        sheetH += pictures[i].getHeight() + 10;
    }
    juce::Image sheet (juce::Image::ARGB, sheetW + 10, sheetH + 10, true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff3c3c3c));
    int y = 10;
    for (size_t i = 0; i < pictures.size(); i += 3)
    {
        for (size_t k = 0; k < 3; ++k)
            g.drawImageAt (pictures[i + k], 10 + static_cast<int> (k) * (pictures[i].getWidth() + 10), y);
        y += pictures[i].getHeight() + 10;
    }
    valuecontrol_test::savePng (sheet, "compact_slider_sizes");
}

/** The settings pages' sliders at 104 x 43: the name shows whole, a long value text fits the same place,
    and the drawn track spans the whole range the pointer maps. */
TEST (CompactSliderDrawing, NarrowControlKeepsAUsableTrackAndWholeTexts)
{
    valuecontrol_test::UIState state;
    const auto background = state.ui.colours[1].withAlpha (1.0f);
    struct Case
    {
        const char* name;
        double minimum, maximum, longValue;
    };
    const Case cases[] = {{"Rough", 0.0, 1.0, 0.37},  {"Fine", 0.01, 1.0, 0.12}, {"Distance", 2.0, 32.0, 17.25},
                          {"Tilt", -4.5, 4.5, -4.49}, {"Speed", 0.0, 2.0, 1.25}, {"Single", 0.0, 4.0, 3.75},
                          {"Sum", 0.0, 4.0, 0.25}};
    constexpr int width = 104, height = 43;
    constexpr int minimumTrack = width / 4; // a 13-pixel track can be neither read nor set

    for (const auto& c : cases)
    {
        CompactLinearSlider control (c.name, state.ui, CompactLinearSliderLookAndFeel::horizontal,
                                     multilingual::kNoTooltip);
        ASSERT_TRUE (control.getSliderLookAndFeel().getFilmStrip().isValid()) << "the film strip is embedded";
        control.setBounds (0, 0, width, height);
        auto& inner = control.getSlider();
        inner.setRange (c.minimum, c.maximum, 0.01);
        inner.setValue (c.longValue, juce::sendNotificationSync);

        const juce::Font font (16.0f); // the labels' default font height
        EXPECT_LE (font.getStringWidthFloat (c.name), static_cast<float> (control.getNameLabel().getWidth())) << c.name;
        EXPECT_LE (font.getStringWidthFloat (control.getValueLabel().getText()),
                   static_cast<float> (control.getValueLabel().getWidth()))
            << c.name << " " << control.getValueLabel().getText();

        const auto image = valuecontrol_test::paint (control, background);
        const auto track =
            paintedExtent (image, background, true, height / 2, control.getNameLabel().getRight(), width);
        ASSERT_TRUE (track.found()) << c.name;
        const float from = static_cast<float> (inner.getX()) + inner.getPositionOfValue (c.minimum);
        const float to = static_cast<float> (inner.getX()) + inner.getPositionOfValue (c.maximum);
        EXPECT_LE (static_cast<float> (track.first), from) << c.name;
        EXPECT_GE (static_cast<float> (track.last + 1), to) << c.name;
        EXPECT_GE (to - from, static_cast<float> (minimumTrack)) << c.name;
    }
}

/** The generator and the look-and-feel share the frame layout: the strips' thumbs are where it says. */
TEST (CompactSliderFilmStrip, EmbeddedThumbsFollowTheSharedLayout)
{
    const CompactLinearSliderLookAndFeel looks[] = {
        CompactLinearSliderLookAndFeel (CompactLinearSliderLookAndFeel::horizontal),
        CompactLinearSliderLookAndFeel (CompactLinearSliderLookAndFeel::vertical)};
    const CompactLinearSliderArtwork arts[] = {kHorizontalSliderArtwork, kVerticalSliderArtwork};
    for (int type = 0; type < 2; ++type)
    {
        const auto& strip = looks[type].getFilmStrip();
        ASSERT_TRUE (strip.isValid()) << "the film strip is embedded";
        const bool horizontal = type == 0;
        const int frameH = strip.getHeight() / 129;
        const auto argb = strip.convertedToFormat (juce::Image::ARGB);
        for (const int frame : {0, 1, 64, 127, 128})
        {
            const auto image = argb.getClippedImage ({0, frame * frameH, strip.getWidth(), frameH});
            const int across = (horizontal ? frameH : strip.getWidth()) / 3;
            const auto thumb = paintedExtent (image, juce::Colours::transparentBlack, horizontal, across, 0,
                                              horizontal ? strip.getWidth() : frameH);
            ASSERT_TRUE (thumb.found()) << type << " " << frame;
            // The minimum is at the left of a horizontal frame and at the bottom of a vertical one.
            const float centre = horizontal ? thumb.centre() : static_cast<float> (frameH) - thumb.centre();
            EXPECT_NEAR (centre, arts[type].thumbCentre (frame, 129), 1.0f) << type << " " << frame;
            EXPECT_NEAR (static_cast<float> (thumb.length()), arts[type].thumbAlong(), 2.0f) << type << " " << frame;
            // Its body hides the track: the strip keeps the artwork's colours exactly, opaque included.
            const auto body = horizontal ? image.getPixelAt (static_cast<int> (thumb.centre()), across)
                                         : image.getPixelAt (across, static_cast<int> (thumb.centre()));
            EXPECT_EQ (body.getAlpha(), 255) << type << " " << frame;
        }
    }
}

TEST (CompactSliderFilmStrip, EmbeddedStripsHaveTheirLayout)
{
    const CompactLinearSliderLookAndFeel hor (CompactLinearSliderLookAndFeel::horizontal);
    const CompactLinearSliderLookAndFeel ver (CompactLinearSliderLookAndFeel::vertical);
    ASSERT_TRUE (hor.getFilmStrip().isValid()) << "the horizontal film strip is embedded";
    ASSERT_TRUE (ver.getFilmStrip().isValid()) << "the vertical film strip is embedded";

    EXPECT_EQ (hor.getFilmStrip().getBounds(), juce::Rectangle<int> (0, 0, 482, 12642));
    EXPECT_EQ (ver.getFilmStrip().getBounds(), juce::Rectangle<int> (0, 0, 86, 71724));
    EXPECT_FALSE (CompactLinearSliderLookAndFeel (7).getFilmStrip().isValid());
}
} // namespace
} // namespace kwgui
