#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace kwdsp::buffer
{
/** How host channels map onto the engine's four-channel work buffer
    (0 main left, 1 main right, 2 side-chain left, 3 side-chain right). */
class BusRouting final
{
public:
    /** The input bus layouts the engine handles; the numbers are the routing table's row indices. */
    enum class Layout : int
    {
        monoNoSide = 0,
        monoMonoSide = 1,
        monoStereoSide = 2,
        stereoNoSide = 3,
        stereoMonoSide = 4,
        stereoStereoSide = 5,
        unsupported = 6 // blocks pass untouched
    };

    static constexpr int kWorkChannels = 4;

    /** True for mono→mono and stereo→stereo with an absent, disabled, mono or stereo side-chain. Any thread. */
    static bool isLayoutSupported (const juce::AudioProcessor::BusesLayout& layout);

    /** The routing of the processor's current input buses. Message thread. */
    static Layout layoutFor (const juce::AudioProcessor& processor);

    /** The routing of a pair of input channel sets; side may be disabled. */
    static Layout layoutFor (const juce::AudioChannelSet& main, const juce::AudioChannelSet& side);

    /** Host channels the layout reads (main first, then side-chain); 0 when unsupported. */
    static int hostChannelsFor (Layout layout) noexcept;

    /** True when the main bus is stereo, so both processed main channels go back to the host. */
    static bool isStereoMain (Layout layout) noexcept
    {
        return layout == Layout::stereoNoSide || layout == Layout::stereoMonoSide || layout == Layout::stereoStereoSide;
    }

    /** True when the layout has a side-chain bus; without one the engine takes its main input as the side chain. */
    static bool hasSideChain (Layout layout) noexcept
    {
        return layout != Layout::monoNoSide && layout != Layout::stereoNoSide && layout != Layout::unsupported;
    }

    /** Copies host channels into the work buffer by the layout's table. Non-finite host samples become silence,
        so one bad sample cannot poison the filters' states for good. Without a side-chain bus the side-chain
        channels are left as they are: the engine then listens to its main input. Audio thread, no allocation:
        both buffers must already hold the block's samples. */
    template <typename HostType>
    static void copyIn (Layout layout, const juce::AudioBuffer<HostType>& host, juce::AudioBuffer<double>& work,
                        int numSamples) noexcept
    {
        const auto copy = [&] (int to, int from)
        { convertIn (host.getReadPointer (from), work.getWritePointer (to), numSamples); };
        switch (layout)
        {
            case Layout::monoNoSide: copy (0, 0); copy (1, 0); break;
            case Layout::monoMonoSide: copy (0, 0); copy (1, 0); copy (2, 1); copy (3, 1); break;
            case Layout::monoStereoSide: copy (0, 0); copy (1, 0); copy (2, 1); copy (3, 2); break;
            case Layout::stereoNoSide: copy (0, 0); copy (1, 1); break;
            case Layout::stereoMonoSide: copy (0, 0); copy (1, 1); copy (2, 2); copy (3, 2); break;
            case Layout::stereoStereoSide: copy (0, 0); copy (1, 1); copy (2, 2); copy (3, 3); break;
            case Layout::unsupported: break;
        }
    }

    /** Replaces non-finite samples of a buffer the engine works on directly with silence. Audio thread. */
    static void sanitise (juce::AudioBuffer<double>& buffer) noexcept
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            convertIn (buffer.getReadPointer (ch), buffer.getWritePointer (ch), buffer.getNumSamples());
    }

    /** Copies the processed main channels back to the host buffer by the layout's table. Audio thread. */
    template <typename HostType>
    static void copyBack (Layout layout, const juce::AudioBuffer<double>& work, juce::AudioBuffer<HostType>& host,
                          int numSamples) noexcept
    {
        const auto copy = [&] (int to, int from)
        { convertOut (work.getReadPointer (from), host.getWritePointer (to), numSamples); };
        if (layout == Layout::unsupported)
            return;
        copy (0, 0);
        if (isStereoMain (layout))
            copy (1, 1);
    }

    /** n host samples in the engine's precision; non-finite ones become silence (source and destination may be the
        same). Chosen at load time for the processor's widest vector unit. Audio thread. */
    static void convertIn (const float* source, double* destination, int n) noexcept;
    static void convertIn (const double* source, double* destination, int n) noexcept;

    /** n engine samples in the host's precision. Audio thread. */
    static void convertOut (const double* source, float* destination, int n) noexcept;
    static void convertOut (const double* source, double* destination, int n) noexcept;
};
} // namespace kwdsp::buffer
