/*
 * Runs the row of eight band buttons against a real processor, with no window. Data goes both
 * ways: parameters are written in plain units and the painted row is judged by its pixels, or
 * mouse handlers are called directly and the parameters are read back. The row picks up parameter
 * changes through the message loop, so settle() has to come between a write and the picture that
 * should show it. Each test builds its own RowRig, so no selection or bypass state passes from one
 * to the next.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>

#include "PanelTestSupport.h"
#include "gui/ContrastTestSupport.h"
#include "TestSupport.h"
#include "panel/BandButtonPanel.h"

namespace
{

/** Lets the row's posted work and a few polls run, however late a loaded machine runs them. */
void settle()
{
    // A failed ASSERT here returns from settle() alone: the failure is recorded, but the calling
    // test runs on.
    ASSERT_TRUE (orvane_test::runMessagesPastPostedWork());
    ASSERT_TRUE (orvane_test::runMessagesPastTimersDueWithin (3 * kwstate::DeferredUpdate::kPollIntervalMs));
}
using orvane_test::setPlain;

/** The row at its design size on a real processor. */
struct RowRig : orvane_test::ProcessorUIFixture
{
    // Eight 40-pixel buttons at a pitch of 47 end at 7 * 47 + 40 = 369, so they fit with one pixel
    // to spare.
    RowRig() { row.setSize (370, 25); }

    int selected()
    {
        // The parameter holds a 0 to 1 value, so it is converted back to the plain band index
        // before the cast.
        auto* p = processor.parametersNA.getParameter ("selected_band_idx");
        return (int)p->convertFrom0to1 (p->getValue());
    }

    // The row keeps company with the processor and ui of the base class, which are built before it
    // and destroyed after it.
    BandButtonPanel row{processor.parameters, processor.parametersNA, ui};
};

int wheatPixelsIn (const juce::Image& image, juce::Rectangle<int> area)
{
    // Coordinates are those of the whole picture; the clip limits the count to the given area.
    return orvane_test::countPixelsNear (image.getClippedImage (area), juce::Colours::wheat, 10);
}

TEST (BandButtonPanel, OnlyTheSelectedBandIsFramed)
{
    RowRig rig;
    for (int band = 0; band < 8; ++band)
        EXPECT_EQ (rig.row.getBandButton ((size_t)band).getBounds(), juce::Rectangle<int> (47 * band, 0, 40, 25));

    setPlain (rig.processor.parametersNA, "selected_band_idx", 3.0f);
    setPlain (rig.processor.parameters, "f_type03", 3.0f);
    setPlain (rig.processor.parameters, "bypass05", 0.0f);
    settle();
    const auto picture = orvane_test::paintComponent (rig.row, rig.ui.colours[1]);
    orvane_test::savePng (picture, "band_selector");

    // The frame: a 2-pixel outline of (1, 1, 38, 23) inside band 3's button at x 141.
    const juce::Rectangle<int> frame (142, 1, 38, 23);
    // Growing the frame by one pixel gives (141, 0, 40, 25), the whole button: a 2-pixel line
    // centred on the frame's edge reaches one pixel to either side of it.
    const auto outline = frame.expanded (1);
    // This strip holds 40 * 2 = 80 pixels and a side strip 2 * 25 = 50, so the limits of 30 and 15
    // leave room for blended pixels and corners.
    EXPECT_GT (wheatPixelsIn (picture, outline.withHeight (2)), 30) << "top edge";
    // withTop keeps the bottom edge where it is, which leaves the last two rows, 23 and 24.
    EXPECT_GT (wheatPixelsIn (picture, outline.withTop (outline.getBottom() - 2)), 30) << "bottom edge";
    EXPECT_GT (wheatPixelsIn (picture, outline.withWidth (2)), 15) << "left edge";
    EXPECT_GT (wheatPixelsIn (picture, outline.withLeft (outline.getRight() - 2)), 15) << "right edge";
    for (int band = 0; band < 8; ++band)
    {
        if (band != 3)
        {
            // A single wheat pixel on an unselected button fails the test.
            EXPECT_EQ (wheatPixelsIn (picture, {47 * band, 0, 40, 25}), 0) << band;
        }
    }

    // The row repaints itself on a new selection: the frame moves to band 6.
    setPlain (rig.processor.parametersNA, "selected_band_idx", 6.0f);
    settle();
    const auto moved = orvane_test::paintComponent (rig.row, rig.ui.colours[1]);
    EXPECT_EQ (wheatPixelsIn (moved, {141, 0, 40, 25}), 0);
    // Band 6 starts at 47 * 6 = 282, and band 3, checked above, at 141.
    EXPECT_GT (wheatPixelsIn (moved, {282, 0, 40, 25}), 60);
}

TEST (BandButtonPanel, NumbersReadAtTheDesignSizeInUseAndBypassed)
{
    // The row at the 1000-wide editor: one pixel per design unit. Each number stands left of the centred
    // filter-type icon, in the button's first 13 pixels.
    RowRig rig;
    for (const bool bypassed : {false, true})
    {
        for (int band = 0; band < 8; ++band)
            setPlain (rig.processor.parameters, "bypass0" + juce::String (band), bypassed ? 1.0f : 0.0f);
        settle();
        const auto picture = orvane_test::paintComponent (rig.row, rig.ui.colours[1]);
        orvane_test::savePng (picture, bypassed ? "band_selector_bypassed" : "band_selector_in_use");

        for (int band = 0; band < 8; ++band)
        {
            const juce::Rectangle<int> button (47 * band, 0, 40, 25);
            // The 3-pixel margin keeps a selection frame, which is 2 pixels deep, out of the area
            // the plate colour is taken from.
            const auto plate = orvane_test::groundColour (picture, button.reduced (3));
            // For band 0 this is (3, 3, 10, 19): columns 3 to 12, clear of the frame and left of
            // the icon.
            const auto number = orvane_test::inkIn (picture, button.withTrimmedLeft (3).withWidth (10).reduced (0, 3),
                                                    plate);
            EXPECT_GE (number.height(), 9) << "band " << band + 1 << (bypassed ? " bypassed" : " in use");
            EXPECT_GE (number.strongestContrast, 4.5) << "band " << band + 1 << (bypassed ? " bypassed" : " in use");
        }
    }
}

TEST (BandButtonPanel, PressesSelectAndDoubleClicksToggleBypass)
{
    RowRig rig;
    setPlain (rig.processor.parametersNA, "selected_band_idx", 0.0f);

    auto& five = rig.row.getBandButton (5);
    // A right-button press must select as well. The selection is read straight afterwards without
    // settle(), so the handler has to write it before it returns.
    five.mouseDown (orvane_test::mouseEventAt (five, {20.0f, 12.0f}, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (rig.selected(), 5);

    auto* bypass = rig.processor.parameters.getParameter ("bypass06");
    // The starting state is read, not assumed, so the toggle is checked whichever way the band
    // starts.
    const bool wasBypassed = bypass->getValue() >= 0.5f;
    orvane_test::GestureLog log ({bypass});
    auto& six = rig.row.getBandButton (6);
    const auto click = orvane_test::mouseEventAt (six, {20.0f, 12.0f});
    six.mouseDown (click);
    six.mouseDoubleClick (click);
    settle();
    EXPECT_EQ (rig.selected(), 6);
    EXPECT_EQ (bypass->getValue() >= 0.5f, !wasBypassed);
    // Exactly one gesture is allowed: a press that also toggled, or a second toggle, would add
    // events.
    EXPECT_EQ (log.events, (std::vector<std::string>{"begin bypass06", "value bypass06", "end bypass06"}));
    EXPECT_EQ (six.getButton().getToggleState(), !wasBypassed);
}

TEST (BandButtonPanel, TypeIconIsInsetByTheBypassState)
{
    RowRig rig;
    setPlain (rig.processor.parametersNA, "selected_band_idx", 0.0f); // no frame on band 2
    setPlain (rig.processor.parameters, "f_type02", 1.0f);            // Low Shelf
    auto& button = rig.row.getBandButton (2);

    // The inset leaves the icon 26 x 11 pixels when bypassed (40 - 14, 25 - 14) and 28 x 13 in
    // use.
    const struct
    {
        bool bypassed;
        const char* svg;
        int svgSize;
        int inset;
    } cases[] = {{true, BinaryData::lowshelf_svg, BinaryData::lowshelf_svgSize, 7},
                 {false, BinaryData::lowshelf_white_svg, BinaryData::lowshelf_white_svgSize, 6}};
    for (const auto& c : cases)
    {
        setPlain (rig.processor.parameters, "bypass02", c.bypassed ? 1.0f : 0.0f);
        settle();

        // What the band button should show: its number picture with the icon drawn inside the inset area.
        auto expected = orvane_test::paintComponent (button.getButton());
        {
            // The inner block ends the Graphics before the picture is compared.
            juce::Graphics g (expected);
            const auto icon = juce::Drawable::createFromImageData (c.svg, (size_t)c.svgSize);
            // onlyReduceInSize keeps an icon smaller than the area at its own size, so the inset
            // shows only where the icon has to shrink.
            icon->drawWithin (g, juce::Rectangle<float> (40.0f, 25.0f).reduced ((float)c.inset),
                              juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }
        const auto actual = orvane_test::paintComponent (button);
        EXPECT_TRUE (orvane_test::samePixels (actual, expected)) << "bypassed " << c.bypassed;
        orvane_test::savePng (actual, c.bypassed ? "band_button_bypassed" : "band_button_active");
    }
}
} // namespace
