#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace kwdsp::delay
{
/** Delays a bypassed block by the plugin's reported latency, so a bypassed track stays aligned with the
    processed one. Sized in prepare; process never allocates. */
class BypassDelay final
{
public:
    /** Message thread: room for delays up to maxDelay samples on numChannels channels. */
    void prepare (int numChannels, int maxDelay);

    /** Audio thread: delays the first channels of buffer by delaySamples (clamped to the prepared maximum). */
    template <typename SampleType>
    void process (juce::AudioBuffer<SampleType>& buffer, int delaySamples) noexcept
    {
        const auto channels = juce::jmin (buffer.getNumChannels(), static_cast<int> (lines.size()));
        if (channels == 0 || capacity == 0)
            return;
        delaySamples = juce::jlimit (0, capacity - 1, delaySamples);
        const auto n = buffer.getNumSamples();
        for (int ch = 0; ch < channels; ++ch)
        {
            auto& line = lines[static_cast<size_t> (ch)];
            auto* data = buffer.getWritePointer (ch);
            auto write = writePosition;
            for (int i = 0; i < n; ++i)
            {
                line[static_cast<size_t> (write)] = static_cast<double> (data[i]);
                auto read = write - delaySamples;
                if (read < 0)
                    read += capacity;
                data[i] = static_cast<SampleType> (line[static_cast<size_t> (read)]);
                if (++write == capacity)
                    write = 0;
            }
        }
        writePosition = (writePosition + n) % capacity;
    }

private:
    std::vector<std::vector<double>> lines; // audio thread after prepare
    int capacity = 0;
    int writePosition = 0;
};
} // namespace kwdsp::delay
