// The audio thread, and every parameter listener a host calls from it, makes no system call, takes no lock and
// allocates nothing once prepared: nothing can make it wait on another thread. Host automation arrives the way
// JUCE's VST3 and LV2 wrappers deliver it, on the audio thread just before the block, while the message thread
// runs its timers at the same time.

#include <gtest/gtest.h>

#include "AudioThreadProbe.h"
#include "AudioThreadScenario.h"
#include "state/DummyProcessor.h"

#include <atomic>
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
} // namespace

TEST (AudioThread, NoSystemCallLockOrAllocationUnderHostAutomation)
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
    AudioThreadScenario scenario;
    AudioThreadScenario::prepare (p, true);

    // The user's changes, then a hundred automated frequency steps of a band whose side-chain follows it.
    auto changes = AudioThreadScenario::userChanges();
    for (int step = 0; step < 100; ++step)
        changes.push_back ({ "freq00", 100.0f + 40.0f * (float) step });
    for (const auto* id : { "autoAttack02", "autoRelease03" })
        changes.push_back ({ id, 0.0f }); // automatic times switched off: the manual ones come back
    changes.push_back ({ "dyn_lookahead", 12.0f });

    std::vector<Finding> findings;
    std::atomic<bool> done { false };
    std::thread audio ([&] {
        constexpr int kBlock = AudioThreadScenario::kBlock;
        juce::AudioBuffer<float> floats (4, kBlock);
        juce::AudioBuffer<double> doubles (4, kBlock);
        juce::MidiBuffer midi;
        struct Counts
        {
            long systemCalls = 0, locks = 0, allocations = 0;
            std::string lastCall;
        };
        // Read once the probe is gone: building the message would count as an allocation of its own.
        const auto take = [] (const AudioThreadProbe& probe) {
            return Counts { probe.systemCalls(), probe.locks(), probe.allocations(), {} };
        };
        const auto note = [&findings] (const char* what, const char* id, const Counts& counts, long allowedLocks) {
            if (counts.systemCalls != 0 || counts.locks > allowedLocks || counts.allocations != 0)
                findings.push_back ({ std::string (what) + id, counts.systemCalls, counts.locks, counts.allocations,
                                      counts.lastCall });
        };

        for (const auto& change : changes)
        {
            auto& parameter = AudioThreadScenario::parameterOf (p, change);
            const auto normalised = parameter.convertTo0to1 (change.value);
            Counts delivery;
            {
                AudioThreadProbe probe;
                parameter.setValueNotifyingHost (normalised);
                delivery = take (probe);
                if (delivery.systemCalls != 0)
                    delivery.lastCall = probe.lastSystemCall();
            }
            note ("delivering ", change.id, delivery, frameworkLocks);
            for (const int n : { kBlock, 17, 1, kBlock })
            {
                scenario.fill (floats, n);
                scenario.fill (doubles, n);
                juce::AudioBuffer<float> floatView (floats.getArrayOfWritePointers(), 4, n);
                juce::AudioBuffer<double> doubleView (doubles.getArrayOfWritePointers(), 4, n);
                Counts block;
                {
                    AudioThreadProbe probe;
                    p.processBlock (floatView, midi);
                    p.processBlock (doubleView, midi);
                    block = take (probe);
                    if (block.systemCalls != 0)
                        block.lastCall = probe.lastSystemCall();
                }
                note ("a block after ", change.id, block, 0);
            }
        }
        done = true;
    });

    // Meanwhile the message thread hands over what the audio thread and the listeners published.
    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
    audio.join();

    for (const auto& f : findings)
        ADD_FAILURE() << f.what << ": " << f.systemCalls << " system calls (last " << f.lastCall << "), " << f.locks
                      << " locks, " << f.allocations << " allocations";
}
