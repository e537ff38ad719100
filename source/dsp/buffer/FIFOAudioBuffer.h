#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace kwdsp::buffer
{
/**
    A multichannel audio FIFO of a fixed capacity; all channels move together. The ring has capacity + 1 slots
    (juce::AbstractFifo keeps one free). setSize runs on the message thread (may allocate); push, pop and the
    queries on the audio thread, without allocation.
*/
template <typename T>
class FIFOAudioBuffer
{
public:
    /** A FIFO of numChannels channels holding at most capacity samples each. Allocates. */
    FIFOAudioBuffer (int numChannels, int capacity)
        : fifo (std::max (1, capacity) + 1), buffer (std::max (0, numChannels), std::max (1, capacity) + 1)
    {
        buffer.clear();
    }

    /** Empties the FIFO and gives it numChannels channels of the given capacity; keeps the storage when it already
        has that size. */
    void setSize (int numChannels, int capacity)
    {
        const int slots = std::max (1, capacity) + 1;
        fifo.setTotalSize (slots);
        fifo.reset();
        numChannels = std::max (0, numChannels);
        if (buffer.getNumChannels() != numChannels || buffer.getNumSamples() != slots)
            buffer.setSize (numChannels, slots);
        buffer.clear();
    }

    /** Empties the FIFO without touching its size. */
    void reset()
    {
        fifo.reset();
        buffer.clear();
    }

    /** Appends the first numSamples (all when negative) samples of source; what does not fit is dropped.
        Channels that source lacks are filled with zeros. */
    void push (const juce::AudioBuffer<T>& source, int numSamples = -1)
    {
        const int wanted = numSamples < 0 ? source.getNumSamples() : std::min (numSamples, source.getNumSamples());
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToWrite (wanted, start1, size1, start2, size2);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            if (ch < source.getNumChannels())
            {
                if (size1 > 0)
                    buffer.copyFrom (ch, start1, source, ch, 0, size1);
                if (size2 > 0)
                    buffer.copyFrom (ch, start2, source, ch, size1, size2);
            }
            else
            {
                if (size1 > 0)
                    buffer.clear (ch, start1, size1);
                if (size2 > 0)
                    buffer.clear (ch, start2, size2);
            }
        }
        fifo.finishedWrite (size1 + size2);
    }

    /** Appends numSamples zero samples (as many as fit). */
    void pushSilence (int numSamples)
    {
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToWrite (numSamples, start1, size1, start2, size2);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            if (size1 > 0)
                buffer.clear (ch, start1, size1);
            if (size2 > 0)
                buffer.clear (ch, start2, size2);
        }
        fifo.finishedWrite (size1 + size2);
    }

    /** Moves up to numSamples ready samples to the start of destination (its first channels) and frees them;
        returns how many were read. */
    int pop (juce::AudioBuffer<T>& destination, int numSamples)
    {
        const int wanted = std::min (numSamples, destination.getNumSamples());
        int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
        fifo.prepareToRead (wanted, start1, size1, start2, size2);
        const int channels = std::min (buffer.getNumChannels(), destination.getNumChannels());
        for (int ch = 0; ch < channels; ++ch)
        {
            if (size1 > 0)
                destination.copyFrom (ch, 0, buffer, ch, start1, size1);
            if (size2 > 0)
                destination.copyFrom (ch, size1, buffer, ch, start2, size2);
        }
        fifo.finishedRead (size1 + size2);
        return size1 + size2;
    }

    /** Samples ready to read. */
    int getNumReady() const { return fifo.getNumReady(); }
    /** Samples that can still be pushed. */
    int getFreeSpace() const { return fifo.getFreeSpace(); }
    /** Largest number of samples the FIFO holds. */
    int getCapacity() const { return fifo.getTotalSize() - 1; }
    int getNumChannels() const { return buffer.getNumChannels(); }

private:
    // audio thread after setSize
    juce::AbstractFifo fifo;
    juce::AudioBuffer<T> buffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FIFOAudioBuffer)
};
} // namespace kwdsp::buffer
