#include "ThreadedTest.h"
#include "PanelAudioThreadSupport.h"
#include "panel/CurvePanel.h"
#include "panel/FFTPanel.h"
#include "panel/HandleLayerTestSupport.h"

using namespace orvane_test;

// Host automation reaches the display's listeners inside the audio callback: with the band curves, the band
// resets, the handle layer (with a lasso group armed for group edits), the handles, link switches and pop-ups
// built, a host change must cost that thread nothing more than without them.
ORVANE_THREADED_TEST (DisplayOnTheAudioThread, HostChangesCostNothingMoreWithTheDisplayOpen)
{
    if (!AudioThreadProbe::isAvailable())
        GTEST_SKIP() << "system calls are only counted with the C library's own functions";

    const std::vector<Change> changes{
        {"freq00", 1000.0f, 1400.0f},   {"gain00", 3.0f, 5.0f},           {"Q00", 0.707f, 1.3f},
        {"target_gain00", 0.0f, -4.0f}, {"target_Q00", 0.707f, 2.0f},     {"threshold00", 0.0f, -20.0f},
        {"lr_type02", 0.0f, 2.0f},      {"slope02", 0.0f, 3.0f},          {"dynamic_on02", 1.0f, 0.0f},
        {"f_type01", 0.0f, 3.0f},       {"bypass04", 1.0f, 0.0f},         {"active05", 1.0f, 0.0f, true},
        {"solo02", 0.0f, 1.0f},         {"side_freq00", 1000.0f, 500.0f}, {"single_dyn_link00", 1.0f, 0.0f},
    };

    const auto setUp = [] (ProcessorUIFixture& f)
    {
        for (size_t b = 0; b < 6; ++b)
        {
            const auto id = [b] (const char* stem) { return juce::String (kwp::appendSuffix (stem, b)); };
            f.set (id ("active"), 1.0f);
            f.set (id ("bypass"), 0.0f);
            f.set (id ("gain"), 3.0f);
            f.set (id ("dynamic_on"), 1.0f);
        }
        runMessages (60);
    };

    // The same processor state twice: once bare, once with the display open on it.
    ProcessorUIFixture bare;
    setUp (bare);
    const auto without = deliveryCosts (bare.processor, changes);

    HandleLayer h;
    setUp (h);
    h.group (0, 1);
    kwpanel::FFTPanel fft (h.processor.controller.prePostAnalyzer, h.ui);
    h.settle();
    const auto with = deliveryCosts (h.processor, changes);

    expectSameCosts (changes, with, without);
}

// The same with the whole display built: its own listeners (selection, range, analyzer floor, gain scale) and
// every layer's.
ORVANE_THREADED_TEST (DisplayOnTheAudioThread, HostChangesCostNothingMoreWithTheWholeDisplayOpen)
{
    if (!AudioThreadProbe::isAvailable())
        GTEST_SKIP() << "system calls are only counted with the C library's own functions";

    const std::vector<Change> changes{
        {"selected_band_idx", 0.0f, 3.0f, true},
        {"maximum_db", 1.0f, 2.0f, true},
        {"minimum_fft_db", 1.0f, 3.0f, true},
        {"scale", 100.0f, 50.0f},
        {"gain03", 0.0f, 4.0f},
        {"lr_type03", 0.0f, 1.0f},
        {"side_Q03", 0.707f, 2.0f},
        {"bypass05", 0.0f, 1.0f},
        {"active06", 0.0f, 1.0f, true},
    };
    const auto setUp = [] (ProcessorUIFixture& f)
    {
        for (size_t b = 0; b < 6; ++b)
        {
            f.set (kwp::appendSuffix ("active", b), 1.0f);
            f.set (kwp::appendSuffix ("dynamic_on", b), 1.0f);
        }
        runMessages (60);
    };

    ProcessorUIFixture bare;
    setUp (bare);
    const auto without = deliveryCosts (bare.processor, changes);

    ProcessorUIFixture f;
    setUp (f);
    kwpanel::CurvePanel display (f.processor, f.ui);
    display.setBounds (0, 0, 860, 440);
    for (int frame = 0; frame < 3; ++frame)
    {
        display.repaintCallBack (1.0 + 0.02 * frame);
        paintComponent (display);
        runMessages (40);
    }
    const auto with = deliveryCosts (f.processor, changes);

    expectSameCosts (changes, with, without);
    EXPECT_EQ (display.getSumPanel().maximumDB.load(), 30.0f) << "and the display heard them";
    EXPECT_EQ (display.getFFTPanel().minimumDB.load(), -120.0f);
}
