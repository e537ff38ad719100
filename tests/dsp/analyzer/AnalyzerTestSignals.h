#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace kwdsp::analyzer::test
{
/** A continuous stereo sine, the same in both channels, delivered block by block. */
struct SineSource
{
    double frequency = 1000.0;
    double sampleRate = 48000.0;
    double amplitude = 1.0;
    long long position = 0;

    void fill (juce::AudioBuffer<double>& buffer)
    {
        for (int t = 0; t < buffer.getNumSamples(); ++t)
        {
            const auto phase = 2.0 * M_PI * std::fmod (frequency * double (position + t) / sampleRate, 1.0);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                buffer.setSample (ch, t, amplitude * std::sin (phase));
        }
        position += buffer.getNumSamples();
    }
};
} // namespace kwdsp::analyzer::test
