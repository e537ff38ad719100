// The parameter road end to end: parameters set through the trees reach the engine with the mappings the
// listeners apply (curve tables, gain scale, side-chain link, single solo).
#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "TestSupport.h"

#include <cmath>

namespace
{
using orvane_test::runMessages;
using orvane_test::runMessagesPastTimersDueWithin;
using orvane_test::runMessagesUntil;
using orvane_test::setPlain;

float plain (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    return tree.getRawParameterValue (id)->load();
}
} // namespace

// "flux" sets the three values at once, in the parameters and in the engine (the output never waits for the
// message thread); the host and the tree's listeners hear of each in a gesture from the message thread.
TEST (Listeners, FluxDrivesKneeThresholdOffsetAndRatio)
{
    PluginProcessor p;
    struct Recorder final : juce::AudioProcessorParameter::Listener
    {
        std::vector<juce::String> events;
        void parameterValueChanged (int, float) override { events.push_back ("value"); }
        void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }
    } recorder;
    auto* ratio = p.parameters.getParameter ("ratio03");
    ratio->addListener (&recorder);

    setPlain (p.parameters, "flux03", 0.9f);
    setPlain (p.parameters, "flux03", 0.5f);
    const auto held = [&p] (const char* id) { auto* q = p.parameters.getParameter (id); return q->convertFrom0to1 (q->getValue()); };
    EXPECT_NEAR (held ("knee_width03"), 0.18f, 1e-4f);
    EXPECT_NEAR (held ("thresholdDelta03"), 0.0f, 1e-4f);
    EXPECT_NEAR (held ("ratio03"), 7.2f, 1e-4f);
    EXPECT_NEAR (p.controller.filters[3].getComputer().getKneeWidth(), 10.8, 1e-3);
    EXPECT_NEAR (p.controller.ratios[3].load(), 7.2, 1e-4);
    EXPECT_TRUE (recorder.events.empty()) << "nothing is told from inside the flux callback";

    runMessagesUntil ([&] { return recorder.events.size() >= 3; }, 20000);
    EXPECT_EQ (recorder.events, (std::vector<juce::String> {"begin", "value", "end"}));
    EXPECT_NEAR (plain (p.parameters, "knee_width03"), 0.18f, 1e-4f);
    EXPECT_NEAR (plain (p.parameters, "ratio03"), 7.2f, 1e-4f);
    ratio->removeListener (&recorder);
}

TEST (Listeners, KneeWidthAndQThresholdMappings)
{
    PluginProcessor p;
    setPlain (p.parameters, "knee_width01", 0.0f);
    EXPECT_NEAR (p.controller.filters[1].getComputer().getKneeWidth(), 0.1, 1e-9);
    setPlain (p.parameters, "knee_width01", 1.0f);
    EXPECT_NEAR (p.controller.filters[1].getComputer().getKneeWidth(), 60.0, 1e-9);

    setPlain (p.parameters, "Q02", 2.0f);
    setPlain (p.parameters, "Q02", 0.707f);
    EXPECT_NEAR (p.controller.qThreshDeltas[2].load(), -2.9, 1e-4);
}

TEST (Listeners, GainScaleAndOutputGain)
{
    PluginProcessor p;
    struct Case { float gain, scale; double expected; };
    for (const auto& c : { Case { 20.0f, 200.0f, 30.0 }, Case { 10.0f, -100.0f, -10.0 }, Case { 7.25f, 100.0f, 7.25 } })
    {
        setPlain (p.parameters, "gain04", c.gain);
        // A new scale alone must reach the band and its static gain compensation.
        p.controller.toUpdateStaticGain.store (false);
        setPlain (p.parameters, "scale", c.scale);
        EXPECT_TRUE (p.controller.toUpdateStaticGain.load()) << c.scale << "%";
        EXPECT_NEAR (p.controller.bFilters[4].getGain(), c.expected, 1e-4) << c.gain << " at " << c.scale << "%";
    }
    setPlain (p.parameters, "output_gain", -16.0f);
    EXPECT_NEAR (p.controller.outputGain.getGainLinear(), std::pow (10.0, -0.8), 1e-4);
}

TEST (Listeners, SideChainLinkFollowsTheBandFilterInOneGesture)
{
    PluginProcessor p;
    p.prepareToPlay (48000.0, 512);
    struct Case { int type; float freq; double sideFreq, sideQ, tolerance; };
    // Centres and Qs from the band-pass that spans the shelf's or pass filter's stop side.
    const Case cases[] = {
        { 4, 1000.0f, std::sqrt (1000.0) * std::sqrt (24000.0), 0.2130, 1.0 },
        { 1, 100.0f, 10.0, 0.1010, 0.05 },
        { 3, 1000.0f, std::sqrt (1000.0), 0.0317, 0.1 },
    };
    setPlain (p.parameters, "single_dyn_link06", 1.0f);
    for (const auto& c : cases)
    {
        setPlain (p.parameters, "f_type06", (float) c.type);
        setPlain (p.parameters, "freq06", c.freq);
        runMessagesUntil ([&] { return std::abs (plain (p.parameters, "side_freq06") - c.sideFreq) <= c.tolerance; });
        EXPECT_NEAR (plain (p.parameters, "side_freq06"), c.sideFreq, c.tolerance) << "type " << c.type;
        EXPECT_NEAR (plain (p.parameters, "side_Q06"), c.sideQ, 0.001) << "type " << c.type;
    }
}

TEST (Listeners, ASecondSoloSwitchesTheFirstOff)
{
    PluginProcessor p;
    setPlain (p.parameters, "solo02", 1.0f);
    runMessagesPastTimersDueWithin (60);
    setPlain (p.parameters, "solo05", 1.0f);
    runMessagesUntil ([&] { return plain (p.parameters, "solo02") == 0.0f; }, 20000);
    EXPECT_EQ (plain (p.parameters, "solo02"), 0.0f);
    EXPECT_EQ (plain (p.parameters, "solo05"), 1.0f);
    const auto solo = p.controller.getSolo();
    EXPECT_EQ (solo.band, 5u);
    EXPECT_TRUE (solo.on);
    EXPECT_FALSE (solo.side);
}

TEST (Listeners, DestroyedListenersNoLongerReachTheEngine)
{
    PluginProcessor p;
    {
        kwp::ChoreAttach<double> extra (p, p.parameters, p.parametersNA, p.controller);
    }
    // A listener left registered after destruction would be called here and crash under the sanitizers.
    setPlain (p.parameters, "phase_flip", 1.0f);
    EXPECT_TRUE (p.controller.isPhaseFlip.load());
}

// Leaving automatic mode brings the manual time back at once: in the band and in the parameter (announced to the
// host in a gesture), whatever the automatic mode wrote into the parameter meanwhile.
TEST (Listeners, SwitchingAutomaticAttackOffRestoresTheManualTimeAtOnce)
{
    PluginProcessor p;
    setPlain (p.parameters, "attack01", 42.0f);
    setPlain (p.parameters, "autoAttack01", 1.0f);
    p.controller.attackHandlers[1].publishTime (700.0f); // what the band computed meanwhile
    EXPECT_NEAR (p.parameters.getParameter ("attack01")->convertFrom0to1 (p.parameters.getParameter ("attack01")->getValue()),
                 700.0f, 0.5f);

    setPlain (p.parameters, "autoAttack01", 0.0f);
    auto* attack = p.parameters.getParameter ("attack01");
    EXPECT_NEAR (attack->convertFrom0to1 (attack->getValue()), 42.0f, 0.05f);
    EXPECT_NEAR (p.controller.filters[1].getAttack(), 42.0, 0.05);
    // Whatever the change set going on the message thread has had its turn.
    runMessagesPastTimersDueWithin (150);
    EXPECT_NEAR (plain (p.parameters, "attack01"), 42.0f, 0.05f) << "the tree heard the restored time";
}

// A host restore that switches automatic attack off keeps the time it stored, not the time saved when automatic
// mode was switched on.
TEST (Listeners, HostRestoreKeepsTheStoredManualTime)
{
    PluginProcessor source;
    setPlain (source.parameters, "attack01", 42.0f);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);

    PluginProcessor p;
    setPlain (p.parameters, "attack01", 10.0f);
    setPlain (p.parameters, "autoAttack01", 1.0f);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    auto* attack = p.parameters.getParameter ("attack01");
    EXPECT_NEAR (attack->convertFrom0to1 (attack->getValue()), 42.0f, 0.05f);
    EXPECT_NEAR (p.controller.filters[1].getAttack(), 42.0, 0.05);
    runMessagesPastTimersDueWithin (150);
    EXPECT_NEAR (plain (p.parameters, "attack01"), 42.0f, 0.05f);
    EXPECT_NEAR (p.controller.filters[1].getAttack(), 42.0, 0.05);
}
