#include "dsp/filter/DynamicIIR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
using Band = kwdsp::filter::DynamicIIR<double, 16>;
using Record = kwdsp::filter::Empty<double>;

constexpr double kRate = 48000.0;
constexpr int kSub = 48; // (int)(48000 × 0.001)

double toDb (double linear)
{
    return 20.0 * std::log10 (linear);
}

/** Continuous sine generator, written into blocks of every channel. */
struct Sine
{
    double hz = 1000.0, amplitude = 0.0, phase = 0.0;

    void fill (juce::AudioBuffer<double>& b)
    {
        const auto inc = 2.0 * std::numbers::pi * hz / kRate;
        for (int i = 0; i < b.getNumSamples(); ++i)
        {
            const auto v = amplitude * std::sin (phase);
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                b.setSample (ch, i, v);
            phase += inc;
        }
    }
};

/** A prepared dynamic band at 48 kHz with 1 ms sub-blocks, driven the way the engine drives it. */
struct DynamicRig
{
    Record base, target;
    std::unique_ptr<Band> band = std::make_unique<Band> (base, target);
    juce::AudioBuffer<double> main{2, kSub}, side{2, kSub};
    Sine mainSine{1000.0, 0.1}, sideSine{1000.0, 0.0};

    explicit DynamicRig (bool hq = false)
    {
        band->getTracker().setMaximumTime (static_cast<double> (40 * 0.001f));
        band->prepare ({kRate, static_cast<juce::uint32> (kSub), 2});
        band->getTracker().setTime (0.005);
        band->setDynamicON (true);
        band->setHQ (hq);
    }

    /** One sub-block; returns the main path's gain in dB over the block (input and output
        hold whole periods of the 1 kHz probe, so the RMS ratio is the gain at 1 kHz). */
    double step()
    {
        mainSine.fill (main);
        sideSine.fill (side);
        const auto inRms = main.getRMSLevel (0, 0, kSub);
        band->cacheCurrentValues();
        band->getMainFilter().processPre (main);
        band->processDynamic (main, side);
        return toDb (main.getRMSLevel (0, 0, kSub) / inRms);
    }

    double run (int blocks)
    {
        double last = 0.0;
        for (int i = 0; i < blocks; ++i)
            last = step();
        return last;
    }
};

/** The static curve, written out independently: reduction above a soft knee of half width w. */
double staticReduction (double x, double t, double w, double r)
{
    if (x <= t - w)
        return 0.0;
    if (x >= t + w)
        return (x - t) * (1.0 - 1.0 / r);
    return (1.0 - 1.0 / r) * (x - t + w) * (x - t + w) / (4.0 * w);
}
} // namespace

class DynamicIIRModes : public ::testing::TestWithParam<bool>
{
};

TEST_P (DynamicIIRModes, SideChainAtTheBandDucksByTheStaticCurveAndReleases)
{
    DynamicRig rig (GetParam());
    const double threshold = -30.0, halfKnee = 0.25, ratio = 20.0, attackMs = 50.0, releaseMs = 200.0;
    rig.band->setThreshold (threshold);
    rig.band->setKneeWidth (halfKnee);
    rig.band->setRatio (ratio);
    rig.band->setAttack (attackMs);
    rig.band->setRelease (releaseMs);
    rig.band->getSideFilter().setFreq (1000.0);
    rig.band->getSideFilter().setQ (4.0);

    EXPECT_NEAR (rig.run (20), 0.0, 1e-6); // silent side chain: the band stays at its base gain

    // both side channels carry a -10 dBFS sine: a mean square of 2 · A²/2, i.e. a level of -10 dB
    rig.sideSine.amplitude = std::pow (10.0, -10.0 / 20.0);
    const auto expected = -staticReduction (-10.0, threshold, halfKnee, ratio);

    const auto early = rig.run (5);
    EXPECT_GT (early, expected + 3.0) << "the attack must not be instantaneous";

    // the window (5 ms), then the attack time, then a few ms for the filters to settle
    const auto settled = rig.run (static_cast<int> (attackMs) + 30);
    EXPECT_NEAR (settled, expected, 0.5);
    EXPECT_NEAR (rig.run (50), expected, 0.5);

    rig.sideSine.amplitude = 0.0;
    EXPECT_LT (rig.run (15), expected / 2.0) << "the release must not be instantaneous";
    EXPECT_NEAR (rig.run (static_cast<int> (releaseMs)), 0.0, 0.5);
}

TEST_P (DynamicIIRModes, SideChainOutsideTheBandLeavesTheGain)
{
    DynamicRig rig (GetParam());
    rig.band->setThreshold (-30.0);
    rig.band->setRatio (20.0);
    rig.band->setAttack (5.0);
    rig.band->getSideFilter().setFreq (1000.0);
    rig.band->getSideFilter().setQ (4.0);
    rig.sideSine = {100.0, std::pow (10.0, -10.0 / 20.0)};

    for (int i = 0; i < 300; ++i)
    {
        const auto gain = rig.step();
        ASSERT_NEAR (gain, 0.0, 1e-6) << "block " << i;
    }
    EXPECT_EQ (rig.band->getFollowerState(), 0.0);
}

INSTANTIATE_TEST_SUITE_P (HighQuality, DynamicIIRModes, ::testing::Bool(),
                          [] (const auto& p) { return p.param ? "HQ" : "Block"; });

TEST (DynamicIIR, GainIsHeldWithinThirtyDb)
{
    struct Case
    {
        bool boom;
        double base, expected;
    };
    for (const auto& c : {Case{true, 25.0, 30.0}, Case{false, -25.0, -30.0}, Case{true, -25.0, -15.0}})
    {
        DynamicRig rig;
        rig.base.setGain (c.base);
        rig.band->setBoom (c.boom);
        rig.band->setAttack (0.0); // follows at once
        rig.band->setThreshold (-40.0);
        rig.band->setKneeWidth (0.1);
        rig.band->setRatio (2.0);
        rig.band->getTracker().setTime (0.0);
        // a level of 20 log10(A) = -20 dB over a -40 dB threshold at 2:1 gives 10 dB of reduction
        rig.sideSine.amplitude = 0.1;
        rig.run (100);
        ASSERT_NEAR (rig.band->getFollowerState(), 10.0, 0.05);
        // clamped values land exactly on the limit; the unclamped one carries the follower's residue
        EXPECT_NEAR (rig.band->getMainFilter().getCurrentGain(), c.expected, std::abs (c.expected) == 30.0 ? 0.0 : 0.05)
            << (c.boom ? "BOOM " : "DUCK ") << c.base;
    }
}

TEST (DynamicIIR, TinyAttackFollowsTheReductionInOneBlock)
{
    DynamicRig rig;
    rig.band->setAttack (0.0005);
    rig.band->setRelease (1000.0);
    rig.band->setThreshold (-40.0);
    rig.band->setKneeWidth (1.0);
    rig.band->setRatio (4.0);
    rig.band->getTracker().setTime (0.0); // one-block window
    rig.sideSine.amplitude = 0.5;
    int rising = 0;
    for (int i = 0; i < 30; ++i)
    {
        const auto before = rig.band->getFollowerState();
        rig.step();
        const auto reduction = staticReduction (rig.band->getTracker().getLevel(), -40.0, 1.0, 4.0);
        if (before <= reduction)
        {
            ++rising;
            ASSERT_NEAR (rig.band->getFollowerState(), reduction, 1e-9) << "block " << i;
        }
    }
    EXPECT_GE (rising, 1);
    EXPECT_GT (rig.band->getFollowerState(), 10.0);
}

TEST (DynamicIIR, StructureReachesBothFiltersButTheSideNeverRunsParallel)
{
    DynamicRig rig;
    using kwdsp::filter::FilterStructure;
    struct Case
    {
        FilterStructure requested, main, side;
    };
    for (const auto& c : {Case{FilterStructure::parallel, FilterStructure::parallel, FilterStructure::serial},
                          Case{FilterStructure::stateVariable, FilterStructure::stateVariable, FilterStructure::stateVariable},
                          Case{FilterStructure::serial, FilterStructure::serial, FilterStructure::serial}})
    {
        rig.band->setFilterStructure (c.requested);
        rig.band->cacheCurrentValues();
        EXPECT_EQ (rig.band->getMainFilter().getFilterStructure(), c.main) << static_cast<int> (c.requested);
        EXPECT_EQ (rig.band->getSideFilter().getFilterStructure(), c.side) << static_cast<int> (c.requested);
    }
}

TEST (DynamicIIR, DegenerateSpecsAndBlocksStayFinite)
{
    Record base, target;
    Band band (base, target);
    band.getTracker().setMaximumTime (0.04);
    band.prepare ({kRate, 0, 2}); // a zero sub-block length must not divide by zero
    band.setDynamicON (true);
    band.setHQ (true);
    band.setAttack (0.0);
    band.setRelease (0.0);

    juce::AudioBuffer<double> main (2, 0), side (2, 0);
    band.cacheCurrentValues();
    band.getMainFilter().processPre (main);
    band.processDynamic (main, side);
    EXPECT_TRUE (std::isfinite (band.getFollowerState()));
    EXPECT_TRUE (std::isfinite (band.getTracker().getLevel()));
    EXPECT_TRUE (std::isfinite (band.getMainFilter().getCurrentGain()));

    juce::AudioBuffer<double> main1 (2, 1), side1 (2, 1);
    main1.clear();
    side1.setSample (0, 0, 1.0);
    side1.setSample (1, 0, 1.0);
    for (int i = 0; i < 10; ++i)
    {
        band.cacheCurrentValues();
        band.getMainFilter().processPre (main1);
        band.processDynamic (main1, side1);
    }
    EXPECT_TRUE (std::isfinite (band.getFollowerState()));
    EXPECT_TRUE (std::isfinite (main1.getSample (0, 0)));
}

TEST (DynamicIIR, ChangesWaitWhileDynamicsAreOff)
{
    DynamicRig rig;
    rig.band->setAttack (0.0);
    rig.band->getTracker().setTime (0.0);
    rig.band->setRatio (4.0);
    rig.band->setThreshold (0.0); // nothing reaches it
    rig.sideSine.amplitude = 0.5;
    rig.run (5);
    EXPECT_EQ (rig.band->getFollowerState(), 0.0);

    rig.band->setDynamicON (false);
    rig.band->setThreshold (-40.0);
    rig.run (3); // even if the band were stepped, the old curve stays in force
    EXPECT_FALSE (rig.band->getCurrentDynamicON());
    EXPECT_EQ (rig.band->getFollowerState(), 0.0);

    rig.band->setDynamicON (true);
    rig.run (3);
    EXPECT_GT (rig.band->getFollowerState(), 10.0);
}

// The band computes its automatic time itself and the follower uses it in the same sub-block; the manual time
// comes back the moment automatic mode ends. Nothing waits for another thread.
TEST (DynamicIIR, AutomaticAttackActsInTheSubBlockThatComputesIt)
{
    DynamicRig rig;
    auto& crest = rig.band->getAttackTime();
    crest.setBase (100.f);
    crest.setTarget (10.f);
    crest.setMix (1.f);
    rig.band->setAttack (250.0);

    rig.band->setAutoAttack (true);
    rig.band->setThreshold (-40.0);
    rig.band->setRatio (10.0);
    rig.sideSine.amplitude = 1.0;
    for (int step = 0; step < 3; ++step)
    {
        rig.run (1);
        EXPECT_EQ (rig.band->getFollowerAttack(), static_cast<double> (crest.getTime())) << "step " << step;
    }
    // a reduction rising faster than its smoothed track pulls the time from 100 ms toward 10 ms
    EXPECT_LT (crest.getTime(), 99.f);
    EXPECT_GE (crest.getTime(), 10.f);
    EXPECT_EQ (rig.band->getAttack(), 250.0) << "the manual time is kept";

    rig.band->setAutoAttack (false);
    rig.run (1);
    EXPECT_EQ (rig.band->getFollowerAttack(), 250.0);
}

TEST (DynamicIIR, SavedTimesAreKeptApart)
{
    Record base, target;
    Band band (base, target);
    EXPECT_EQ (band.getAttack(), 1.0);
    band.setAttack (120.0);
    band.setRelease (800.0);
    band.setSavedAttack (band.getAttack());
    band.setSavedRelease (band.getRelease());
    band.setAttack (30.0);
    EXPECT_EQ (band.getSavedAttack(), 120.0);
    EXPECT_EQ (band.getSavedRelease(), 800.0);
    EXPECT_EQ (band.getAttack(), 30.0);
}

TEST (DynamicIIR, ParallelBandWorksOnItsCopy)
{
    DynamicRig rig;
    rig.band->setFilterStructure (kwdsp::filter::FilterStructure::parallel);
    rig.band->setThreshold (-30.0);
    rig.band->setRatio (20.0);
    rig.band->setAttack (5.0);
    rig.band->getSideFilter().setFreq (1000.0);
    rig.band->getSideFilter().setQ (4.0);
    rig.sideSine.amplitude = std::pow (10.0, -10.0 / 20.0);

    juce::AudioBuffer<double> input (2, kSub);
    for (int i = 0; i < 150; ++i)
    {
        rig.mainSine.fill (rig.main);
        rig.sideSine.fill (rig.side);
        input.makeCopyOf (rig.main);
        rig.band->cacheCurrentValues();
        rig.band->getMainFilter().processPre (rig.main);
        rig.band->processDynamic (rig.main, rig.side);
    }
    ASSERT_TRUE (rig.band->getMainFilter().getIsParallel());
    EXPECT_EQ (rig.band->getSideFilter().getFilterStructure(), kwdsp::filter::FilterStructure::serial);

    // the band's own buffer is left for the caller to add the copy to
    for (int i = 0; i < kSub; ++i)
        ASSERT_EQ (rig.main.getSample (0, i), input.getSample (0, i));

    // the copy is the band pass at 1 kHz times (A - 1), A the ducked gain of the static curve
    const auto gainDb = -staticReduction (-10.0, -30.0, 0.25, 20.0);
    const auto expected = 1.0 - std::pow (10.0, gainDb / 20.0);
    const auto measured =
        rig.band->getMainFilter().getParallelBuffer().getRMSLevel (0, 0, kSub) / input.getRMSLevel (0, 0, kSub);
    EXPECT_NEAR (measured, expected, 0.01);
}
