// The state lock orders what happens to one processor's whole state across threads: a host's restore on a thread of
// its own is never entered by the band rules' catch-up on the message thread, nor half copied by a state copy taken
// on a third thread. Each test holds the restore open at a point of its own choosing and lets the other thread run
// into it; the restore goes on once that thread is done or waits for the lock (the kernel shows which).
#include <gtest/gtest.h>

#include "PlainParameterValues.h"
#include "PluginProcessor.h"
#include "TestSupport.h"
#include "ThreadWaits.h"
#include "ThreadedTest.h"
#include "state/DeferredUpdate.h"
#include "state/TreeValues.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>

using namespace orvane_test;

namespace
{
/** Runs `whileHeld` once, on the thread that runs a load, when the load writes the parameter: the load waits until
    it returns. */
struct HoldLoadAt final : juce::AudioProcessorParameter::Listener
{
    HoldLoadAt (juce::RangedAudioParameter& p, const kwstate::StateAccess& stateAccess, std::function<void()> fn)
        : parameter (p), access (stateAccess), whileHeld (std::move (fn))
    {
        parameter.addListener (this);
    }
    ~HoldLoadAt() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override
    {
        if (held.load() || !access.isThisThreadLoading())
            return;
        held = true;
        whileHeld();
    }
    void parameterGestureChanged (int, bool) override {}

    juce::RangedAudioParameter& parameter;
    const kwstate::StateAccess& access;
    std::function<void()> whileHeld;
    std::atomic<bool> held{false};
};

/** Makes a load write p where the tree it replaces would not: p holds another value than its tree last heard (as
    after a value the engine set itself), which the load's check of every stored value puts back once the tree is
    replaced, before it replaces the next tree. There, no tree's own lock is held, so the message thread's tree timers
    never wait for the hold. */
void holdValueTheTreeHasNotHeard (juce::RangedAudioParameter& p, float plainValue)
{
    p.setValue (p.convertTo0to1 (plainValue));
}

juce::MemoryBlock stateOf (PluginProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

/** What a state block restores: every parameter's value and the current preset's path. */
struct Restored
{
    std::map<std::string, float> values;
    juce::String presetPath;
    bool operator== (const Restored& other) const { return values == other.values && presetPath == other.presetPath; }
};

Restored restoredFrom (const juce::MemoryBlock& block)
{
    PluginProcessor fresh;
    fresh.setStateInformation (block.getData(), (int)block.getSize());
    auto values = plainParameterValues (fresh);
    values.merge (plainParameterValues (fresh.dummyProcessor));
    return {values, fresh.presetManager.getCurrentPreset().path};
}

/** The ids whose values differ between two states, for a failure's message. */
std::string differences (const Restored& a, const Restored& b)
{
    std::string text = a.presetPath == b.presetPath ? "" : "the preset path, ";
    for (const auto& [id, value] : a.values)
        if (b.values.count (id) == 0 || b.values.at (id) != value)
            text += id + ", ";
    return text;
}
} // namespace

// Host automation switches band 2 on; the rule puts the band in use at once and leaves telling the host to the
// message thread. Before the message thread comes round, the host restores a state on a thread of its own, which takes
// the band out of use again. The message thread comes round while the restore is half done, before it has reached
// band 2's "active": it waits for the restore to end, and then has nothing to tell, as the restore wrote over the
// rule. Had it told inside the restore, the host would have heard an edit of the band's "active" in the middle of its
// own restore, as a gesture of the user's, for a value the restore then took back.
ORVANE_THREADED_TEST (StateLock, TheRulesAreToldOnTheMessageThreadOnlyAfterARestoreOnAnotherThread)
{
    if (!canSeeLockWaits())
        GTEST_SKIP() << "the kernel does not show which lock a thread waits for";
    const auto messageThread = kernelThreadId();

    // Stored: a new instance's state, band 2 out of use and bypassed.
    juce::MemoryBlock stored;
    {
        PluginProcessor source;
        stored = stateOf (source);
        ASSERT_EQ (source.parametersNA.getRawParameterValue ("active02")->load(), 0.0f);
        ASSERT_EQ (source.parameters.getRawParameterValue ("bypass02")->load(), 1.0f);
    }
    const auto storedValues = restoredFrom (stored).values;

    PluginProcessor p;
    auto& access = p.presetManager.access;
    auto* outputGain = p.parameters.getParameter ("output_gain");
    auto* bypass = p.parameters.getParameter ("bypass02");
    auto* active = p.parametersNA.getParameter ("active02");
    ASSERT_NE (outputGain, nullptr);
    ASSERT_NE (bypass, nullptr);
    ASSERT_NE (active, nullptr);
    ASSERT_EQ (storedValues.at ("output_gain"), kwstate::TreeValues::plainValueOf (*outputGain));
    holdValueTheTreeHasNotHeard (*outputGain, -6.0f);
    GestureLog host ({active});

    std::thread ([&] { bypass->setValueNotifyingHost (0.0f); }).join();
    ASSERT_EQ (active->getValue(), 1.0f) << "the rule acted at once";
    ASSERT_TRUE (host.events.empty()) << "and waits for the message thread to tell";

    // Runs in the message thread's poll after the band rules' catch-up (made later, it comes later in every poll):
    // once it has run twice, a whole poll has passed the catch-up.
    kwstate::DeferredUpdate afterCatchUp ([] {});
    std::atomic<bool> toldInside{false};
    struct ToldWatch final : juce::AudioProcessorParameter::Listener
    {
        std::function<void()> onEnd;
        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int, bool starting) override
        {
            if (!starting)
                onEnd();
        }
    } toldWatch;
    toldWatch.onEnd = [&]
    {
        if (access.isLoading() && juce::MessageManager::existsAndIsCurrentThread())
            toldInside = true;
    };
    active->addListener (&toldWatch);

    // Held once it has set the host parameters, the restore waits for the message thread to come round: it waits for
    // the lock, or it told inside the restore, or (should a catch-up leave a running restore alone) two polls have
    // passed it.
    std::atomic<bool> messageThreadCameRound{false}, restored{false};
    HoldLoadAt hold (*outputGain, access,
                     [&]
                     {
                         int pollsPassed = 0;
                         messageThreadCameRound = waitUntil (
                             [&]
                             {
                                 if (toldInside.load() ||
                                     isWaitingFor (messageThread, access.getLock()).value_or (false))
                                     return true;
                                 if (afterCatchUp.isPending())
                                     return false;
                                 if (pollsPassed == 2)
                                     return true;
                                 ++pollsPassed;
                                 afterCatchUp.request();
                                 return false;
                             });
                     });

    std::thread hostThread (
        [&]
        {
            p.setStateInformation (stored.getData(), (int)stored.getSize());
            restored = true;
        });
    // The message thread comes round only once the restore is held.
    ASSERT_TRUE (waitUntil ([&] { return hold.held.load() || restored.load(); }));
    EXPECT_TRUE (runMessagesUntil ([&] { return restored.load(); }, 30000));
    hostThread.join();
    ASSERT_TRUE (runMessagesPastTimersDueWithin (3 * kwstate::DeferredUpdate::kPollIntervalMs));
    active->removeListener (&toldWatch);

    ASSERT_TRUE (hold.held.load()) << "the restore wrote the output gain back";
    EXPECT_TRUE (messageThreadCameRound.load()) << "the message thread came round during the restore";
    EXPECT_FALSE (toldInside.load()) << "the rule was told inside the restore";
    EXPECT_EQ (host.count ("begin active02"), 0) << "the restore wrote over the rule: nothing to tell";

    auto values = plainParameterValues (p);
    values.merge (plainParameterValues (p.dummyProcessor));
    EXPECT_EQ (values, storedValues);
    EXPECT_FALSE (p.controller.isActive[2].load()) << "the engine plays the band as stored";
    EXPECT_TRUE (p.controller.isBypass[2].load());
}

// A host copies the state on one thread while it restores another on a second thread. The copy, taken while the
// restore has replaced the host parameters and not yet the others, waits for the restore and holds the new state
// whole: its values and its preset path, never some of each.
ORVANE_THREADED_TEST (StateLock, AStateCopiedDuringARestoreOnAnotherThreadIsTheOldOrTheNewOneWhole)
{
    if (!canSeeLockWaits())
        GTEST_SKIP() << "the kernel does not show which lock a thread waits for";

    // New: other values in both trees and a user preset as the current one.
    juce::MemoryBlock newState;
    {
        PluginProcessor source;
        const std::pair<const char*, float> hostValues[] = {
            {"output_gain", -6.0f}, {"freq03", 1234.0f}, {"gain03", 5.0f}};
        const std::pair<const char*, float> naValues[] = {
            {"selected_band_idx", 3.0f}, {"active03", 1.0f}, {"fft_pre_on", 0.0f}};
        for (const auto& [id, value] : hostValues)
            setPlain (source.parameters, id, value);
        for (const auto& [id, value] : naValues)
            setPlain (source.parametersNA, id, value);
        source.presetManager.setCurrentPreset ("/home/someone/Presets/Lead.preset", false);
        newState = stateOf (source);
    }

    PluginProcessor p;
    auto& access = p.presetManager.access;
    auto* outputGain = p.parameters.getParameter ("output_gain");
    ASSERT_NE (outputGain, nullptr);
    setPlain (p.parameters, "output_gain", -6.0f);
    holdValueTheTreeHasNotHeard (*outputGain, 0.0f);
    const auto before = restoredFrom (stateOf (p));

    std::atomic<bool> copyNow{false}, copied{false}, restored{false};
    std::atomic<long> copyingThread{0};
    juce::MemoryBlock duringRestore;
    std::thread copier (
        [&]
        {
            copyingThread = kernelThreadId();
            if (!waitUntil ([&] { return copyNow.load(); }))
                return;
            p.getStateInformation (duringRestore);
            copied = true;
        });

    bool copierCameRound = false;
    HoldLoadAt hold (*outputGain, access,
                     [&]
                     {
                         copyNow = true;
                         copierCameRound = waitUntil (
                             [&] {
                                 return copied.load() ||
                                        isWaitingFor (copyingThread.load(), access.getLock()).value_or (false);
                             });
                     });
    std::thread hostThread (
        [&]
        {
            waitUntil ([&] { return copyingThread.load() != 0; });
            p.setStateInformation (newState.getData(), (int)newState.getSize());
            restored = true;
        });
    EXPECT_TRUE (runMessagesUntil ([&] { return restored.load() && copied.load(); }, 30000));
    hostThread.join();
    copyNow = true;
    copier.join();

    ASSERT_TRUE (hold.held.load()) << "the restore wrote the output gain back";
    EXPECT_TRUE (copierCameRound) << "the copy was asked for while the restore ran";
    const auto after = restoredFrom (stateOf (p));
    ASSERT_NE (before, after);
    ASSERT_EQ (after.presetPath, "/home/someone/Presets/Lead.preset");
    const auto copy = restoredFrom (duringRestore);
    EXPECT_TRUE (copy == before || copy == after) << "differs from the old state in " << differences (copy, before)
                                                  << "from the new one in " << differences (copy, after);
}
