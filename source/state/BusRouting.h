#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace kwstate
{
/** How host channels map onto the engine's four-channel work buffer
    (0 main left, 1 main right, 2 side-chain left, 3 side-chain right).

    Codes: 0 mono main, no side-chain; 1 mono + mono side; 2 mono + stereo side;
    3 stereo main, no side-chain; 4 stereo + mono side; 5 stereo + stereo side;
    6 anything else (blocks pass untouched). */
class BusRouting final
{
public:
    static constexpr int kUnsupported = 6;
    static constexpr int kWorkChannels = 4;

    /** True for mono→mono and stereo→stereo with an absent, disabled, mono or stereo side-chain. Any thread. */
    static bool isLayoutSupported (const juce::AudioProcessor::BusesLayout& layout);

    /** The routing code of the processor's current input buses. Message thread. */
    static int codeFor (const juce::AudioProcessor& processor);

    /** The routing code of a pair of input channel sets; side may be disabled. */
    static int codeFor (const juce::AudioChannelSet& main, const juce::AudioChannelSet& side);

    /** Host channels the code reads (main first, then side-chain); 0 for the unsupported code. */
    static int hostChannelsFor (int code) noexcept;

    /** Copies host channels into the work buffer by the code's table. Non-finite host samples become silence,
        so one bad sample cannot poison the filters' states for good. Audio thread, no allocation:
        both buffers must already hold the block's samples. */
    template <typename HostType>
    static void copyIn (int code, const juce::AudioBuffer<HostType>& host, juce::AudioBuffer<double>& work, int numSamples) noexcept
    {
        const auto copy = [&] (int to, int from) {
            auto* dst = work.getWritePointer (to);
            const auto* src = host.getReadPointer (from);
            for (int i = 0; i < numSamples; ++i)
            {
                const auto x = static_cast<double> (src[i]);
                dst[i] = std::isfinite (x) ? x : 0.0;
            }
        };
        switch (code)
        {
            case 0: copy (0, 0); copy (1, 0); copy (2, 0); copy (3, 0); break;
            case 1: copy (0, 0); copy (1, 0); copy (2, 1); copy (3, 1); break;
            case 2: copy (0, 0); copy (1, 0); copy (2, 1); copy (3, 2); break;
            case 3: copy (0, 0); copy (1, 1); copy (2, 0); copy (3, 1); break;
            case 4: copy (0, 0); copy (1, 1); copy (2, 2); copy (3, 2); break;
            case 5: copy (0, 0); copy (1, 1); copy (2, 2); copy (3, 3); break;
            default: break;
        }
    }

    /** Replaces non-finite samples of a buffer the engine works on directly with silence. Audio thread. */
    static void sanitise (juce::AudioBuffer<double>& buffer) noexcept
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            auto* x = buffer.getWritePointer (ch);
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (x[i]))
                    x[i] = 0.0;
        }
    }

    /** Copies the processed main channels back to the host buffer by the code's table. Audio thread. */
    template <typename HostType>
    static void copyBack (int code, const juce::AudioBuffer<double>& work, juce::AudioBuffer<HostType>& host, int numSamples) noexcept
    {
        const auto copy = [&] (int to, int from) {
            auto* dst = host.getWritePointer (to);
            const auto* src = work.getReadPointer (from);
            for (int i = 0; i < numSamples; ++i)
                dst[i] = static_cast<HostType> (src[i]);
        };
        if (code >= 0 && code <= 2)
            copy (0, 0);
        else if (code >= 3 && code <= 5)
        {
            copy (0, 0);
            copy (1, 1);
        }
    }
};
} // namespace kwstate
