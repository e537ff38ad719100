// The rules that keep a band's parameters consistent, carried out by the processor itself: with no editor, on the
// message thread, as user edits the host hears; never in answer to a preset load or a host state restore. A state
// taken before the message thread has written them already holds them, and no load is ever crossed by them.
#include <gtest/gtest.h>

#include "PlainParameterValues.h"
#include "PluginProcessor.h"
#include "TestSupport.h"
#include "ThreadedTest.h"
#include "state/PresetManager.h"
#include "state/TreeValues.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <tuple>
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
    BandRig() { settle(); }

    void set (const juce::String& id, float plainValue) { setPlain (treeOf (id), id, plainValue); }
    /** The value the parameter holds, as the host, the engine and a saved state read it (the tree hears of a value
        a rule set when the rule's write is told). */
    float get (const juce::String& id) { return kwstate::TreeValues::plainValueOf (*treeOf (id).getParameter (id)); }
    juce::AudioProcessorValueTreeState& treeOf (const juce::String& id)
    {
        return p.parameters.getParameter (id) != nullptr ? p.parameters : p.parametersNA;
    }

    /** Carries out what the rules were asked for, as the message thread does when it comes round. */
    void settle()
    {
        const kwstate::StateAccess::ScopedLock lock (p.presetManager.access.getLock());
        p.bandRules.carryOut();
    }

    /** Every parameter of both trees, by id, in plain values. */
    std::map<std::string, float> values()
    {
        auto all = plainParameterValues (p);
        all.merge (plainParameterValues (p.dummyProcessor));
        return all;
    }

    juce::MemoryBlock state()
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    void restore (const juce::MemoryBlock& block) { p.setStateInformation (block.getData(), (int)block.getSize()); }

    std::vector<juce::RangedAudioParameter*> bandTwo()
    {
        auto list =
            GestureLog::of (p.parameters, {"bypass02", "f_type02", "slope02", "lr_type02", "dynamic_on02",
                                           "threshold02", "knee_width02", "attack02", "release02", "solo02",
                                           "side_solo02", "freq02", "gain02", "Q02", "target_gain02", "side_freq02"});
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

TEST (BandRules, RemovingABandRestoresItsElevenDefaultsInElevenGesturesAndKeepsItsShape)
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

TEST (BandRules, SwitchingBypassOffActivatesTheBandInOneGesture)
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
ORVANE_THREADED_TEST (BandRules, AutomationFromAnotherThreadIsCarriedOutOnTheMessageThread)
{
    BandRig rig;
    rig.host.events.clear();
    onOtherThread ([&] { rig.set ("bypass02", 0.0f); });
    EXPECT_EQ (rig.get ("active02"), 1.0f) << "the rule acts at once";
    EXPECT_EQ (rig.host.offMessageThread, (std::vector<std::string>{"value bypass02"})) << "the host's write only";
    EXPECT_TRUE (rig.p.controller.isActive[2].load()) << "the engine runs the band from the next block on";
    EXPECT_TRUE (runMessagesUntil ([&] { return rig.host.count ("end active02") == 1; }, 20000));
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
// the host without a gesture of its own; the engine stops them at once. A static band only changes its type.
ORVANE_THREADED_TEST (BandRules, DynamicBandTurnedIntoAPassFilterLosesItsDynamicsWithoutAGesture)
{
    for (const float passType : {3.0f, 4.0f})
    {
        BandRig rig;
        rig.set ("dynamic_on02", 1.0f);
        ASSERT_TRUE (rig.p.controller.filters[2].isDynamicON());
        rig.host.events.clear();

        onOtherThread ([&] { rig.set ("f_type02", passType); });
        EXPECT_FALSE (rig.p.controller.filters[2].isDynamicON()) << passType << ": the engine does not wait";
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
        EXPECT_TRUE (rig.p.controller.filters[2].isDynamicON());
    }
}

// A state taken before the message thread has carried the rules out (a host saving for its undo history right
// after a gesture, or an offline tool that runs no message loop) is the state the rules lead to: the same values as
// after they are carried out, and restored into a new processor it sounds as the band did.
ORVANE_THREADED_TEST (BandRules, AStateTakenBeforeTheRulesAreCarriedOutHoldsThem)
{
    const struct
    {
        const char* what;
        std::vector<std::pair<const char*, float>> changes;
    } cases[] = {
        {"bypass switched off", {{"freq02", 1000.0f}, {"gain02", 12.0f}, {"bypass02", 0.0f}}},
        {"band removed", {{"active02", 0.0f}}},
        {"dynamic band turned into a high pass", {{"dynamic_on02", 1.0f}, {"f_type02", 4.0f}}},
        {"removed, then switched on again", {{"active02", 0.0f}, {"bypass02", 1.0f}, {"bypass02", 0.0f}}},
    };

    for (const auto& c : cases)
    {
        BandRig rig;
        useBandTwo (rig);
        rig.set ("bypass02", 1.0f);
        rig.settle();

        onOtherThread (
            [&]
            {
                for (const auto& [id, value] : c.changes)
                    rig.set (id, value);
            });
        const auto early = rig.state();
        const auto engineActive = rig.p.controller.isActive[2].load();
        const auto engineDynamic = rig.p.controller.filters[2].isDynamicON();
        rig.settle();
        const auto settled = rig.values();

        BandRig restored;
        restored.restore (early);
        restored.settle();
        EXPECT_EQ (restored.values(), settled) << c.what;
        EXPECT_EQ (restored.host.gestureCount(), 0) << c.what << ": a restore asks for nothing";
        EXPECT_EQ (restored.p.controller.isActive[2].load(), engineActive) << c.what;
        if (engineActive) // a band out of use plays nothing, whatever its dynamics
        {
            EXPECT_EQ (restored.p.controller.filters[2].isDynamicON(), engineDynamic) << c.what;
        }
    }
}

// A restore or a preset load brings every band back exactly as stored: no reset follows a band whose "active"
// drops, no activation one whose bypass goes off, no dynamics switch-off a pass filter with dynamics, the host hears
// no gesture, and what a rule did just before the load is not told over it.
ORVANE_THREADED_TEST (BandRules, LoadsTriggerNothingAndWinOverWhatWasAskedBefore)
{
    // The stored band 2: removed, yet bypass off, a dynamic low pass with its own threshold.
    juce::MemoryBlock stored;
    {
        BandRig source;
        useBandTwo (source);
        source.set ("f_type02", 3.0f);
        source.set ("dynamic_on02", 1.0f);
        {
            // A load's own write: the band stays as left.
            const kwstate::StateAccess::ScopedLoad load (source.p.presetManager.access);
            source.set ("active02", 0.0f);
        }
        ASSERT_EQ (source.get ("bypass02"), 0.0f);
        ASSERT_EQ (source.get ("dynamic_on02"), 1.0f);
        stored = source.state();
    }

    BandRig rig;
    useBandTwo (rig); // "active" 1 here, so the restore drops it to 0
    onOtherThread (
        [&]
        {
            rig.set ("bypass02", 1.0f);
            rig.set ("bypass02", 0.0f);
        }); // an activation not told yet
    rig.host.events.clear();

    onOtherThread ([&] { rig.restore (stored); });
    rig.settle();
    EXPECT_EQ (rig.host.gestureCount(), 0);
    EXPECT_EQ (rig.get ("active02"), 0.0f);
    EXPECT_EQ (rig.get ("bypass02"), 0.0f);
    EXPECT_EQ (rig.get ("f_type02"), 3.0f);
    EXPECT_EQ (rig.get ("dynamic_on02"), 1.0f);
    EXPECT_EQ (rig.get ("threshold02"), -30.0f);
    EXPECT_FALSE (rig.p.controller.isActive[2].load()) << "the engine keeps the stored activity too";
    EXPECT_TRUE (rig.p.controller.filters[2].isDynamicON());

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

// A host restores on a thread of its own while the plugin's message thread runs its poll and host automation has
// just switched bands on: whatever the timing, nothing the rules were asked for before the restore lands after it,
// so every value ends as stored, and the engine plays what was stored.
ORVANE_THREADED_TEST (BandRules, ARestoreOnAnotherThreadIsNeverCrossedByTheRules)
{
    // Stored: bands 1 to 3 out of use with their bypass off, band 2 a low pass whose dynamics were switched on
    // again after it became one.
    juce::MemoryBlock stored;
    std::map<std::string, float> storedValues;
    {
        BandRig source;
        source.set ("f_type02", 3.0f);
        source.settle();
        source.set ("dynamic_on02", 1.0f);
        for (const auto* id : {"bypass01", "bypass02", "bypass03"})
            source.set (id, 0.0f);
        source.settle();
        {
            // A load's own writes: no reset, the bands stay as left.
            const kwstate::StateAccess::ScopedLoad load (source.p.presetManager.access);
            for (const auto* id : {"active01", "active02", "active03"})
                source.set (id, 0.0f);
        }
        storedValues = source.values();
        stored = source.state();
    }

    BandRig rig;
    for (int round = 0; round < 50; ++round)
    {
        // Bands in use and bypassed, so the automation below asks for activations and the pass type for a
        // switch-off of the dynamics.
        for (const auto* id : {"active01", "active02", "active03", "dynamic_on02"})
            rig.set (id, 1.0f);
        for (const auto* id : {"bypass01", "bypass02", "bypass03"})
            rig.set (id, 1.0f);
        rig.set ("f_type02", 0.0f);
        rig.settle();

        std::atomic<bool> automated{false}, restored{false};
        std::thread audio (
            [&]
            {
                for (const auto* id : {"bypass01", "bypass02", "bypass03"})
                    rig.set (id, 0.0f);
                rig.set ("f_type02", 3.0f);
                automated = true;
            });
        std::thread hostThread (
            [&]
            {
                while (!automated.load())
                    std::this_thread::yield();
                // Staggered over more than a poll's interval, so over the rounds the poll meets the restore at every
                // stage: before it, inside it and after it.
                std::this_thread::sleep_for (std::chrono::milliseconds (round % 20));
                rig.restore (stored);
                restored = true;
            });
        ASSERT_TRUE (runMessagesUntil ([&] { return restored.load(); }, 20000));
        audio.join();
        hostThread.join();
        ASSERT_TRUE (runMessagesPastTimersDueWithin (3 * kwstate::DeferredUpdate::kPollIntervalMs));

        ASSERT_EQ (rig.values(), storedValues) << "round " << round;
        for (const size_t b : {size_t (1), size_t (2), size_t (3)})
            ASSERT_FALSE (rig.p.controller.isActive[b].load()) << "round " << round << ", band " << b;
        ASSERT_TRUE (rig.p.controller.filters[2].isDynamicON()) << "round " << round;
    }
}

// Automation that arrives while a preset loads on the message thread is the host's, not the load's: a band the
// host switches on in the middle of the load sounds when the load has ended, its "active" written then.
ORVANE_THREADED_TEST (BandRules, ABandSwitchedOnByTheHostDuringAPresetLoadSoundsAfterIt)
{
    BandRig rig;

    // The host's automation lands while the load writes the NA tree: after the load has set every host value,
    // before it sets "active02" (the factory "Default" keeps band 2 out of use).
    struct MidLoad final : juce::AudioProcessorParameter::Listener
    {
        explicit MidLoad (BandRig& r) : rig (r) {}
        void parameterValueChanged (int, float) override
        {
            if (fired || !rig.p.presetManager.access.isThisThreadLoading())
                return;
            fired = true;
            onOtherThread (
                [this]
                {
                    loadingSeenThere = rig.p.presetManager.access.isThisThreadLoading();
                    rig.set ("bypass02", 0.0f);
                });
        }
        void parameterGestureChanged (int, bool) override {}
        BandRig& rig;
        bool fired = false, loadingSeenThere = true;
    } midLoad (rig);
    auto* selected = rig.p.parametersNA.getParameter ("selected_band_idx");
    ASSERT_NE (selected, nullptr);
    rig.set ("selected_band_idx", 5.0f); // the load sets it back, inside the NA tree's replacement
    selected->addListener (&midLoad);

    ASSERT_TRUE (rig.p.presetManager.loadMainPreset ("Default").wasOk());
    selected->removeListener (&midLoad);
    ASSERT_TRUE (midLoad.fired) << "the automation came inside the load";
    EXPECT_FALSE (midLoad.loadingSeenThere) << "the host's thread does not count as loading";

    EXPECT_EQ (rig.get ("bypass02"), 0.0f);
    EXPECT_EQ (rig.get ("active02"), 1.0f) << "the rule is carried out as the load ends";
    EXPECT_TRUE (rig.p.controller.isActive[2].load());
    EXPECT_FALSE (rig.p.controller.isBypass[2].load());
}

namespace
{
/** Runs an action once, on the loading thread, when a load first writes a parameter: added after the processor's
    own listeners, so JUCE calls it before theirs. Also counts the load's writes of another parameter after that. */
struct WhenTheLoadWrites final
{
    /** Calls back on the loading thread for each write of one parameter. */
    struct Ear final : juce::AudioProcessorParameter::Listener
    {
        Ear (BandRig& rigToUse, const juce::String& id, std::function<void()> onLoadWrite)
            : rig (rigToUse), parameter (*rig.treeOf (id).getParameter (id)), heard (std::move (onLoadWrite))
        {
            parameter.addListener (this);
        }
        ~Ear() override { parameter.removeListener (this); }
        void parameterValueChanged (int, float) override
        {
            if (rig.p.presetManager.access.isThisThreadLoading())
                heard();
        }
        void parameterGestureChanged (int, bool) override {}

        BandRig& rig;
        juce::RangedAudioParameter& parameter;
        std::function<void()> heard;
    };

    WhenTheLoadWrites (BandRig& rig, const juce::String& id, const juce::String& laterId, std::function<void()> action)
        : laterEar (rig, laterId, [this] { laterWrites += fired ? 1 : 0; }), firstEar (rig, id,
                                                                                       [this, action]
                                                                                       {
                                                                                           if (!fired)
                                                                                           {
                                                                                               fired = true;
                                                                                               action();
                                                                                           }
                                                                                       })
    {
    }

    bool fired = false;
    int laterWrites = 0;
    Ear laterEar, firstEar; // the first added last, so it is called first where both are one parameter
};

/** What the engine plays of band 2. */
std::tuple<bool, bool, bool> engineOfBandTwo (BandRig& rig)
{
    auto& c = rig.p.controller;
    return {c.isActive[2].load(), c.isBypass[2].load(), c.filters[2].isDynamicON()};
}
} // namespace

// A host restores on a thread of its own; in its middle, after it has written band 0 and before it writes band 2's
// trigger, another thread asks for a rule (the editor removes the band, automation changes its type or bypass); the
// restore then writes that trigger back as stored. The band ends exactly as stored: the rule has nothing left to act
// on. The engine plays what a fresh restore of the same state plays, and a state taken before the message thread
// has caught up says the same.
ORVANE_THREADED_TEST (BandRules, ARuleAskedDuringARestoreActsOnNothingTheRestoreWroteAfterIt)
{
    const auto inUse = [] (BandRig& r)
    {
        r.set ("bypass02", 0.0f);
        r.set ("dynamic_on02", 1.0f);
        r.set ("threshold02", -30.0f);
        r.settle();
    };
    const struct
    {
        const char* what;
        std::function<void (BandRig&)> band; // band 2 as stored and before the restore
        const char* id;                      // the trigger another thread writes in the restore's middle
        float value;
    } cases[] = {
        {"band removed while the restore brings it back in use", useBandTwo, "active02", 0.0f},
        {"dynamic peak turned into a low pass while the restore brings the peak back", inUse, "f_type02", 3.0f},
        {"band switched on while the restore leaves it out of use", [] (BandRig&) {}, "bypass02", 0.0f},
    };

    for (const auto& c : cases)
    {
        juce::MemoryBlock stored;
        std::map<std::string, float> storedValues;
        {
            BandRig source;
            c.band (source);
            source.set ("attack00", 20.0f); // the restore's first write: band 0's attack goes back to 20 ms
            source.settle();
            storedValues = source.values();
            stored = source.state();
        }

        BandRig rig;
        c.band (rig);
        WhenTheLoadWrites midRestore (rig, "attack00", c.id, [&] { onOtherThread ([&] { rig.set (c.id, c.value); }); });
        onOtherThread ([&] { rig.restore (stored); });
        ASSERT_TRUE (midRestore.fired) << c.what;
        ASSERT_EQ (midRestore.laterWrites, 1) << c.what << ": the restore writes the trigger after the other thread";

        const auto early = rig.state();
        BandRig fresh;
        fresh.restore (early);
        fresh.settle();
        EXPECT_EQ (fresh.values(), storedValues) << c.what << ": a state taken before the message thread caught up";

        rig.settle();
        EXPECT_EQ (rig.values(), storedValues) << c.what;
        EXPECT_EQ (engineOfBandTwo (rig), engineOfBandTwo (fresh)) << c.what;
    }
}

// No load: the host (or the editor) writes a parameter after a rule was asked and before the message thread has
// told anyone of the rule's writes. The later write stands: in the values, in the engine, and in a state taken
// before the message thread caught up. That state also holds what the engine derives from the rule's writes.
ORVANE_THREADED_TEST (BandRules, AWriteAfterARuleWasAskedWinsOverIt)
{
    const auto dynamicPeak = [] (BandRig& r)
    {
        r.set ("bypass02", 0.0f);
        r.set ("f_type02", 0.0f);
        r.set ("dynamic_on02", 1.0f);
        r.settle();
    };
    const auto linkedBand = [] (BandRig& r)
    {
        useBandTwo (r); // a high shelf at 3150 Hz, Q 2.2
        r.set ("single_dyn_link02", 1.0f);
        r.settle();
    };
    const struct
    {
        const char* what;
        std::function<void (BandRig&)> band;
        std::vector<std::pair<const char*, float>> writes; // in this order, on another thread
        std::vector<std::pair<const char*, float>> expected;
    } cases[] = {
        {"dynamics switched on again after a type change to a low pass",
         dynamicPeak,
         {{"f_type02", 3.0f}, {"dynamic_on02", 1.0f}},
         {{"f_type02", 3.0f}, {"dynamic_on02", 1.0f}}},
        {"threshold set after the band was removed",
         useBandTwo,
         {{"active02", 0.0f}, {"threshold02", -12.0f}},
         {{"active02", 0.0f}, {"threshold02", -12.0f}, {"bypass02", 1.0f}, {"f_type02", 0.0f}, {"dynamic_on02", 1.0f}}},
        {"linked side filter of a removed band follows its reset shape",
         linkedBand,
         {{"active02", 0.0f}},
         {{"f_type02", 0.0f}, {"side_freq02", 3150.0f}, {"side_Q02", 2.2f}}},
    };

    for (const auto& c : cases)
    {
        BandRig rig;
        c.band (rig);
        onOtherThread (
            [&]
            {
                for (const auto& [id, value] : c.writes)
                    rig.set (id, value);
            });
        const auto early = rig.state();
        rig.settle();
        const auto settled = rig.values();

        for (const auto& [id, value] : c.expected)
            EXPECT_NEAR (settled.at (id), value, std::max (0.01f, std::abs (value) * 0.005f)) << c.what << ": " << id;

        BandRig fresh;
        fresh.restore (early);
        fresh.settle();
        EXPECT_EQ (fresh.values(), settled) << c.what << ": a state taken before the message thread caught up";
        EXPECT_EQ (engineOfBandTwo (rig), engineOfBandTwo (fresh)) << c.what;
    }
}

// The host's write lands between a load's write of the same parameter and the load's notification of it (the host
// thread's own notification follows). The later value is the host's and is passed on as the host's: the band it
// switched on during the load is in use when the load ends, and the engine plays it.
ORVANE_THREADED_TEST (BandRules, AHostWriteBetweenALoadsWriteAndItsNotificationIsTheHosts)
{
    BandRig rig;
    auto* bypass = rig.p.parameters.getParameter ("bypass02");
    rig.set ("bypass02", 0.0f);
    rig.settle();
    {
        const kwstate::StateAccess::ScopedLoad load (rig.p.presetManager.access);
        rig.set ("active02", 0.0f); // the loaded band: out of use and bypassed
        WhenTheLoadWrites between (rig, "bypass02", "bypass02",
                                   [&] { onOtherThread ([&] { bypass->setValue (0.0f); }); });
        rig.set ("bypass02", 1.0f);
        ASSERT_TRUE (between.fired);
        onOtherThread ([&] { bypass->sendValueChangedMessageToListeners (bypass->getValue()); });
    }
    rig.settle();
    EXPECT_EQ (rig.get ("bypass02"), 0.0f);
    EXPECT_EQ (rig.get ("active02"), 1.0f) << "the host switched the band on";
    EXPECT_TRUE (rig.p.controller.isActive[2].load());
    EXPECT_FALSE (rig.p.controller.isBypass[2].load());
}
