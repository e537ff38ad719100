#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace kwdsp::buffer
{
/**
    Cuts a stream of host blocks into sub-blocks of a fixed length L, with one sub-block of latency, without moving
    the samples through queues: each host block is written right after the tail of the previous one, the whole
    sub-blocks are processed where they lie, and the block's output is read L samples further back, where the
    stream is always complete. Only the tail of L samples moves, once per block. The stream starts with L zero
    samples, which is the latency this buffer adds (none for L = 1).

    prepare and setSubBufferSize run on the message thread (may allocate); the rest on the audio thread;
    getLatency on any thread.
*/
template <typename T>
class FixedAudioBuffer
{
public:
    FixedAudioBuffer() { setSubBufferSize (1); }

    /** Takes the sample rate, the host's largest block and the channel count. */
    void prepare (const juce::dsp::ProcessSpec& spec) { mainSpec = spec; }

    /** Sets the sub-block length L (at least 1), sizes the window for L plus the largest host block and restarts
        the stream with L zero samples (none for L = 1). */
    void setSubBufferSize (int subBufferSize)
    {
        const int L = std::max (1, subBufferSize);
        subSpec = mainSpec;
        subSpec.maximumBlockSize = static_cast<juce::uint32> (L);
        latency.store (L >= 2 ? L : 0);
        const auto channels = static_cast<int> (mainSpec.numChannels);
        const int capacity = L + static_cast<int> (mainSpec.maximumBlockSize);
        if (window.getNumChannels() != channels || window.getNumSamples() != capacity)
            window.setSize (channels, capacity);
        reset();
    }

    /** Restarts the stream: the next sub-blocks begin with L zero samples. Audio thread. */
    void reset()
    {
        window.clear();
        pending = getLatency();
    }

    /** Where channel ch of the next host block goes (up to the prepared largest block). Audio thread. */
    T* getInputPointer (int ch) { return window.getWritePointer (ch, tail()); }

    /** The samples of earlier blocks still waiting for a whole sub-block, just before getInputPointer: their
        count, and where channel ch of them begins. Audio thread. */
    int getPendingCount() const { return pending; }
    T* getPendingPointer (int ch) { return window.getWritePointer (ch, tail() - pending); }

    /** After the host block of n samples was written: calls processSubBlock (window, start, L) for each sub-block
        that is now complete, in stream order; the block's output is then at getOutputPointer for n samples, until
        advance. Audio thread. */
    template <typename ProcessSubBlock>
    void processWrittenBlock (int n, ProcessSubBlock&& processSubBlock)
    {
        const int L = getSubBufferSize();
        int start = tail() - pending;
        const int end = tail() + n;
        for (; start + L <= end; start += L)
            processSubBlock (window, start, L);
        pending = end - start;
    }

    /** As processWrittenBlock, but calls process (window, start, length) once for all the sub-blocks now complete
        together (length a multiple of L), or not at all when none is: for processing that does not depend on where
        the sub-blocks begin. Audio thread. */
    template <typename Process>
    void processWrittenBlockWhole (int n, Process&& process)
    {
        const int L = getSubBufferSize();
        const int start = tail() - pending;
        const int length = (tail() + n - start) / L * L;
        if (length > 0)
            process (window, start, length);
        pending = tail() + n - (start + length);
    }

    /** The output of the last processed host block, channel ch. Audio thread. */
    const T* getOutputPointer (int ch) const { return window.getReadPointer (ch, outputStart()); }
    T* getOutputWritePointer (int ch) { return window.getWritePointer (ch, outputStart()); }

    /** Moves the tail of the last host block of n samples to the front, ready for the next. Audio thread. */
    void advance (int n)
    {
        const int L = tail();
        for (int ch = 0; ch < window.getNumChannels(); ++ch)
        {
            auto* data = window.getWritePointer (ch);
            std::memmove (data, data + n, static_cast<size_t> (L) * sizeof (T));
        }
    }

    /** Sub-block length in samples. */
    int getSubBufferSize() const { return static_cast<int> (subSpec.maximumBlockSize); }
    /** Latency in samples this buffer adds. Any thread. */
    int getLatency() const { return latency.load(); }
    const juce::dsp::ProcessSpec& getMainSpec() const { return mainSpec; }
    const juce::dsp::ProcessSpec& getSubSpec() const { return subSpec; }

private:
    // The window holds the tail of the previous block (L samples: outputs not yet read, then the samples that did
    // not yet make a whole sub-block), then the host block. The output of a block starts at the window's start
    // when the buffer adds a sub-block of latency, at the block itself otherwise.
    int tail() const { return getSubBufferSize(); }
    int outputStart() const { return getLatency() > 0 ? 0 : tail(); }

    // audio thread after setSubBufferSize
    juce::AudioBuffer<T> window;
    int pending = 0; // samples at the end of the tail still waiting for a whole sub-block

    // message thread
    juce::dsp::ProcessSpec subSpec{44100.0, 441, 2}, mainSpec{44100.0, 441, 2};

    // any thread
    std::atomic<int> latency{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FixedAudioBuffer)
};
} // namespace kwdsp::buffer
