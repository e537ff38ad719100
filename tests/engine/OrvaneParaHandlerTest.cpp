/*
 * Checks the path from a frequency to the band's crest measure: the manager holds tables of
 * regions and cross points, the handler blends the regions for a frequency, writes the five
 * parameters, and the crest measure takes over what they hold. Values are set at once, but the
 * host and the tree hear of them only when deliverPending runs, so tests read the parameter itself
 * before that call and the recorded events after it. A handler needs setParams first; until then
 * its calls have no effect.
 */
#include "engine/CrestFreqManager.h"
#include "engine/EmbeddedText.h"
#include "engine/OrvaneParaHandler.h"
#include "parameters/HostParameters.h"
#include "state/DummyProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** The host tree with a handler bound to band 0's attack side, as the controller binds it. */
struct AttackRig
{
    AttackRig()
    {
        // The order fixes the indexes used below: group 0 is the attack and group 1 the release,
        // with four regions each.
        manager.setGroups ({{"Attack", 4}, {"Release", 4}});
        manager.loadPresetText (kwtest::embeddedText ("def_att.xml"), 0);
        manager.loadPresetText (kwtest::embeddedText ("def_rel.xml"), 1);
        // The group is called "Attack", yet the name's case cannot matter for this rig: a name
        // that matches nothing binds the first group, which is the attack anyway.
        handler.setParams (manager, "attack", floatParameter ("attack00"), floatParameter ("targetAttackParam00"),
                           floatParameter ("attackPeakSmoothParam00"), floatParameter ("attackRmsSmoothParam00"),
                           floatParameter ("attackMixParam00"),
                           dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter ("autoAttack00")), crest);
    }

    juce::AudioParameterFloat* floatParameter (const juce::String& id)
    {
        // The cast gives null for an unknown id and for a parameter that is not a float. ASSERT_NE
        // cannot be used in a function that returns a value, so the failure is recorded and the
        // function goes on.
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (parameters.getParameter (id));
        EXPECT_NE (p, nullptr) << id;
        return p;
    }
    // Reads the parameter's own value, which changes as soon as it is set; the tree's raw value
    // follows only when listeners are told.
    float plain (const juce::String& id) { return floatParameter (id)->get(); }

    // The order of these members matters: the tree is built on the processor, and the handler,
    // declared last, is destroyed before the parameters, manager and crest measure it was bound
    // to.
    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState parameters{processor, nullptr, "OrvaneParameters", kwp::getParameterLayout()};
    kwp::CrestFreqManager manager;
    kwdsp::compressor::CrestTime crest;
    kwp::OrvaneParaHandler handler;
};

/** Records the gestures and value changes of one parameter, in order. */
struct Recorder final : juce::AudioProcessorParameter::Listener
{
    std::vector<juce::String> events;
    // JUCE calls this for a notified change, not for a bare setValue, so an empty list means that
    // nobody has been told yet.
    void parameterValueChanged (int, float) override { events.push_back ("value"); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }
};
} // namespace

TEST (CrestFreqManager, LoadedTablesAreReadableAndAMissingTableZeroesItsGroup)
{
    kwp::CrestFreqManager manager;
    manager.setGroups ({{"Attack", 4}, {"Release", 4}});
    ASSERT_EQ (manager.getGroups().size(), 2);
    EXPECT_EQ (manager.getTree().getChild (1).getType().toString(), "Release");

    manager.loadPresetText (kwtest::embeddedText ("def_rel.xml"), 1);
    // The reference is kept across the later load, so the zeros checked further down show that the
    // group is refilled in place.
    auto& release = *manager.getGroups()[1];
    const float mains[] = {4000.f, 3000.f, 1500.f, 1000.f};
    const float rmses[] = {0.4f, 0.47f, 0.41f, 0.39f};
    for (size_t r = 0; r < 4; ++r)
    {
        EXPECT_NEAR (release.getRegion (r).main, mains[r], 1e-3);
        EXPECT_NEAR (release.getRegion (r).rms, rmses[r], 1e-6);
    }
    // Four regions meet at three borders, and each border has a lower and an upper edge between
    // which neighbours fade: 120 to 160, 400 to 600 and 3200 to 3800.
    const float edges[] = {120.f, 160.f, 400.f, 600.f, 3200.f, 3800.f};
    for (size_t e = 0; e < 6; ++e)
        EXPECT_FLOAT_EQ (release.getCrossPoint (e), edges[e]);
    EXPECT_EQ (manager.getGroups()[0]->getRegion (0).main, 0.f) << "the attack group was not touched";

    manager.loadPresetText ({}, 1);
    for (size_t r = 0; r < 4; ++r)
        EXPECT_EQ (release.getRegion (r).main, 0.f);
    for (size_t e = 0; e < 6; ++e)
        EXPECT_EQ (release.getCrossPoint (e), 0.f);

    manager.loadPresetText (kwtest::embeddedText ("def_att.xml"), 7); // no such group: ignored
}

// The regions of the attack table, read at once into the five parameters and the band's crest measure.
TEST (OrvaneParaHandler, FrequencyPicksRegionsAndCrossFades)
{
    AttackRig rig;
    struct Case
    {
        float hz, main, target, peak, rms, mix;
    };
    // 100 lies wholly in the first region and 160 wholly in the second. 140 is half-way through
    // the fade between them, so each value is the mean: (1150 + 600) / 2 = 875 for the main time
    // and (0.65 + 0.33) / 2 = 0.49 for the mix. From 3800 upwards the last region holds unchanged.
    const Case cases[] = {
        {100.f, 1150.f, 150.f, 0.99f, 0.99f, 0.65f}, {140.f, 875.f, 105.f, 0.985f, 0.985f, 0.49f},
        {160.f, 600.f, 60.f, 0.98f, 0.98f, 0.33f},   {500.f, 400.f, 40.f, 0.985f, 0.985f, 0.375f},
        {3800.f, 165.f, 16.5f, 1.f, 1.f, 0.35f},     {15000.f, 165.f, 16.5f, 1.f, 1.f, 0.35f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        // One rig serves all cases, so each frequency must replace everything the previous one
        // wrote.
        rig.handler.applyFrequency (c.hz);
        EXPECT_NEAR (rig.handler.getMainParameter()->get(), c.main, 0.051);
        EXPECT_NEAR (rig.plain ("targetAttackParam00"), c.target, 0.051);
        EXPECT_NEAR (rig.plain ("attackPeakSmoothParam00"), c.peak, 0.0006);
        EXPECT_NEAR (rig.plain ("attackRmsSmoothParam00"), c.rms, 0.0006);
        EXPECT_NEAR (rig.plain ("attackMixParam00"), c.mix, 0.0051);
        // the band computes with exactly what the parameters hold
        EXPECT_EQ (rig.crest.getBase(), rig.handler.getMainParameter()->get());
        EXPECT_EQ (rig.crest.getTarget(), rig.plain ("targetAttackParam00"));
        EXPECT_EQ (rig.crest.getPeakSmooth(), rig.plain ("attackPeakSmoothParam00"));
        EXPECT_EQ (rig.crest.getRmsSmooth(), rig.plain ("attackRmsSmoothParam00"));
        EXPECT_EQ (rig.crest.getMix(), rig.plain ("attackMixParam00"));
    }
}

// Region values and published times are set at once; the host is told on the message thread, each parameter in
// one gesture, and the time only on the calmer hand-overs that include it.
TEST (OrvaneParaHandler, WritesAtOnceAndAnnouncesInGestures)
{
    AttackRig rig;
    Recorder target, time;
    // The recorders are attached after the rig has bound its handler, so nothing from the set-up
    // is in their lists.
    rig.parameters.getParameter ("targetAttackParam00")->addListener (&target);
    rig.parameters.getParameter ("attack00")->addListener (&time);

    rig.handler.applyFrequency (100.f);
    // applyFrequency has already put 1150 into the same parameter. Both writes wait for one
    // announcement, which carries the later value.
    rig.handler.publishTime (321.f);
    EXPECT_NEAR (rig.plain ("attack00"), 321.f, 0.051);
    EXPECT_TRUE (target.events.empty());
    EXPECT_TRUE (time.events.empty());

    // With false only the region parameters are handed over; the time stays pending until a call
    // with true.
    rig.handler.deliverPending (false);
    EXPECT_EQ (target.events, (std::vector<juce::String> {"begin", "value", "end"}));
    EXPECT_TRUE (time.events.empty());
    rig.handler.deliverPending (true);
    EXPECT_EQ (time.events, (std::vector<juce::String> {"begin", "value", "end"}));
    EXPECT_NEAR (rig.parameters.getRawParameterValue ("attack00")->load(), 321.f, 0.051) << "the tree heard it";

    // While the editor drags the main slider, computed times leave the time parameter alone.
    rig.handler.isManualEdit = true;
    // The time stays at 321, since publishTime must not pull the slider away from the user's hand.
    rig.handler.publishTime (50.f);
    EXPECT_NEAR (rig.plain ("attack00"), 321.f, 0.051);
    rig.handler.isManualEdit = false;

    // A write cancelled before its announcement stays set but is never announced.
    time.events.clear();
    rig.handler.writeTime (77.f);
    // Cancelling drops only the pending announcement. The 77 is already in the parameter and is
    // not rolled back.
    rig.handler.cancelPending();
    rig.handler.deliverPending (true);
    EXPECT_TRUE (time.events.empty());
    EXPECT_NEAR (rig.plain ("attack00"), 77.f, 0.051);

    // The recorders are declared after the rig and so are destroyed before it; without the removal
    // the parameters would keep pointers to dead listeners.
    rig.parameters.getParameter ("targetAttackParam00")->removeListener (&target);
    rig.parameters.getParameter ("attack00")->removeListener (&time);
}

// Host automation or the editor's main slider reach the crest measure through the parameters.
TEST (OrvaneParaHandler, ParameterChangesReachTheCrest)
{
    AttackRig rig;
    auto* main = rig.handler.getMainParameter();
    ASSERT_NE (main, nullptr);
    EXPECT_EQ (main->getParameterID(), "attack00");
    EXPECT_NEAR (main->get(), 100.f, 0.051) << "the attack default";
    // Binding alone has already passed the parameter's value on, before any change is made.
    EXPECT_EQ (rig.crest.getBase(), main->get());

    // setValueNotifyingHost takes a value from 0 to 1, hence the conversion. The crest measure
    // follows within the call, without deliverPending.
    main->setValueNotifyingHost (main->convertTo0to1 (250.f));
    EXPECT_EQ (rig.crest.getBase(), main->get());
    auto* mix = rig.floatParameter ("attackMixParam00");
    // Here 0.25 is the normalised position; the check compares with whatever plain value the
    // parameter makes of it.
    mix->setValueNotifyingHost (0.25f);
    EXPECT_EQ (rig.crest.getMix(), mix->get());
}

TEST (OrvaneParaHandler, UnboundOrGroupLessHandlersDoNothing)
{
    // setParams has not been called, so there is no parameter, group or crest measure to work on,
    // and the calls must return without using one.
    kwp::OrvaneParaHandler unbound;
    unbound.applyFrequency (100.f);
    unbound.publishTime (10.f);
    unbound.deliverPending (true);
    EXPECT_EQ (unbound.getMainParameter(), nullptr);

    AttackRig rig;
    kwp::CrestFreqManager empty; // no groups at all
    // Binding again replaces the earlier binding. The automatic-mode parameter may be null.
    rig.handler.setParams (empty, "Attack", rig.floatParameter ("attack00"), rig.floatParameter ("targetAttackParam00"),
                           rig.floatParameter ("attackPeakSmoothParam00"), rig.floatParameter ("attackRmsSmoothParam00"),
                           rig.floatParameter ("attackMixParam00"), nullptr, rig.crest);
    rig.handler.applyFrequency (100.f);
    // The target keeps the 100 it had. If the handler still used the attack group from the rig,
    // 100 Hz would have set it to 150.
    EXPECT_FLOAT_EQ (rig.plain ("targetAttackParam00"), 100.f);

    // an unknown group name binds the first group
    rig.handler.setParams (rig.manager, "Sustain", rig.floatParameter ("attack00"),
                           rig.floatParameter ("targetAttackParam00"), rig.floatParameter ("attackPeakSmoothParam00"),
                           rig.floatParameter ("attackRmsSmoothParam00"), rig.floatParameter ("attackMixParam00"),
                           nullptr, rig.crest);
    // The same frequency now gives the attack table's first region again, which shows both the
    // fallback to group 0 and that a handler left without a group works once it is rebound.
    rig.handler.applyFrequency (100.f);
    EXPECT_NEAR (rig.plain ("targetAttackParam00"), 150.f, 0.051);
}
