#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kwdsp::delay
{
/** The plugin's input as a bypassed plugin plays it: delayed by the latency, so a bypassed track stays aligned with
    the processed one. It records every block that goes by, processed or bypassed, so switching bypass on plays the
    audio that really preceded it, never audio left from an earlier bypass. Two channels of doubles; prepare sizes
    it, push and read never allocate. */
class BypassDelay final
{
public:
    static constexpr int kNumChannels = 2;

    /** Room for delays up to maxDelay samples on blocks of up to maxBlock samples; starts silent. Message thread. */
    void prepare (int maxDelay, int maxBlock);

    /** Records the first numSamples samples of input's first two channels as the newest input. Audio thread. */
    void push (const juce::AudioBuffer<double>& input, int numSamples) noexcept;

    /** Writes into output's first two channels the block last pushed, delayed by delaySamples (clamped to the
        prepared maximum): output sample i is the input sample delaySamples before sample i of that block.
        Audio thread. */
    void read (juce::AudioBuffer<double>& output, int numSamples, int delaySamples) const noexcept;

private:
    // audio thread after prepare
    juce::AudioBuffer<double> ring { kNumChannels, 1 };
    int ringSize = 1, writePos = 0, lastPushed = 0, maximumDelay = 0;
};
} // namespace kwdsp::delay
