// Cost of one band filter per channel-sample: serial, state-variable and parallel structures, orders 2, 8 and 16,
// stereo, double, in 1 ms sub-blocks at 48 kHz (block 48) and in host-sized blocks (512). "per_ch_sample" is the figure
// to compare.

#include "dsp/filter/IIR.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
using Filter = kwdsp::filter::IIR<double, kwdsp::filter::kMaxSections>;
constexpr int kMaxBlock = 512;
constexpr double kFs = 48000.0;

juce::AudioBuffer<double> makeNoise (int kBlock)
{
    juce::AudioBuffer<double> b (2, kBlock);
    std::mt19937 gen (1);
    std::uniform_real_distribution<double> dist (-0.5, 0.5);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < kBlock; ++i)
            b.setSample (ch, i, dist (gen));
    return b;
}

void settle (Filter& f, int kBlock)
{
    juce::AudioBuffer<double> b (2, kBlock);
    do
    {
        b.clear();
        f.processPre (b);
        f.process<false> (f.getIsParallel() ? f.getParallelBuffer() : b);
    } while (f.isRamping());
}

void setCounters (benchmark::State& state, int kBlock)
{
    const auto channelSamples = static_cast<double> (state.iterations()) * kBlock * 2.0;
    // Seconds per channel-sample, printed with an SI prefix ("2.1n" is 2.1 ns).
    state.counters["per_ch_sample"] =
        benchmark::Counter (channelSamples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Fixed coefficients: the common case between parameter changes.
void BM_Band (benchmark::State& state)
{
    const auto structure = static_cast<kwdsp::filter::FilterStructure> (state.range (0));
    const auto order = static_cast<size_t> (state.range (1));
    const auto kBlock = static_cast<int> (state.range (2));
    Filter f;
    f.prepare ({kFs, kMaxBlock, 2});
    f.setFilterStructure (structure);
    f.setFilterType (kwdsp::filter::FilterType::peak);
    f.setOrder (order);
    f.setFreq (1000.0);
    f.setGain (6.0);
    f.setQ (1.0);
    settle (f, kBlock);

    const auto noise = makeNoise (kBlock);
    juce::AudioBuffer<double> b (2, kBlock);
    for (auto _ : state)
    {
        b.makeCopyOf (noise, true);
        f.processPre (b);
        auto& target = f.getIsParallel() ? f.getParallelBuffer() : b;
        f.process<false> (target);
        benchmark::DoNotOptimize (target.getReadPointer (0));
        benchmark::ClobberMemory();
    }
    setCounters (state, kBlock);
}

// A gain moving every sub-block (a dynamic band in high-quality mode): the sections are redesigned per sample.
void BM_BandGainRamp (benchmark::State& state)
{
    const auto structure = static_cast<kwdsp::filter::FilterStructure> (state.range (0));
    const auto order = static_cast<size_t> (state.range (1));
    const auto kBlock = static_cast<int> (state.range (2));
    Filter f;
    f.prepare ({kFs, kMaxBlock, 2});
    f.setFilterStructure (structure);
    f.setOrder (order);
    f.setGain (6.0);
    settle (f, kBlock);

    const auto noise = makeNoise (kBlock);
    juce::AudioBuffer<double> b (2, kBlock);
    double g = 6.0;
    for (auto _ : state)
    {
        b.makeCopyOf (noise, true);
        f.processPre (b);
        g = g > 0.0 ? -6.0 : 6.0;
        f.setTargetGain (g);
        auto& target = f.getIsParallel() ? f.getParallelBuffer() : b;
        f.process<false> (target);
        benchmark::DoNotOptimize (target.getReadPointer (0));
    }
    setCounters (state, kBlock);
}
} // namespace

BENCHMARK (BM_Band)->ArgNames ({"structure", "order", "block"})->ArgsProduct ({{0, 1, 2}, {2, 8, 16}, {48, 512}});
BENCHMARK (BM_BandGainRamp)->ArgNames ({"structure", "order", "block"})->ArgsProduct ({{0, 1, 2}, {2, 8, 16}, {48}});
