// The rules that keep a band's parameters consistent, carried out by the processor itself: with no editor, on the
// message thread, as user edits the host hears; never in answer to a preset load or a host state restore.
#include <gtest/gtest.h>

#include "ThreadedTest.h"
#include "PluginProcessor.h"
#include "TestSupport.h"
#include "state/PresetManager.h"

#include <string>
#include <thread>
#include <vector>

using namespace orvane_test;

namespace
{
/** Runs fn on a thread of its own and waits for it, as a host's automation thread would call in. */
template <typename Fn>
void onOtherThread (Fn&& fn)
{
    std::thread t (std::forward<Fn> (fn));
    t.join();
}

/** A processor with no editor and the host's view of every parameter of band 2 a rule could touch. */
struct BandRig
{
    BandRig() { p.resetAttach.carryOutNow(); }

    void set (const juce::String& id, float plainValue) { setPlain (treeOf (id), id, plainValue); }
    float get (const juce::String& id) { return treeOf (id).getRawParameterValue (id)->load(); }
    juce::AudioProcessorValueTreeState& treeOf (const juce::String& id)
    {
        return p.parameters.getParameter (id) != nullptr ? p.parameters : p.parametersNA;
    }

    /** Carries out what the rules were asked for, as the message thread does when it comes round. */
    void settle() { p.resetAttach.carryOutNow(); }

    std::vector<juce::RangedAudioParameter*> bandTwo()
    {
        auto list = GestureLog::of (p.parameters, {"bypass02", "f_type02", "slope02", "lr_type02", "dynamic_on02",
                                                   "threshold02", "knee_width02", "attack02", "release02", "solo02",
                                                   "side_solo02", "freq02", "gain02", "Q02", "target_gain02",
                                                   "side_freq02"});
        list.push_back (p.parametersNA.getParameter ("active02"));
        return list;
    }

    PluginProcessor p;
    GestureLog host{bandTwo()};
};

struct ResetValue
{
    const char* id;
    float plainBefore, plainAfter;
};

// The band as a user left it, and what a removal must bring back: the parameters' defaults.
const ResetValue kResetValues[] = {
    {"bypass02", 0.0f, 1.0f},      {"f_type02", 2.0f, 0.0f},     {"slope02", 3.0f, 0.0f},
    {"lr_type02", 4.0f, 0.0f},     {"dynamic_on02", 0.0f, 1.0f}, {"threshold02", -30.0f, 0.0f},
    {"knee_width02", 0.8f, 0.25f}, {"attack02", 20.0f, 100.0f},  {"release02", 2000.0f, 500.0f},
    {"solo02", 1.0f, 0.0f},        {"side_solo02", 1.0f, 0.0f},
};

/** Band 2 in use with every value of kResetValues' "before" column and its own shape; nothing left pending. */
void useBandTwo (BandRig& rig)
{
    rig.set ("active02", 1.0f);
    for (const auto& v : kResetValues)
        rig.set (v.id, v.plainBefore);
    rig.set ("freq02", 3150.0f);
    rig.set ("gain02", -4.5f);
    rig.set ("Q02", 2.2f);
    rig.settle();
    rig.host.events.clear();
}
} // namespace

TEST (ResetAttach, RemovingABandRestoresItsElevenDefaultsInElevenGesturesAndKeepsItsShape)
{
    BandRig rig;
    useBandTwo (rig);

    rig.set ("active02", 0.0f);
    rig.settle();

    for (const auto& v : kResetValues)
    {
        EXPECT_NEAR (rig.get (v.id), v.plainAfter, 0.05f) << v.id;
        EXPECT_EQ (rig.host.count (std::string ("begin ") + v.id), 1) << v.id;
        EXPECT_EQ (rig.host.count (std::string ("end ") + v.id), 1) << v.id;
    }
    EXPECT_EQ (rig.host.gestureCount(), 11);
    EXPECT_TRUE (rig.host.offMessageThread.empty());
    EXPECT_FLOAT_EQ (rig.get ("freq02"), 3150.0f);
    EXPECT_FLOAT_EQ (rig.get ("gain02"), -4.5f);
    EXPECT_NEAR (rig.get ("Q02"), 2.2f, 1e-3f);
    EXPECT_EQ (rig.get ("active02"), 0.0f) << "the reset's own bypass write does not reactivate the band";
    EXPECT_FALSE (rig.p.controller.isActive[2].load()) << "the engine no longer runs the band";
}

TEST (ResetAttach, SwitchingBypassOffActivatesTheBandInOneGesture)
{
    BandRig rig;
    ASSERT_EQ (rig.get ("active02"), 0.0f);
    rig.host.events.clear();
    rig.set ("bypass02", 0.0f);
    rig.settle();
    EXPECT_EQ (rig.get ("active02"), 1.0f);
    EXPECT_EQ (rig.host.count ("begin active02"), 1);
    EXPECT_EQ (rig.host.gestureCount(), 1);

    rig.host.events.clear();
    rig.set ("bypass02", 1.0f);
    rig.settle();
    EXPECT_EQ (rig.get ("active02"), 1.0f) << "switching bypass on changes nothing here";
    EXPECT_EQ (rig.host.gestureCount(), 0);
}

// Host automation arrives on the audio thread: the listener only takes note, the engine takes the band into use at
// once, and the message thread's poll writes "active" later without being asked again.
ORVANE_THREADED_TEST (ResetAttach, AutomationFromAnotherThreadIsCarriedOutOnTheMessageThread)
{
    BandRig rig;
    rig.host.events.clear();
    onOtherThread ([&] { rig.set ("bypass02", 0.0f); });
    EXPECT_EQ (rig.get ("active02"), 0.0f) << "the listener only takes note";
    EXPECT_EQ (rig.host.offMessageThread, (std::vector<std::string>{"value bypass02"})) << "the host's write only";
    EXPECT_TRUE (rig.p.controller.isActive[2].load()) << "the engine runs the band from the next block on";
    EXPECT_TRUE (runMessagesUntil ([&] { return rig.get ("active02") == 1.0f; }, 20000));
    EXPECT_EQ (rig.host.count ("begin active02"), 1);

    // Several requests before the message thread runs: the later one decides.
    rig.host.events.clear();
    onOtherThread (
        [&]
        {
            rig.set ("bypass02", 1.0f);
            rig.set ("bypass02", 0.0f);
            rig.set ("active02", 0.0f);
        });
    rig.settle();
    EXPECT_EQ (rig.get ("active02"), 0.0f);
    EXPECT_EQ (rig.get ("bypass02"), 1.0f) << "reset, not activated";
    EXPECT_EQ (rig.host.count ("begin active02"), 0);
}

// With no editor at all: a host that turns a dynamic band into a pass filter has the dynamics switched off, told to
// the host without a gesture of its own; a static band only changes its type.
TEST (ResetAttach, DynamicBandTurnedIntoAPassFilterLosesItsDynamicsWithoutAGesture)
{
    for (const float passType : {3.0f, 4.0f})
    {
        BandRig rig;
        rig.set ("dynamic_on02", 1.0f);
        rig.host.events.clear();

        onOtherThread ([&] { rig.set ("f_type02", passType); });
        rig.settle();
        EXPECT_EQ (rig.get ("dynamic_on02"), 0.0f) << passType;
        EXPECT_EQ (rig.host.count ("value dynamic_on02"), 1) << "the host hears the switch-off";
        EXPECT_EQ (rig.host.count ("begin dynamic_on02"), 0) << "it follows the type change, no gesture of its own";

        rig.host.events.clear();
        rig.set ("f_type02", 1.0f);
        rig.set ("f_type02", passType);
        rig.settle();
        EXPECT_EQ (rig.host.count ("value dynamic_on02"), 0);

        // Shelves and peaks keep their dynamics.
        rig.set ("dynamic_on02", 1.0f);
        for (const float gainType : {0.0f, 1.0f, 2.0f})
            rig.set ("f_type02", gainType);
        rig.settle();
        EXPECT_EQ (rig.get ("dynamic_on02"), 1.0f);
    }
}

// A restore or a preset load brings every band back exactly as stored: no reset follows a band whose "active"
// drops, no activation one whose bypass goes off, no dynamics switch-off a pass filter with dynamics, the host hears
// no gesture, and what was still pending from before the load is dropped.
TEST (ResetAttach, LoadsTriggerNothingAndDropWhatWasPending)
{
    // The stored band 2: removed, yet bypass off, a dynamic low pass with its own threshold.
    juce::MemoryBlock stored;
    {
        BandRig source;
        useBandTwo (source);
        source.set ("f_type02", 3.0f);
        source.set ("dynamic_on02", 1.0f);
        source.p.resetAttach.dropPending();
        source.p.parametersNA.getParameter ("active02")->setValueNotifyingHost (0.0f);
        source.p.resetAttach.dropPending();
        ASSERT_EQ (source.get ("bypass02"), 0.0f);
        ASSERT_EQ (source.get ("dynamic_on02"), 1.0f);
        source.p.getStateInformation (stored);
    }

    BandRig rig;
    useBandTwo (rig); // "active" 1 here, so the restore drops it to 0
    onOtherThread ([&] { rig.set ("bypass02", 1.0f); rig.set ("bypass02", 0.0f); }); // an activation pending
    rig.host.events.clear();

    onOtherThread ([&] { rig.p.setStateInformation (stored.getData(), (int) stored.getSize()); });
    rig.settle();
    EXPECT_EQ (rig.host.gestureCount(), 0);
    EXPECT_EQ (rig.get ("active02"), 0.0f);
    EXPECT_EQ (rig.get ("bypass02"), 0.0f);
    EXPECT_EQ (rig.get ("f_type02"), 3.0f);
    EXPECT_EQ (rig.get ("dynamic_on02"), 1.0f);
    EXPECT_EQ (rig.get ("threshold02"), -30.0f);
    EXPECT_FALSE (rig.p.controller.isActive[2].load()) << "the engine keeps the stored activity too";

    // The factory "Default" has band 2 out of use and bypassed: loading it over a band in use resets nothing.
    useBandTwo (rig);
    rig.set ("dynamic_on02", 1.0f);
    rig.settle();
    rig.host.events.clear();
    ASSERT_TRUE (rig.p.presetManager.loadMainPreset ("Default").wasOk());
    rig.settle();
    EXPECT_EQ (rig.host.gestureCount(), 0);
    EXPECT_EQ (rig.get ("active02"), 0.0f);
    EXPECT_EQ (rig.get ("bypass02"), 1.0f);
}
