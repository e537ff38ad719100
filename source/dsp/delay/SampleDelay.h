#pragma once

#include "dsp/TakeFlag.h"
#include "dsp/SampleRate.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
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

    /** Largest delay in samples the line can hold. Message thread; allocates when already prepared. */
    void setMaximumDelayInSamples (int maxDelay)
    {
        maximumDelay = std::max (0, maxDelay);
        if (numChannels > 0)
            allocate();
    }

    int getMaximumDelayInSamples() const { return maximumDelay; }

    /** Keeps at least this many samples of input history beyond the newest block, for readPast, even when the
        delay itself is limited to less. Message thread; allocates when already prepared. */
    void setHistoryLength (int samples)
    {
        historyLength = std::max (0, samples);
        if (numChannels > 0)
            allocate();
    }

    /** Writes to the output channels the n input samples that end samplesBack samples before the end of the
        newest block: with samplesBack = d, the newest block's samples delayed by d. samplesBack + n may reach the
        history length plus one prepared block. Audio thread. */
    void readPast (T* const* output, int channels, int n, int samplesBack) const
    {
        channels = std::min (channels, numChannels);
        n = std::clamp (n, 0, ringLength);
        samplesBack = std::clamp (samplesBack, 0, ringLength - n);
        const int start = ((writePos - samplesBack - n) % ringLength + ringLength) % ringLength;
        for (int ch = 0; ch < channels; ++ch)
            copyOut (rings.getReadPointer (ch), start, output[ch], n);
    }

    /** Prepares and clears the line; the requested delay is converted at the new sample rate. Message thread. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        const auto rate = clampSampleRate (spec.sampleRate);
        numChannels = static_cast<int> (spec.numChannels);
        maximumBlock = std::max (1, static_cast<int> (spec.maximumBlockSize));
        allocate();
        sampleRate.store (rate);
        delaySamples.store (static_cast<int> (delaySeconds.load() * rate));
        toUpdate.store (true);
    }

    /** Requested delay in seconds; taken at the next process. Any thread. */
    void setDelay (double seconds)
    {
        delaySeconds.store (seconds);
        delaySamples.store (static_cast<int> (sampleRate.load() * seconds));
        toUpdate.store (true);
    }

    /** Requested delay in samples; process applies it from its next call on. Any thread. */
    int getRequestedDelaySamples() const { return delaySamples.load(); }

    /** The delay in samples that the last process applied (clamped to the line's maximum). Audio thread. */
    int getAppliedDelaySamples() const noexcept { return currentDelay; }

    /** Takes the latest requested delay, then delays the block in place by it; a delay of 0 samples leaves the
        block untouched. Audio thread. */
    void process (juce::AudioBuffer<T>& buffer)
    {
        if (takeFlag (toUpdate))
            currentDelay = std::clamp (delaySamples.load(), 0, maximumDelay);

        const int channels = std::min (buffer.getNumChannels(), numChannels);
        const int total = buffer.getNumSamples();
        for (int start = 0; start < total; start += maximumBlock)
        {
            const int n = std::min (maximumBlock, total - start);
            for (int ch = 0; ch < channels; ++ch)
                processChannel (buffer.getWritePointer (ch, start), ch, n);
            writePos = (writePos + n) % ringLength;
        }
    }

    /** Takes the latest requested delay, records n samples of each of `channels` input channels and writes them,
        delayed, to the output channels (which may be the input ones); n is at most the prepared block size.
        Audio thread. */
    void process (const T* const* input, T* const* output, int channels, int n)
    {
        if (takeFlag (toUpdate))
            currentDelay = std::clamp (delaySamples.load(), 0, maximumDelay);
        channels = std::min (channels, numChannels);
        n = std::clamp (n, 0, maximumBlock);
        for (int ch = 0; ch < channels; ++ch)
        {
            T* ring = rings.getWritePointer (ch);
            copyIn (ring, writePos, input[ch], n);
            if (currentDelay != 0 || output[ch] != input[ch])
                copyOut (ring, (writePos - currentDelay + ringLength) % ringLength, output[ch], n);
        }
        writePos = (writePos + n) % ringLength;
    }

private:
    // The ring holds the longest delay plus one block, so a whole block is written before it is read back:
    // the read region [write - delay, write - delay + n) never overlaps data of this block that is still to
    // come. History is kept even at zero delay, so raising the delay later replays the real past input.
    void processChannel (T* data, int ch, int n)
    {
        T* ring = rings.getWritePointer (ch);
        copyIn (ring, writePos, data, n);
        if (currentDelay != 0)
            copyOut (ring, (writePos - currentDelay + ringLength) % ringLength, data, n);
    }

    void copyIn (T* ring, int pos, const T* source, int n) const
    {
        const int first = std::min (n, ringLength - pos);
        std::copy (source, source + first, ring + pos);
        std::copy (source + first, source + n, ring);
    }

    void copyOut (const T* ring, int pos, T* dest, int n) const
    {
        const int first = std::min (n, ringLength - pos);
        std::copy (ring + pos, ring + pos + first, dest);
        std::copy (ring, ring + (n - first), dest + first);
    }

    void allocate()
    {
        ringLength = std::max (maximumDelay, historyLength) + maximumBlock;
        rings.setSize (std::max (1, numChannels), ringLength);
        rings.clear();
        writePos = 0;
    }

    // any thread
    std::atomic<double> sampleRate{44100.0}, delaySeconds{0.0};
    std::atomic<int> delaySamples{0};
    std::atomic<bool> toUpdate{false};

    // message thread (prepare), read on the audio thread
    int maximumDelay = 0, historyLength = 0, maximumBlock = 1, ringLength = 1, numChannels = 0;
    juce::AudioBuffer<T> rings;

    // audio thread
    int currentDelay = 0, writePos = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleDelay)
};
} // namespace kwdsp::delay
