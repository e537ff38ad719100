#include "PanelAudioThreadSupport.h"
#include "panel/FFTPanel.h"
#include "panel/HandleLayerTestSupport.h"

using namespace orvane_test;

// Host automation reaches the display's listeners inside the audio callback: with the band curves, the band
// resets, the handle layer (with a lasso group armed for group edits), the handles, link switches and pop-ups
// built, a host change must cost that thread nothing more than without them.
TEST (DisplayOnTheAudioThread, HostChangesCostNothingMoreWithTheDisplayOpen)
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
