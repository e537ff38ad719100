#pragma once

#include "dsp/SampleRate.h"
#include "dsp/loudness/LUFSMeter.h"

#include <atomic>

namespace kwdsp::loudness
{
/**
    Measures the integrated loudness of the unprocessed and the processed signal and publishes their difference
    (post minus pre, in LU) once per second of audio. prepare on the message thread; reset and process on the
    audio thread; getDiff on any thread.
*/
template <typename T, size_t numChannels = 2, bool addLowPass = true>
class LUFSMatcher
{
public:
    /** Prepares both meters (sample rate, sub-block length, channels), one update per second, then resets. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        preMeter.prepare (spec);
        postMeter.prepare (spec);
        samplesPerUpdate = clampSampleRate (spec.sampleRate);
        reset();
    }

    void reset()
    {
        preMeter.reset();
        postMeter.reset();
        difference.store (0.0);
        sampleCount = 0.0;
    }

    void process (juce::AudioBuffer<T>& pre, juce::AudioBuffer<T>& post)
    {
        preMeter.process (juce::dsp::AudioBlock<T> (pre));
        postMeter.process (juce::dsp::AudioBlock<T> (post));
        sampleCount += pre.getNumSamples();
        if (sampleCount >= samplesPerUpdate)
        {
            sampleCount -= samplesPerUpdate;
            difference.store (postMeter.getIntegratedLoudness() - preMeter.getIntegratedLoudness());
        }
    }

    /** Latest difference in LU. Any thread. */
    double getDiff() const { return difference.load(); }

    const LUFSMeter<T, numChannels, addLowPass>& getPreMeter() const { return preMeter; }
    const LUFSMeter<T, numChannels, addLowPass>& getPostMeter() const { return postMeter; }

private:
    // audio thread
    LUFSMeter<T, numChannels, addLowPass> preMeter, postMeter;
    double samplesPerUpdate = 48000.0, sampleCount = 0.0;
    // any thread
    std::atomic<double> difference{0.0};
};
} // namespace kwdsp::loudness
