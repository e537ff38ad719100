#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kwdsp::splitter
{
/**
    Gives the left and right channels of a stereo buffer as one-channel buffers that refer to its storage: no
    samples are copied, processing a side processes the buffer. Audio thread, no allocation.
*/
template <typename T>
class LRSplitter
{
public:
    LRSplitter() = default;

    /** Points the left and right views at channels 0 and 1 of buffer (which needs two channels). */
    void split (juce::AudioBuffer<T>& buffer)
    {
        auto* const* channels = buffer.getArrayOfWritePointers();
        lBuffer.setDataToReferTo (channels, 1, buffer.getNumSamples());
        rBuffer.setDataToReferTo (channels + 1, 1, buffer.getNumSamples());
    }

    juce::AudioBuffer<T>& getLBuffer() { return lBuffer; }
    juce::AudioBuffer<T>& getRBuffer() { return rBuffer; }

private:
    // audio thread
    juce::AudioBuffer<T> lBuffer, rBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LRSplitter)
};
} // namespace kwdsp::splitter
