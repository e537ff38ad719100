// The audio thread, and every parameter listener a host calls from it, makes no system call, takes no lock and
// allocates nothing once prepared: nothing can make it wait on another thread. Host automation arrives the way
// JUCE's VST3 and LV2 wrappers deliver it, on the audio thread just before the block, while the message thread
// runs its timers at the same time.

#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include "AudioThreadProbe.h"
#include "AudioThreadScenario.h"
#include "state/DummyProcessor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using orvane_test::AudioThreadProbe;
using orvane_test::AudioThreadScenario;

namespace
{
/** The locks JUCE itself takes to deliver one host change to a parameter tree's listener (its listener lists are
    guarded); what our listeners add on top must be nothing. */
long frameworkLocksPerHostChange()
{
    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree (
        processor, nullptr, "T",
        { std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "x", 1 }, "x",
                                                       juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f) });
    struct Quiet final : juce::AudioProcessorValueTreeState::Listener
    {
        void parameterChanged (const juce::String&, float) override {}
    } listener;
    tree.addParameterListener ("x", &listener);
    long locks = 0;
    {
        AudioThreadProbe probe;
        tree.getParameter ("x")->setValueNotifyingHost (0.5f);
        locks = probe.locks();
    }
    tree.removeParameterListener ("x", &listener);
    return locks;
}

struct Finding
{
    std::string what;
    long systemCalls, locks, allocations;
    std::string lastCall;
};

/** Plays a host session on an audio thread while this (the message) thread runs its loop: the user's changes, a
    hundred automated frequency steps of a band whose side-chain follows it, automatic times switched off and a new
    look-ahead, each delivered on the audio thread just before four blocks in both precisions. Every delivery and
    every pair of blocks runs as step (what, id, allowedLocks, action). */
template <typename Step>
void playHostSession (PluginProcessor& p, long frameworkLocks, Step&& step)
{
    AudioThreadScenario scenario;
    AudioThreadScenario::prepare (p, true);

    auto changes = AudioThreadScenario::userChanges();
    for (int s = 0; s < 100; ++s)
        changes.push_back ({ "freq00", 100.0f + 40.0f * (float) s });
    for (const auto* id : { "autoAttack02", "autoRelease03" })
        changes.push_back ({ id, 0.0f });
    changes.push_back ({ "dyn_lookahead", 12.0f });

    std::atomic<bool> done { false };
    std::thread audio ([&] {
        constexpr int kBlock = AudioThreadScenario::kBlock;
        juce::AudioBuffer<float> floats (4, kBlock);
        juce::AudioBuffer<double> doubles (4, kBlock);
        juce::MidiBuffer midi;
        for (const auto& change : changes)
        {
            auto& parameter = AudioThreadScenario::parameterOf (p, change);
            const auto normalised = parameter.convertTo0to1 (change.value);
            step ("delivering ", change.id, frameworkLocks, [&] { parameter.setValueNotifyingHost (normalised); });
            for (const int n : { kBlock, 17, 1, kBlock })
            {
                scenario.fill (floats, n);
                scenario.fill (doubles, n);
                juce::AudioBuffer<float> floatView (floats.getArrayOfWritePointers(), 4, n);
                juce::AudioBuffer<double> doubleView (doubles.getArrayOfWritePointers(), 4, n);
                step ("a block after ", change.id, 0L, [&] {
                    p.processBlock (floatView, midi);
                    p.processBlock (doubleView, midi);
                });
            }
        }
        done = true;
    });

    // Meanwhile the message thread hands over what the audio thread and the listeners published.
    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    audio.join();
}
} // namespace

ORVANE_THREADED_TEST (AudioThread, NoSystemCallLockOrAllocationUnderHostAutomation)
{
    if (! AudioThreadProbe::isAvailable())
        GTEST_SKIP() << "system calls are only counted with the C library's own functions";
    {
        AudioThreadProbe probe;
        juce::MessageManager::callAsync ([] {}); // posts: a lock and a write to the message pipe
        ASSERT_GT (probe.systemCalls() + probe.locks(), 0) << "the probe must see this thread's calls";
    }
    const auto frameworkLocks = frameworkLocksPerHostChange();
    ASSERT_GT (frameworkLocks, 0);

    PluginProcessor p;
    std::vector<Finding> findings;
    playHostSession (p, frameworkLocks, [&findings] (const char* what, const char* id, long allowedLocks, auto&& action) {
        long systemCalls = 0, locks = 0, allocations = 0;
        std::string lastCall;
        {
            AudioThreadProbe probe;
            action();
            // Read before the probe goes; a message is only built afterwards, as it allocates.
            systemCalls = probe.systemCalls();
            locks = probe.locks();
            allocations = probe.allocations();
            if (systemCalls != 0)
                lastCall = probe.lastSystemCall();
        }
        if (systemCalls != 0 || locks > allowedLocks || allocations != 0)
            findings.push_back ({ std::string (what) + id, systemCalls, locks, allocations, lastCall });
    });

    for (const auto& f : findings)
        ADD_FAILURE() << f.what << ": " << f.systemCalls << " system calls (last " << f.lastCall << "), " << f.locks
                      << " locks, " << f.allocations << " allocations";
}

// The same session where no probe counts (the sanitizer builds): the audio thread and the message thread share
// the parameters, the engine's atomics and the announcements; the thread sanitizer build checks this for races.
// Afterwards the tree has heard every value the engine set itself, and the output stayed finite.
ORVANE_THREADED_TEST (AudioThread, HostAutomationBesideTheMessageThread)
{
    PluginProcessor p;
    playHostSession (p, 0, [] (const char*, const char*, long, auto&& action) { action(); });
    const auto ids = { "knee_width01", "ratio01", "side_freq00", "side_Q00", "solo04" };
    const auto heard = [&p] (const char* id)
    {
        auto* parameter = p.parameters.getParameter (id);
        return p.parameters.getRawParameterValue (id)->load() == parameter->convertFrom0to1 (parameter->getValue());
    };
    // The message thread announces them; a loaded machine may run it late.
    orvane_test::runMessagesUntil ([&] { return std::all_of (ids.begin(), ids.end(), heard); }, 20000);
    for (const auto* id : ids)
    {
        auto* parameter = p.parameters.getParameter (id);
        EXPECT_EQ (p.parameters.getRawParameterValue (id)->load(), parameter->convertFrom0to1 (parameter->getValue())) << id;
    }
    juce::AudioBuffer<double> block (4, 512);
    block.clear();
    juce::MidiBuffer midi;
    p.processBlock (block, midi);
    bool finite = true;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            finite = finite && std::isfinite (block.getSample (ch, i));
    EXPECT_TRUE (finite);
}
