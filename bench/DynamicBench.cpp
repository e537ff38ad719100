#include "dsp/filter/DynamicIIR.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kSub = 48;         // 1 ms sub-blocks
constexpr int kSubsPerRun = 100; // 100 ms of audio per iteration

/** A stereo dynamic peak band kept busy: the side chain swings across the threshold, so the
    follower moves and the main filter is redesigned every sub-block (every sample with HQ). */
void dynamicBand (benchmark::State& state)
{
    const auto order = static_cast<size_t> (state.range (0));
    const auto hq = state.range (1) != 0;

    kwdsp::filter::Empty<double> base, target;
    auto band = std::make_unique<kwdsp::filter::DynamicIIR<double, 16>> (base, target);
    band->getTracker().setMaximumTime (static_cast<double> (40 * 0.001f));
    band->getMainFilter().setOrder (order);
    band->prepare ({kRate, static_cast<juce::uint32> (kSub), 2});
    band->getTracker().setTime (0.005);
    band->setDynamicON (true);
    band->setHQ (hq);
    band->setThreshold (-30.0);
    band->setRatio (8.0);
    band->setAttack (5.0);
    band->setRelease (20.0);

    // 100 ms of a 1 kHz tone in both paths, made once; the side chain toggles every 20 ms
    juce::AudioBuffer<double> mainSignal (2, kSub * kSubsPerRun), sideSignal (2, kSub * kSubsPerRun);
    for (int i = 0; i < mainSignal.getNumSamples(); ++i)
    {
        const auto v = std::sin (2.0 * std::numbers::pi * 1000.0 * i / kRate);
        const auto sideAmplitude = (i / (20 * kSub)) % 2 == 0 ? 0.5 : 0.01;
        for (int ch = 0; ch < 2; ++ch)
        {
            mainSignal.setSample (ch, i, 0.25 * v);
            sideSignal.setSample (ch, i, sideAmplitude * v);
        }
    }

    juce::AudioBuffer<double> main (2, kSub), side (2, kSub);
    for (auto _ : state)
    {
        for (int s = 0; s < kSubsPerRun; ++s)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                main.copyFrom (ch, 0, mainSignal, ch, s * kSub, kSub);
                side.copyFrom (ch, 0, sideSignal, ch, s * kSub, kSub);
            }
            band->cacheCurrentValues();
            band->getMainFilter().processPre (main);
            band->processDynamic (main, side);
        }
        benchmark::DoNotOptimize (main.getReadPointer (0));
    }

    const auto samples = static_cast<double> (state.iterations()) * kSubsPerRun * kSub;
    state.counters["ns_per_sample"] =
        benchmark::Counter (samples * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel (hq ? "stereo, HQ on" : "stereo, HQ off");
}
} // namespace

BENCHMARK (dynamicBand)->ArgNames ({"order", "hq"})->ArgsProduct ({{2, 8}, {0, 1}})->Unit (benchmark::kMicrosecond);
