#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>

namespace kwdsp::buffer
{
/** How host channels map onto the engine's four-channel work buffer
    (0 main left, 1 main right, 2 side-chain left, 3 side-chain right). */
class BusRouting final
{
public:
    /** The widths of the host's buses that the routing follows. Host channels are numbered as the framework lays
        out the host buffer: the main input's first, then the side-chain's; output channels share the numbers from
        0 on. A layout with no main input is one the engine does not handle: its blocks pass untouched. */
    struct Layout
    {
        int mainInputs = 0; // 1 or 2
        int sideInputs = 0; // 0 when the side-chain bus is absent or disabled, else 1 or 2
        int outputs = 0;    // 1 or 2

        bool operator== (const Layout&) const = default;
    };

    static constexpr Layout unsupported{0, 0, 0};
    static constexpr int kWorkChannels = 4;

    /** True for a mono or stereo main input with a mono or stereo main output, whatever the widths' pairing, and an
        absent, disabled, mono or stereo side-chain. Any thread. */
    static bool isLayoutSupported (const juce::AudioProcessor::BusesLayout& layout);

    /** The routing of the processor's current buses. Message thread. */
    static Layout layoutFor (const juce::AudioProcessor& processor);

    /** The routing of a main input, side-chain and main output channel set; side may be disabled. */
    static Layout layoutFor (const juce::AudioChannelSet& main, const juce::AudioChannelSet& side,
                             const juce::AudioChannelSet& out);

    static bool isSupported (Layout layout) noexcept { return layout.mainInputs > 0; }

    /** Host channels the layout reads or writes: the inputs, or the outputs where there are more; 0 when
        unsupported. */
    static int hostChannelsFor (Layout layout) noexcept
    {
        return isSupported (layout) ? std::max (layout.mainInputs + layout.sideInputs, layout.outputs) : 0;
    }

    /** True when the main signal is one channel: a mono input, or a stereo input feeding a mono output (hosts
        arrange that for mono tracks and leave the second input channel unconnected). The engine then hears the
        first input channel on both main work channels, as for a mono input. */
    static bool isMonoMain (Layout layout) noexcept { return layout.mainInputs == 1 || layout.outputs == 1; }

    /** True when the layout has a side-chain bus; without one the engine takes its main input as the side chain. */
    static bool hasSideChain (Layout layout) noexcept { return isSupported (layout) && layout.sideInputs > 0; }

    /** True when the host buffer's channels are already the work buffer's: stereo in and out with a stereo
        side-chain. */
    static bool isInWorkOrder (Layout layout) noexcept { return layout == Layout{2, 2, 2}; }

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
        if (!isSupported (layout))
            return;
        copy (0, 0);
        copy (1, isMonoMain (layout) ? 0 : 1);
        const auto side = layout.mainInputs; // the side-chain follows every main input channel
        if (layout.sideInputs > 0)
        {
            copy (2, side);
            copy (3, layout.sideInputs > 1 ? side + 1 : side);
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
        if (!isSupported (layout))
            return;
        copy (0, 0);
        if (layout.outputs > 1)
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
