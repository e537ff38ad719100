/*
 * Checks the scale strip beside the display: the label texts that follow from the two range
 * choices, the places of its two boxes, and the painted picture. Ranges are set through the
 * non-automatable parameters or the top box, then read back from the strip as numbers and label
 * strings. Writes on the test's own thread must show at once, while those from another thread need
 * the message loop to run first. The picture test ties the reported label areas to the pixels
 * actually drawn.
 */
#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include <thread>

#include "PanelTestSupport.h"
#include "TestSupport.h"
#include "panel/ScalePanel.h"

namespace
{
using orvane_test::runMessages;
using orvane_test::setPlain;

/** The strip at its design size (57 x 431) on a real processor. */
struct ScaleRig : orvane_test::ProcessorUIFixture
{
    // Without a size the strip would have no area to lay out or paint.
    ScaleRig() { scale.setSize (kWidth, kHeight); }

    static constexpr int kWidth = 57, kHeight = 431;
    // Takes the processor and interface state from the base class, which is built first and
    // destroyed last.
    kwpanel::ScalePanel scale{processor, ui};
};

using Labels = std::array<juce::String, 5>;

ORVANE_THREADED_TEST (ScalePanel, LabelsFollowBothRangesFromAnyThread)
{
    ScaleRig rig;
    // The "Default" preset's choices: 12 dB and -72 dB.
    EXPECT_EQ (rig.scale.getCurveLabels(), (Labels{"8", "4", "0", "-4", "-8"}));
    // A floor of -72 dB cut into sixths gives steps of 12, so the labels run from -12 to -60; the
    // ends, 0 and -72, get none.
    EXPECT_EQ (rig.scale.getAnalyzerLabels(), (Labels{"-12", "-24", "-36", "-48", "-60"}));

    // The strip starts at choice 1, so the cases run 2, 0, 1 to make each write a real change. A
    // leading case for 1 would pass even if the labels never moved.
    struct CurveCase
    {
        int choice;
        float maximum;
        Labels labels;
    };
    // Two thirds and one third of the range above and below 0 dB.
    for (const auto& c :
         {CurveCase{2, 30.0f, {"20", "10", "0", "-10", "-20"}}, CurveCase{0, 6.0f, {"4", "2", "0", "-2", "-4"}},
          CurveCase{1, 12.0f, {"8", "4", "0", "-4", "-8"}}})
    {
        // No messages are run between this write and the checks, so the box and the labels must
        // follow synchronously.
        setPlain (rig.processor.parametersNA, "maximum_db", (float)c.choice);
        EXPECT_EQ (rig.scale.getTopBox().getBox().getSelectedItemIndex(), c.choice);
        EXPECT_FLOAT_EQ (rig.scale.getMaximumDB(), c.maximum);
        EXPECT_EQ (rig.scale.getCurveLabels(), c.labels) << c.choice;
    }

    // Choice 1, the -72 dB floor, is missing because the starting state above and the threaded
    // write below cover it.
    struct FloorCase
    {
        int choice;
        float floor;
        Labels labels;
    };
    // One sixth to five sixths of the floor; -100 is still drawn.
    for (const auto& c : {FloorCase{0, -60.0f, {"-10", "-20", "-30", "-40", "-50"}},
                          FloorCase{2, -96.0f, {"-16", "-32", "-48", "-64", "-80"}},
                          FloorCase{3, -120.0f, {"-20", "-40", "-60", "-80", "-100"}}})
    {
        setPlain (rig.processor.parametersNA, "minimum_fft_db", (float)c.choice);
        EXPECT_FLOAT_EQ (rig.scale.getMinimumDB(), c.floor);
        EXPECT_EQ (rig.scale.getAnalyzerLabels(), c.labels) << c.choice;
    }

    // Host automation delivered on the audio thread reaches the labels once the message thread runs.
    std::thread ([&] { setPlain (rig.processor.parametersNA, "maximum_db", 2.0f); }).join();
    // Each thread is joined, so both writes are complete before the wait begins. The cases left 12
    // dB and -120 dB, so both writes change something.
    std::thread ([&] { setPlain (rig.processor.parametersNA, "minimum_fft_db", 1.0f); }).join();
    // Waits for both ranges, as their updates need not arrive together. A first label of "-12"
    // tells the new floor from the old one, whose first label is "-20".
    orvane_test::runMessagesUntil ([&] { return rig.scale.getMaximumDB() == 30.0f && rig.scale.getAnalyzerLabels()[0] == "-12"; },
                                   20000);
    // Repeats the awaited condition, so that a wait that ran out shows up as a failure with the
    // values found.
    EXPECT_FLOAT_EQ (rig.scale.getMaximumDB(), 30.0f);
    EXPECT_EQ (rig.scale.getAnalyzerLabels(), (Labels{"-12", "-24", "-36", "-48", "-60"}));
}

TEST (ScalePanel, ChoosingInTheBoxWritesOneGestureAndRelabels)
{
    ScaleRig rig;
    orvane_test::GestureLog log (orvane_test::GestureLog::of (rig.processor.parametersNA, {"maximum_db"}));
    // The synchronous notification runs the box's listeners before this call returns, so the log
    // can be read without running messages.
    rig.scale.getTopBox().getBox().setSelectedItemIndex (0, juce::sendNotificationSync);

    EXPECT_EQ (log.events, (std::vector<std::string>{"begin maximum_db", "value maximum_db", "end maximum_db"}));
    // The raw value is the index of the choice, not decibels: 0 stands for the 6 dB range, hence
    // labels from 4 to -4.
    EXPECT_FLOAT_EQ (rig.processor.parametersNA.getRawParameterValue ("maximum_db")->load(), 0.0f);
    EXPECT_EQ (rig.scale.getCurveLabels(), (Labels{"4", "2", "0", "-2", "-4"}));
    EXPECT_EQ (rig.scale.getTooltip(), "Select dB scale for filter response (left) and analyzers (right).");
}

TEST (ScalePanel, BoxesSitAtTheEndsAndOverlapWhenShort)
{
    ScaleRig rig;
    EXPECT_EQ (rig.scale.getTopBox().getBounds(), juce::Rectangle<int> (0, 0, 57, 18));
    // The bottom box ends at the lower edge: 431 - 18 = 413.
    EXPECT_EQ (rig.scale.getBottomBox().getBounds(), juce::Rectangle<int> (0, 413, 57, 18));

    // Lower than one box, so each box shrinks to the full 12 rows and the bottom one starts at 0
    // instead of above the strip.
    rig.scale.setSize (57, 12);
    EXPECT_EQ (rig.scale.getTopBox().getBounds(), juce::Rectangle<int> (0, 0, 57, 12));
    EXPECT_EQ (rig.scale.getBottomBox().getBounds(), juce::Rectangle<int> (0, 0, 57, 12));
}

/** Vertical runs of rows holding any pixel unlike the background in columns [x0, x1), between the boxes. */
std::vector<juce::Range<int>> inkRows (const juce::Image& image, int x0, int x1, juce::Colour background)
{
    std::vector<juce::Range<int>> runs;
    // Skips the boxes at both ends, whose own text and frames would count as ink.
    const auto boxHeight = kwpanel::ScalePanel::kBoxHeight;
    for (int y = boxHeight; y < image.getHeight() - boxHeight; ++y)
    {
        bool ink = false;
        for (int x = x0; x < x1 && !ink; ++x)
            ink = image.getPixelAt (x, y) != background;
        if (!ink)
            continue;
        // Ranges exclude their end, so a run ending at y touches row y. Ink in rows 70, 71 and 75
        // gives {70, 72} and {75, 76}; a single blank row is enough to split a run.
        if (!runs.empty() && runs.back().getEnd() == y)
            runs.back().setEnd (y + 1);
        else
            runs.push_back ({y, y + 1});
    }
    return runs;
}

TEST (ScalePanel, PictureRowsAndColours)
{
    ScaleRig rig;
    setPlain (rig.processor.parametersNA, "maximum_db", 2.0f);
    setPlain (rig.processor.parametersNA, "minimum_fft_db", 3.0f);
    // Used both to paint and to find ink; with two different colours every row would count as ink.
    const auto background = rig.ui.colours[1];
    const auto picture = orvane_test::paintComponent (rig.scale, background);
    orvane_test::savePng (picture, "scale_panel");
    orvane_test::savePng (
        picture.rescaled (picture.getWidth() * 3, picture.getHeight() * 3, juce::Graphics::lowResamplingQuality),
        "scale_panel_x3");

    // Row tops for a 431-high strip at the design font size f: 1.02 * p * (431 - 2f) - 1, p = 1/6 ... 5/6; each
    // label is 1.5 f high and its text centred in it.
    const float f = orvane_test::kDesignFontSize;
    // Neighbouring tops lie about 68.4 apart, as in 67.4 + 68.4 = 135.8. The values are rounded to
    // one decimal, an error of up to 0.05, which the tolerance of 0.06 allows for.
    const std::array<float, 5> rowTops{67.4f, 135.8f, 204.2f, 272.6f, 341.1f};
    for (size_t i = 0; i < rowTops.size(); ++i)
        EXPECT_NEAR (rig.scale.getCurveLabelArea (i).getY(), rowTops[i], 0.06f) << i;

    const int split = (int)(0.4f * ScaleRig::kWidth); // 22: curve labels left of it, analyzer labels right
    // Column 22 itself belongs to neither half.
    for (const auto& [x0, x1] : {std::pair{0, split}, std::pair{split + 1, ScaleRig::kWidth}})
    {
        const auto runs = inkRows (picture, x0, x1, background);
        // Stops the test on a wrong count, because the loop below uses the run's index to read
        // rowTops.
        ASSERT_EQ (runs.size(), rowTops.size()) << "columns from x " << x0;
        for (size_t i = 0; i < runs.size(); ++i)
        {
            const auto centre = 0.5f * (float)(runs[i].getStart() + runs[i].getEnd());
            // Half of the label's 1.5 f height is 0.75 f. The slack of 3 pixels is there because
            // the ink of digits need not sit exactly in the middle of its text box.
            EXPECT_NEAR (centre, rowTops[i] + 0.75f * f, 3.0f) << "x " << x0 << " row " << i;
            EXPECT_LE (runs[i].getLength(), (int)(1.5f * f)) << "x " << x0 << " row " << i;
        }
    }

    // Curve labels in the second colour map's first colour, analyzer labels in light grey.
    const auto labels = picture.getClippedImage ({0, 18, ScaleRig::kWidth, 431 - 36});
    // The clipped picture leaves out 18 rows at each end, so the boxes' colours cannot add to the
    // counts.
    const auto curveColour = rig.ui.getColourMap2Colour (0);
    EXPECT_GT (orvane_test::countPixelsNear (labels.getClippedImage ({0, 0, split, labels.getHeight()}), curveColour),
               20);
    // No light grey on the left shows that the analyzer labels stay out of the curve labels'
    // columns.
    EXPECT_EQ (orvane_test::countPixelsNear (labels.getClippedImage ({0, 0, split, labels.getHeight()}),
                                             juce::Colours::lightgrey, 8),
               0);
    EXPECT_GT (orvane_test::countPixelsNear (
                   labels.getClippedImage ({split + 1, 0, ScaleRig::kWidth - split - 1, labels.getHeight()}),
                   juce::Colours::lightgrey, 8),
               20);
}
} // namespace
