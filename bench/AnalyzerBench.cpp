#include "dsp/analyzer/ConflictAnalyzer.h"
#include "dsp/analyzer/PrePostFFTAnalyzer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
juce::AudioBuffer<double> noiseBlock (int samples)
{
    juce::AudioBuffer<double> block (2, samples);
    std::mt19937 rng (7);
    std::uniform_real_distribution<double> dist (-0.5, 0.5);
    for (int ch = 0; ch < 2; ++ch)
        for (int t = 0; t < samples; ++t)
            block.setSample (ch, t, dist (rng));
    return block;
}

// One analysis pass of the pre/post analyzer (base order 12 at 48 kHz, three streams on),
// with a display frame's worth of new samples (800 at 60 Hz) waiting in the ring.
void BM_AnalyzerPassOrder12ThreeStreams (benchmark::State& state)
{
    kwdsp::analyzer::PrePostFFTAnalyzer<double> analyzer (12);
    analyzer.setSideON (true);
    analyzer.fftAnalyzer.setDecayRate (0, 0.95f);
    analyzer.fftAnalyzer.setDecayRate (1, 0.95f);
    analyzer.fftAnalyzer.setDecayRate (2, 0.95f);
    analyzer.fftAnalyzer.prepare (48000.0);
    analyzer.setON (true);
    const auto block = noiseBlock (800);

    for (auto _ : state)
    {
        state.PauseTiming();
        analyzer.prepareBuffer();
        analyzer.process (block, block, block);
        for (auto& ready : analyzer.fftAnalyzer.isResultReady)
            ready = false;
        state.ResumeTiming();
        analyzer.fftAnalyzer.run();
    }
}
BENCHMARK (BM_AnalyzerPassOrder12ThreeStreams)->Unit (benchmark::kMicrosecond);

// Audio-thread cost of feeding both analyzers' rings (3 + 2 stereo streams) per 1 ms
// sub-block of 48 samples, as the controller does while the editor shows; reported per sample.
void BM_AudioThreadFeedPerSample (benchmark::State& state)
{
    kwdsp::analyzer::PrePostFFTAnalyzer<double> prePost (12);
    kwdsp::analyzer::ConflictAnalyzer<double> conflict (12);
    prePost.setSideON (true);
    prePost.fftAnalyzer.prepare (48000.0);
    conflict.fftAnalyzer.prepare (48000.0);
    prePost.setON (true);
    conflict.setON (true);
    const auto block = noiseBlock (48);

    int blocks = 0;
    for (auto _ : state)
    {
        prePost.prepareBuffer();
        prePost.process (block, block, block);
        conflict.prepareBuffer();
        conflict.process (block, block);
        if (++blocks == 64) // drain the rings (not timed) before they fill and start dropping
        {
            state.PauseTiming();
            prePost.fftAnalyzer.run();
            conflict.fftAnalyzer.run();
            blocks = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed (state.iterations() * block.getNumSamples());
}
BENCHMARK (BM_AudioThreadFeedPerSample);
} // namespace
