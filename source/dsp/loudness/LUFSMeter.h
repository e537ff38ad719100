#pragma once

#include "dsp/loudness/KWeightingFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <array>

namespace kwdsp::loudness
{
/**
    Gated integrated loudness: K-weighted 100 ms blocks, 400 ms windows with 75 % overlap, an absolute gate at
    -70 LUFS and a relative gate 10 LU below the ungated mean, kept as a histogram of window loudness in 0.1 LU
    bins. Everything since the last prepare or reset counts. prepare on the message thread (allocates); the rest
    on the audio thread.
*/
template <typename T, size_t numChannels = 2, bool addLowPass = true>
class LUFSMeter
{
public:
    static constexpr size_t kNumBins = 701;

    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Forgets everything measured. */
    void reset();

    /** Adds a block of audio; every completed 100 ms block is measured. */
    void process (juce::dsp::AudioBlock<T> block);

    /** Integrated loudness in LUFS since the last reset; 0 before the first gated window. */
    double getIntegratedLoudness() const;

    /** Samples in a 100 ms block. */
    int getBlockSize() const { return blockSize; }

private:
    void update();

    // audio thread after prepare
    KWeightingFilter<T, addLowPass> kWeighting;
    juce::AudioBuffer<T> blockBuffer;
    int fillPosition = 0;
    int blockSize = 4800;
    int blockCount = 0;
    double normaliser = 2.5 / 48000.0;
    std::array<double, 4> history{};
    std::array<double, kNumBins> histogramCounts{}, histogramSums{};
    std::array<double, numChannels> channelWeights{};
};
} // namespace kwdsp::loudness
