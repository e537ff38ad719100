// Whole-plugin cost through PluginProcessor (stereo with side-chain, 48 kHz, block 512, eight active dynamic
// bands acting on the signal), next to the bare controller fed the same way, and the parameter road's cost:
// a block with and without a parameter change. Counter rtf: seconds of audio per second of CPU.

#include <benchmark/benchmark.h>

#include <cmath>

#include "DynamicBandsSetup.h"
#include "PluginProcessor.h"

namespace
{
// One block is 512 / 48000 s, about 10.67 ms of audio.
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

using orvane_bench::setPlain;

struct Plugin
{
    // Declared first so that JUCE's message manager exists before the processor is built and
    // outlives it.
    juce::ScopedJuceInitialiser_GUI juceInit;
    PluginProcessor processor;
    juce::AudioBuffer<float> block { 4, kBlockSize };
    juce::AudioBuffer<double> work { 4, kBlockSize };
    juce::MidiBuffer midi;

    Plugin() { orvane_bench::setUpEightDynamicBands (processor, kSampleRate, kBlockSize); }

    // Both buffers get the same signal: about 99 Hz (199 Hz on odd channels) plus 2.4 kHz, peaking
    // no higher than 0.5.
    void fill (int blockIndex)
    {
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < kBlockSize; ++i)
            {
                // n runs on across blocks, so the sines join smoothly except where the callers
                // wrap from block 63 to 0.
                const auto n = (double) (blockIndex * kBlockSize + i);
                const auto x = 0.3 * std::sin (0.013 * n * (1 + ch % 2)) + 0.2 * std::sin (0.31 * n);
                block.setSample (ch, i, (float) x);
                work.setSample (ch, i, x);
            }
    }
};

void report (benchmark::State& state)
{
    // For 1000 iterations this is 10.67 s of audio; 0.1 s of CPU then gives an rtf of about 107.
    state.counters["rtf"] = benchmark::Counter ((double) kBlockSize / kSampleRate * (double) state.iterations(),
                                                benchmark::Counter::kIsRate);
}

void BM_WholePlugin (benchmark::State& state)
{
    Plugin plugin;
    int k = 0;
    for (auto _ : state)
    {
        // processBlock works in place, so each pass needs fresh input, filled while the clock is
        // stopped.
        state.PauseTiming();
        plugin.fill (k++ % 64);
        state.ResumeTiming();
        plugin.processor.processBlock (plugin.block, plugin.midi);
        benchmark::DoNotOptimize (plugin.block.getReadPointer (0));
    }
    report (state);
}

void BM_BareController (benchmark::State& state)
{
    Plugin plugin;
    int k = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        plugin.fill (k++ % 64);
        state.ResumeTiming();
        // The controller takes the double buffer directly, without the conversion copies
        // processBlock makes for float.
        plugin.processor.controller.process (plugin.work);
        benchmark::DoNotOptimize (plugin.work.getReadPointer (0));
    }
    report (state);
}

void BM_BlockWithParameterChange (benchmark::State& state)
{
    Plugin plugin;
    int k = 0;
    const bool change = state.range (0) != 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        plugin.fill (k % 64);
        state.ResumeTiming();
        // The write is timed together with the block. Alternating -40 and -39 makes each value
        // differ from the one written before.
        if (change)
            setPlain (plugin.processor.parameters, "threshold03", (k % 2 == 0) ? -40.0f : -39.0f);
        ++k;
        plugin.processor.processBlock (plugin.block, plugin.midi);
        benchmark::DoNotOptimize (plugin.block.getReadPointer (0));
    }
    report (state);
}
} // namespace

BENCHMARK (BM_WholePlugin)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BareController)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_BlockWithParameterChange)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);
