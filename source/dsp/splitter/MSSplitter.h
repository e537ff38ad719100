#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kwdsp::splitter
{
/**
    Turns channels 0 and 1 of a stereo buffer into mid (L + R)/2 and side (L - R)/2 in place, and back; the mid
    and side views refer to the buffer's storage. Audio thread, no allocation.
*/
template <typename T>
class MSSplitter
{
public:
    MSSplitter() = default;

    /** Left/right to mid/side in place; then points the mid and side views at channels 0 and 1. */
    void split (juce::AudioBuffer<T>& buffer)
    {
        const int n = buffer.getNumSamples();
        auto* l = buffer.getWritePointer (0);
        auto* r = buffer.getWritePointer (1);
        for (int i = 0; i < n; ++i)
            l[i] = (l[i] + r[i]) * T (0.5);
        for (int i = 0; i < n; ++i)
            r[i] = l[i] - r[i];
        auto* const* channels = buffer.getArrayOfWritePointers();
        mBuffer.setDataToReferTo (channels, 1, n);
        sBuffer.setDataToReferTo (channels + 1, 1, n);
    }

    /** Mid/side back to left/right in place. */
    void combine (juce::AudioBuffer<T>& buffer)
    {
        const int n = buffer.getNumSamples();
        auto* m = buffer.getWritePointer (0);
        auto* s = buffer.getWritePointer (1);
        for (int i = 0; i < n; ++i)
            m[i] = m[i] + s[i];
        for (int i = 0; i < n; ++i)
            s[i] = (m[i] - s[i]) - s[i];
    }

    juce::AudioBuffer<T>& getMBuffer() { return mBuffer; }
    juce::AudioBuffer<T>& getSBuffer() { return sBuffer; }

private:
    // audio thread
    juce::AudioBuffer<T> mBuffer, sBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MSSplitter)
};
} // namespace kwdsp::splitter
