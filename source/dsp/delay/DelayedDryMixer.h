#pragma once

#include <algorithm>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

namespace kwdsp::delay
{
/** Dry/wet mix of a stereo signal whose dry path is delayed by the wet path's latency.

    Linear rule (dry gain 1 - mix, wet gain mix), both gains smoothed over 50 ms. The dry delay is a
    ring buffer moved with block copies, so a settled mix of 1 costs one copy per block and the wet
    signal passes bit-exact. All processing on the audio thread; prepare allocates. */
template <typename FloatType>
class DelayedDryMixer final
{
public:
    static constexpr int kNumChannels = 2;
    static constexpr double kRampSeconds = 0.05;

    /** Sizes the ring for blocks of up to maxBlock samples and delays of up to maxLatency samples.
        Message thread. */
    void prepare (double sampleRate, int maxBlock, int maxLatency)
    {
        maxBlockSize = std::max (1, maxBlock);
        maximumLatency = std::max (0, maxLatency);
        ringSize = maximumLatency + maxBlockSize;
        ring.setSize (kNumChannels, ringSize);
        ring.clear();
        writePos = 0;
        latency = std::min (latency, maximumLatency);
        dryGains.assign (static_cast<size_t> (maxBlockSize), FloatType (0));
        wetGains.assign (static_cast<size_t> (maxBlockSize), FloatType (1));
        dryVolume.reset (sampleRate, kRampSeconds);
        wetVolume.reset (sampleRate, kRampSeconds);
        dryVolume.setCurrentAndTargetValue (FloatType (1) - mix);
        wetVolume.setCurrentAndTargetValue (mix);
    }

    int getMaximumLatency() const noexcept { return maximumLatency; }

    /** Delay of the dry path in samples, limited to the prepared maximum. Audio thread. */
    void setWetLatency (int samples) noexcept { latency = std::clamp (samples, 0, maximumLatency); }

    /** Wet proportion 0 … 1. Audio thread. */
    void setWetMixProportion (FloatType newMix) noexcept
    {
        mix = std::clamp (newMix, FloatType (0), FloatType (1));
        dryVolume.setTargetValue (FloatType (1) - mix);
        wetVolume.setTargetValue (mix);
    }

    /** Takes the wet proportion last set at once instead of smoothing toward it. Audio thread. */
    void jumpToMix() noexcept
    {
        dryVolume.setCurrentAndTargetValue (FloatType (1) - mix);
        wetVolume.setCurrentAndTargetValue (mix);
    }

    /** Stores the dry block (two channels, at most the prepared block size). Audio thread. */
    void pushDrySamples (const juce::AudioBuffer<FloatType>& dry) noexcept
    {
        const int n = std::min (dry.getNumSamples(), maxBlockSize);
        lastPushed = n;
        const int first = std::min (n, ringSize - writePos);
        for (int ch = 0; ch < kNumChannels; ++ch)
        {
            ring.copyFrom (ch, writePos, dry, ch, 0, first);
            if (first < n)
                ring.copyFrom (ch, 0, dry, ch, first, n - first);
        }
        writePos = (writePos + n) % ringSize;
    }

    /** Mixes the wet block (the same length as the last dry push) with the delayed dry block in place.
        Audio thread. */
    void mixWetSamples (juce::AudioBuffer<FloatType>& wet) noexcept
    {
        const int n = std::min (wet.getNumSamples(), lastPushed);
        const bool smoothing = dryVolume.isSmoothing() || wetVolume.isSmoothing();
        if (!smoothing && dryVolume.getTargetValue() == FloatType (0))
        {
            // Fully wet: the dry path only has to keep its history.
            if (wetVolume.getTargetValue() != FloatType (1))
                for (int ch = 0; ch < kNumChannels; ++ch)
                    juce::FloatVectorOperations::multiply (wet.getWritePointer (ch), wetVolume.getTargetValue(), n);
            return;
        }

        for (int i = 0; i < n; ++i)
        {
            dryGains[static_cast<size_t> (i)] = dryVolume.getNextValue();
            wetGains[static_cast<size_t> (i)] = wetVolume.getNextValue();
        }
        // The dry samples of this block start latency samples before the block that was just pushed.
        const int readStart = ((writePos - lastPushed - latency) % ringSize + ringSize) % ringSize;
        const int first = std::min (n, ringSize - readStart);
        for (int ch = 0; ch < kNumChannels; ++ch)
        {
            auto* out = wet.getWritePointer (ch);
            const auto* dryA = ring.getReadPointer (ch, readStart);
            const auto* dryB = ring.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
            {
                const auto d = i < first ? dryA[i] : dryB[i - first];
                out[i] = out[i] * wetGains[static_cast<size_t> (i)] + d * dryGains[static_cast<size_t> (i)];
            }
        }
    }

private:
    // Audio thread after prepare.
    juce::AudioBuffer<FloatType> ring;
    std::vector<FloatType> dryGains, wetGains;
    juce::SmoothedValue<FloatType, juce::ValueSmoothingTypes::Linear> dryVolume, wetVolume;
    FloatType mix = FloatType (1);
    int ringSize = 1, writePos = 0, latency = 0, lastPushed = 0;
    int maxBlockSize = 1, maximumLatency = 0;
};
} // namespace kwdsp::delay
