#pragma once

#include "dsp/buffer/FIFOAudioBuffer.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>

namespace kwdsp::buffer
{
/**
    Cuts a stream of host blocks into sub-blocks of a fixed length: an input FIFO, a one-sub-block work buffer and
    an output FIFO. The input FIFO starts with one sub-block of zeros, which is the latency this buffer adds.
    prepare and setSubBufferSize run on the message thread (may allocate); the buffers are used on the audio
    thread; getLatency on any thread.
*/
template <typename T>
class FixedAudioBuffer
{
public:
    FixedAudioBuffer() { setSubBufferSize (1); }

    /** Takes the sample rate, the host's largest block and the channel count. */
    void prepare (const juce::dsp::ProcessSpec& spec) { mainSpec = spec; }

    /** Sets the sub-block length L (at least 1): empties everything, sizes the FIFOs to L plus the largest host
        block and, for L of 2 or more, primes the input FIFO with L zero samples. */
    void setSubBufferSize (int subBufferSize)
    {
        const int L = std::max (1, subBufferSize);
        const auto channels = static_cast<int> (mainSpec.numChannels);
        inputBuffer.reset();
        outputBuffer.reset();
        subBuffer.clear();

        subSpec = mainSpec;
        subSpec.maximumBlockSize = static_cast<juce::uint32> (L);
        latency.store (L >= 2 ? L : 0);

        if (subBuffer.getNumChannels() != channels || subBuffer.getNumSamples() != L)
            subBuffer.setSize (channels, L);
        subBuffer.clear();

        const int capacity = L + static_cast<int> (mainSpec.maximumBlockSize);
        inputBuffer.setSize (channels, capacity);
        outputBuffer.setSize (channels, capacity);
        if (L >= 2)
            inputBuffer.pushSilence (L);
    }

    juce::AudioBuffer<T>& getSubBuffer() { return subBuffer; }
    FIFOAudioBuffer<T>& getInputBuffer() { return inputBuffer; }
    FIFOAudioBuffer<T>& getOutputBuffer() { return outputBuffer; }
    /** Sub-block length in samples. */
    int getSubBufferSize() const { return static_cast<int> (subSpec.maximumBlockSize); }
    /** Latency in samples this buffer adds in FIFO mode. Any thread. */
    int getLatency() const { return latency.load(); }
    const juce::dsp::ProcessSpec& getMainSpec() const { return mainSpec; }
    const juce::dsp::ProcessSpec& getSubSpec() const { return subSpec; }

private:
    // audio thread after setSubBufferSize
    juce::AudioBuffer<T> subBuffer;
    FIFOAudioBuffer<T> inputBuffer{2, 440}, outputBuffer{2, 440};

    // message thread
    juce::dsp::ProcessSpec subSpec{44100.0, 441, 2}, mainSpec{44100.0, 441, 2};

    // any thread
    std::atomic<int> latency{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixedAudioBuffer)
};
} // namespace kwdsp::buffer
