// The audio callback must not allocate once prepared. This test binary counts every heap allocation the
// calling thread makes while a counter is armed, by standing in for the C allocator (glibc lets a program
// interpose malloc and reach its own through the __libc_ names). The sanitizer build brings its own allocator,
// so there the test is skipped.

#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "TestSupport.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVANE_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVANE_COUNT_ALLOCATIONS 0
#endif
#endif
#if !defined(ORVANE_COUNT_ALLOCATIONS) && defined(__GLIBC__)
#define ORVANE_COUNT_ALLOCATIONS 1
#endif
#ifndef ORVANE_COUNT_ALLOCATIONS
#define ORVANE_COUNT_ALLOCATIONS 0
#endif

#if ORVANE_COUNT_ALLOCATIONS
namespace
{
// Plain thread-local data needs no allocation of its own, so it is safe to touch inside malloc.
thread_local bool counting = false;
thread_local long allocations = 0;

void note()
{
    if (counting)
        ++allocations;
}
} // namespace

extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);

void* malloc (size_t size)
{
    note();
    return __libc_malloc (size);
}
void* calloc (size_t count, size_t size)
{
    note();
    return __libc_calloc (count, size);
}
void* realloc (void* pointer, size_t size)
{
    note();
    return __libc_realloc (pointer, size);
}
void* memalign (size_t alignment, size_t size)
{
    note();
    return __libc_memalign (alignment, size);
}
void* aligned_alloc (size_t alignment, size_t size)
{
    note();
    return __libc_memalign (alignment, size);
}
int posix_memalign (void** result, size_t alignment, size_t size)
{
    note();
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    *result = __libc_memalign (alignment, size);
    return *result == nullptr && size != 0 ? 12 : 0; // ENOMEM
}
}
#endif

namespace
{
using orvane_test::runMessages;
using orvane_test::setPlain;

/** Counts the allocations of this thread while alive. */
struct AllocationCounter
{
#if ORVANE_COUNT_ALLOCATIONS
    AllocationCounter()
    {
        allocations = 0;
        counting = true;
    }
    ~AllocationCounter() { counting = false; }
    long count() const { return allocations; }
#else
    long count() const { return 0; }
#endif
};

} // namespace

// Every block after prepare, while the message thread changes what a user or host would change between blocks
// (band types and orders, stereo modes, dynamics, structure, quality, latency modes, solo, mix), processes without
// a single allocation. Precision, block lengths below the prepared one and a longer one are all covered.
TEST (AudioThread, ProcessingAllocatesNothingAfterPrepare)
{
#if !ORVANE_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are only counted with the C library's own allocator";
#endif
    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;
    {
        AllocationCounter counter;
        auto probe = std::make_unique<std::vector<int>> (10);
        ASSERT_GE (counter.count(), 2) << "the counter must see this thread's allocations";
    }

    PluginProcessor p;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (p.setBusesLayout (layout));
    for (int b = 0; b < 8; ++b)
    {
        const juce::String s = "0" + juce::String (b);
        setPlain (p.parametersNA, "active" + s, 1.0f);
        setPlain (p.parameters, "bypass" + s, 0.0f);
        setPlain (p.parameters, "dynamic_on" + s, 1.0f);
        setPlain (p.parameters, "freq" + s, 60.0f * std::pow (2.0f, (float) b));
        setPlain (p.parameters, "gain" + s, 6.0f);
        setPlain (p.parameters, "threshold" + s, -40.0f);
    }
    p.setRateAndBufferSizeDetails (kRate, kBlock);
    p.prepareToPlay (kRate, kBlock);
    p.controller.isEditorOn.store (true); // the analyzers' rings are fed too
    runMessages (50);

    juce::AudioBuffer<float> floats (4, kBlock);
    juce::AudioBuffer<double> doubles (4, kBlock);
    juce::MidiBuffer midi;
    long phase = 0;
    const auto fill = [&phase] (auto& buffer, int n)
    {
        for (int i = 0; i < n; ++i, ++phase)
        {
            const auto x = 0.4 * std::sin (0.011 * (double) phase) + 0.3 * std::sin (0.29 * (double) phase);
            for (int ch = 0; ch < 4; ++ch)
                buffer.setSample (ch, i, static_cast<std::remove_reference_t<decltype (buffer.getSample (0, 0))>> (x));
        }
    };

    struct Change
    {
        const char* id;
        float value;
        bool na = false;
    };
    const Change changes[] = {
        { "f_type00", 1.0f }, { "slope00", 4.0f },   { "lr_type01", 3.0f },    { "lr_type02", 1.0f },
        { "dr_type03", 1.0f }, { "dyn_hq", 0.0f },   { "filter_structure", 1.0f }, { "filter_structure", 2.0f },
        { "zero_latency", 1.0f }, { "zero_latency", 0.0f }, { "dyn_lookahead", 5.0f }, { "solo04", 1.0f },
        { "side_solo05", 1.0f }, { "solo04", 0.0f }, { "globalMix", 50.0f }, { "phase_flip", 1.0f },
        { "freq06", 9000.0f }, { "Q07", 4.0f },     { "effect_on", 0.0f },    { "effect_on", 1.0f },
        { "active03", 0.0f, true }, { "side_chain", 1.0f }, { "flux01", 0.8f }, { "autoAttack02", 1.0f },
    };

    for (const auto& change : changes)
    {
        setPlain (change.na ? p.parametersNA : p.parameters, change.id, change.value);
        runMessages (5); // asynchronous follow-ups (latency report, gestures) run on the message thread
        for (const int n : { kBlock, 17, 1, kBlock })
        {
            fill (floats, n);
            fill (doubles, n);
            juce::AudioBuffer<float> floatView (floats.getArrayOfWritePointers(), 4, n);
            juce::AudioBuffer<double> doubleView (doubles.getArrayOfWritePointers(), 4, n);
            AllocationCounter counter;
            p.processBlock (floatView, midi);
            p.processBlock (doubleView, midi);
            ASSERT_EQ (counter.count(), 0) << "after " << change.id << " = " << change.value << ", block of " << n;
        }
    }

    // A host block longer than the prepared size is still processed without allocating.
    juce::AudioBuffer<float> longBlock (4, 4 * kBlock);
    fill (longBlock, 4 * kBlock);
    AllocationCounter counter;
    p.processBlock (longBlock, midi);
    EXPECT_EQ (counter.count(), 0);
}
