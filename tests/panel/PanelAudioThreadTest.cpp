#include <gtest/gtest.h>

#include "ThreadedTest.h"
#include "PanelAudioThreadSupport.h"
#include "panel/BandButtonPanel.h"
#include "panel/ControlPanel.h"
#include "panel/OldRightControlPanel.h"
#include "panel/SidePanel.h"
#include "panel/SoloPanel.h"
#include "panel/SumPanel.h"

namespace
{
using orvane_test::AudioThreadProbe;
using orvane_test::Change;
using orvane_test::deliveryCosts;
using orvane_test::expectSameCosts;

/** A processor and its interface state; skips where the probe cannot count system calls. */
class PanelsOnTheAudioThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!AudioThreadProbe::isAvailable())
            GTEST_SKIP() << "system calls are only counted with the C library's own functions";
    }

    orvane_test::ProcessorUIFixture f;
    PluginProcessor& p = f.processor;
};

ORVANE_THREADED_TEST_F (PanelsOnTheAudioThread, HostChangesCostNothingMoreWithTheBandControlsOpen)
{
    // Every parameter the strip, its halves, the pitch label, the band row and the older panel listen to or show.
    const std::vector<Change> changes{
        {"selected_band_idx", 0.0f, 2.0f, true},
        {"dynamic_on02", 0.0f, 1.0f},
        {"f_type02", 0.0f, 3.0f},
        {"bypass02", 0.0f, 1.0f},
        {"freq02", 1000.0f, 2500.0f},
        {"gain02", 0.0f, -3.0f},
        {"solo02", 0.0f, 1.0f},
        {"autoAttack02", 0.0f, 1.0f},
        {"autoRelease02", 0.0f, 1.0f},
        {"flux02", 0.5f, 0.7f},
        {"threshold02", 0.0f, -20.0f},
        {"knee_width02", 0.25f, 0.5f},
        {"single_dyn_link02", 0.0f, 1.0f},
        {"f_type05", 0.0f, 1.0f},
        {"bypass06", 1.0f, 0.0f},
    };

    const auto without = deliveryCosts (p, changes);

    kwpanel::ControlPanel strip (p, f.ui);
    BandButtonPanel row (p.parameters, p.parametersNA, f.ui);
    kwpanel::OldRightControlPanel older (p, f.ui);
    strip.func1 = [&older] (size_t band) { older.attachGroup (band); };
    orvane_test::runMessages (60);
    const auto with = deliveryCosts (p, changes);

    expectSameCosts (changes, with, without);

    // And the controls did follow once the message thread ran.
    EXPECT_EQ (strip.getLeftPanel().getBand(), 2u);
    EXPECT_NEAR (strip.getLeftPanel().getFreqKnob().getSlider().getValue(), 2500.0, 0.05);
    EXPECT_TRUE (strip.getLeftPanel().getBypassButton()->getToggleState());
}

ORVANE_THREADED_TEST_F (PanelsOnTheAudioThread, HostChangesCostNothingMoreWithTheSideSoloAndSumLayersOpen)
{
    // Every parameter the three layers listen to; a selection change also queues the left band's solo switch-off.
    const std::vector<Change> changes{
        {"selected_band_idx", 0.0f, 2.0f, true},
        {"active02", 0.0f, 1.0f, true},
        {"dynamic_on02", 0.0f, 1.0f},
        {"side_Q02", 0.707f, 2.0f},
        {"bypass03", 1.0f, 0.0f},
        {"lr_type03", 0.0f, 1.0f},
    };
    const auto without = deliveryCosts (p, changes);

    orvane_test::DisplayFilters filters;
    kwgui::Dragger handle (f.ui);
    kwpanel::SidePanel side (2, p.parameters, p.parametersNA, f.ui, handle);
    kwpanel::SoloPanel solo (p.parameters, p.parametersNA, f.ui, p.controller, {}, {});
    kwpanel::SumPanel sum (p.parameters, f.ui, p.controller, filters.main);
    const auto with = deliveryCosts (p, changes);

    expectSameCosts (changes, with, without);
    // And the layers heard them.
    EXPECT_TRUE (side.isSelected && side.isActive && side.isDynamicOn);
    EXPECT_EQ (solo.getSelectedBandIdx(), 2u);
    EXPECT_EQ (sum.lrTypes[3].load(), 1);
    EXPECT_FALSE (sum.isBypassed[3].load());
}
} // namespace
