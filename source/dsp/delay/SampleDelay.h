#pragma once

#include "dsp/SampleRate.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

namespace kwdsp::delay
{
/**
    Delays every channel of a block by a whole number of samples (no interpolation). setDelay may be called from
    any thread; prepare and setMaximumDelayInSamples on the message thread (they allocate); process on the audio
    thread.
*/
template <typename T>
class SampleDelay
{
public:
    SampleDelay() = default;

    /** Largest delay in samples the line can hold. Message thread; allocates. */
    void setMaximumDelayInSamples (int maxDelay) { delayLine.setMaximumDelayInSamples (std::max (0, maxDelay)); }

    /** Prepares and clears the delay line; the requested delay is converted at the new sample rate. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        auto safeSpec = spec;
        safeSpec.sampleRate = clampSampleRate (spec.sampleRate);
        safeSpec.maximumBlockSize = std::max<juce::uint32> (1, spec.maximumBlockSize);
        delayLine.prepare (safeSpec);
        delayLine.reset();
        numChannels = static_cast<int> (safeSpec.numChannels);
        sampleRate.store (safeSpec.sampleRate);
        delaySamples.store (static_cast<int> (delaySeconds.load() * safeSpec.sampleRate));
        toUpdate.store (true);
    }

    /** Requested delay in seconds; taken at the next process. Any thread. */
    void setDelay (double seconds)
    {
        delaySeconds.store (seconds);
        delaySamples.store (static_cast<int> (sampleRate.load() * seconds));
        toUpdate.store (true);
    }

    /** Requested delay in samples. Any thread. */
    int getDelaySamples() const { return delaySamples.load(); }

    /** Delays the block in place; a delay of 0 samples leaves it untouched. Audio thread. */
    void process (juce::AudioBuffer<T>& buffer)
    {
        if (toUpdate.exchange (false))
        {
            currentDelaySamples = delaySamples.load();
            const int limited = std::clamp (currentDelaySamples, 0, delayLine.getMaximumDelayInSamples());
            delayLine.setDelay (static_cast<T> (limited));
        }
        if (currentDelaySamples == 0)
            return;

        const int channels = std::min (buffer.getNumChannels(), numChannels);
        for (int ch = 0; ch < channels; ++ch)
        {
            auto* data = buffer.getWritePointer (ch);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                delayLine.pushSample (ch, data[i]);
                data[i] = delayLine.popSample (ch);
            }
        }
    }

private:
    // any thread
    std::atomic<double> sampleRate{44100.0}, delaySeconds{0.0};
    std::atomic<int> delaySamples{0};
    std::atomic<bool> toUpdate{false};

    // audio thread
    int currentDelaySamples = 0;
    int numChannels = 0;
    juce::dsp::DelayLine<T, juce::dsp::DelayLineInterpolationTypes::None> delayLine;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleDelay)
};
} // namespace kwdsp::delay
