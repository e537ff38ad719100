#pragma once

#include <algorithm>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

namespace kwdsp::delay
{
/** Dry/wet mix of a stereo signal whose dry path is delayed by the wet path's latency.

    Linear rule (dry gain 1 - mix, wet gain mix), both gains smoothed over 50 ms. The delayed dry block comes
    from whoever keeps the input's history, and only while it is heard: a settled mix of 1 costs nothing and the
    wet signal passes bit-exact. All processing on the audio thread; prepare allocates. */
template <typename FloatType>
class DelayedDryMixer final
{
public:
    static constexpr int kNumChannels = 2;
    static constexpr double kRampSeconds = 0.05;

    /** Sizes the dry block and the gain ramps for blocks of up to maxBlock samples. Message thread. */
    void prepare (double sampleRate, int maxBlock)
    {
        maxBlockSize = std::max (1, maxBlock);
        dry.setSize (kNumChannels, maxBlockSize);
        dryGains.assign (static_cast<size_t> (maxBlockSize), FloatType (0));
        wetGains.assign (static_cast<size_t> (maxBlockSize), FloatType (1));
        dryVolume.reset (sampleRate, kRampSeconds);
        wetVolume.reset (sampleRate, kRampSeconds);
        dryVolume.setCurrentAndTargetValue (FloatType (1) - mix);
        wetVolume.setCurrentAndTargetValue (mix);
    }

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

    /** Mixes the wet block (two channels, at most the prepared block size) in place with its dry block, which
        readDry (FloatType* const* channels, int numSamples) writes when the dry path is heard: the input delayed
        by the wet path's latency. Audio thread. */
    template <typename ReadDry>
    void mixWetSamples (juce::AudioBuffer<FloatType>& wet, ReadDry&& readDry) noexcept
    {
        const int n = std::min (wet.getNumSamples(), maxBlockSize);
        const bool smoothing = dryVolume.isSmoothing() || wetVolume.isSmoothing();
        if (!smoothing && dryVolume.getTargetValue() == FloatType (0))
        {
            // Fully wet: the dry path is not heard.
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
        readDry (dry.getArrayOfWritePointers(), n);
        for (int ch = 0; ch < kNumChannels; ++ch)
        {
            auto* out = wet.getWritePointer (ch);
            const auto* d = dry.getReadPointer (ch);
            for (int i = 0; i < n; ++i)
                out[i] = out[i] * wetGains[static_cast<size_t> (i)] + d[i] * dryGains[static_cast<size_t> (i)];
        }
    }

private:
    // Audio thread after prepare.
    juce::AudioBuffer<FloatType> dry { kNumChannels, 1 };
    std::vector<FloatType> dryGains, wetGains;
    juce::SmoothedValue<FloatType, juce::ValueSmoothingTypes::Linear> dryVolume, wetVolume;
    FloatType mix = FloatType (1);
    int maxBlockSize = 1;
};
} // namespace kwdsp::delay
