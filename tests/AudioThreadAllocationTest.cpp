// The audio callback must not allocate once prepared. The probe counts every heap allocation the calling thread
// makes (see AudioThreadProbe.h); the sanitizer builds bring their own allocator, so there the test is skipped.

#include <gtest/gtest.h>

#include "AudioThreadProbe.h"
#include "AudioThreadScenario.h"

#include <memory>
#include <vector>

using orvane_test::AudioThreadProbe;
using orvane_test::AudioThreadScenario;
using orvane_test::runMessages;
using orvane_test::setPlain;

// Every block after prepare, while the message thread changes what a user or host would change between blocks
// (band types and orders, stereo modes, dynamics, structure, quality, latency modes, solo, mix), processes without
// a single allocation. Precision, block lengths below the prepared one and a longer one are all covered.
TEST (AudioThread, ProcessingAllocatesNothingAfterPrepare)
{
    if (! AudioThreadProbe::isAvailable())
        GTEST_SKIP() << "allocations are only counted with the C library's own allocator";
    constexpr int kBlock = AudioThreadScenario::kBlock;
    {
        AudioThreadProbe counter;
        auto probe = std::make_unique<std::vector<int>> (10);
        ASSERT_GE (counter.allocations(), 2) << "the probe must see this thread's allocations";
    }

    PluginProcessor p;
    AudioThreadScenario scenario;
    AudioThreadScenario::prepare (p, false);

    juce::AudioBuffer<float> floats (4, kBlock);
    juce::AudioBuffer<double> doubles (4, kBlock);
    juce::MidiBuffer midi;

    for (const auto& change : AudioThreadScenario::userChanges())
    {
        setPlain (change.na ? p.parametersNA : p.parameters, change.id, change.value);
        runMessages (5); // the message thread's hand-overs (latency report, gestures) run in between
        for (const int n : { kBlock, 17, 1, kBlock })
        {
            scenario.fill (floats, n);
            scenario.fill (doubles, n);
            juce::AudioBuffer<float> floatView (floats.getArrayOfWritePointers(), 4, n);
            juce::AudioBuffer<double> doubleView (doubles.getArrayOfWritePointers(), 4, n);
            AudioThreadProbe counter;
            p.processBlock (floatView, midi);
            p.processBlock (doubleView, midi);
            ASSERT_EQ (counter.allocations(), 0) << "after " << change.id << " = " << change.value << ", block of " << n;
        }
    }

    // Host blocks longer than the prepared size, and longer than the work buffer's reserve, are still processed
    // without allocating, in either precision and bypassed.
    for (const int n : { 4 * kBlock, 3 * 8192 + 5 })
    {
        juce::AudioBuffer<float> longFloats (4, n);
        juce::AudioBuffer<double> longDoubles (4, n);
        scenario.fill (longFloats, n);
        scenario.fill (longDoubles, n);
        AudioThreadProbe counter;
        p.processBlock (longFloats, midi);
        p.processBlock (longDoubles, midi);
        p.processBlockBypassed (longFloats, midi);
        EXPECT_EQ (counter.allocations(), 0) << "a block of " << n;
    }
}
