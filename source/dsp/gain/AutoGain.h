#pragma once

#include "dsp/gain/Gain.h"

#include <atomic>

namespace kwdsp::gain
{
/**
    Matches the output level of each sub-block to its input level with a slow (1 s per unit) gain ramp. Switched
    by isON from any thread; the audio thread takes the switch over once per block (takeOverSwitch), so
    everything in a block (the owner's choice of sub-blocks and of keeping the input, and process) sees one
    value.
*/
template <typename T>
class AutoGain
{
public:
    static constexpr double kRampTime = 1.0;

    AutoGain() = default;

    /** Message thread; allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec) { gainDSP.prepare (spec, kRampTime); }

    /** Any thread. */
    void setON (bool on) { isON.store (on); }
    bool getON() const { return isON.load(); }

    /** Takes over the switch for the block about to run. Audio thread. */
    void takeOverSwitch() noexcept { blockIsON = isON.load(); }
    /** The switch as taken over for the running block. Audio thread. */
    bool isOnInBlock() const noexcept { return blockIsON; }

    /** Measures pre and post and applies (isBypassed false) or only follows (true) the matching gain on post, as
        the switch stood at the last takeOverSwitch. Audio thread. */
    void process (juce::dsp::AudioBlock<T> pre, juce::dsp::AudioBlock<T> post, bool isBypassed)
    {
        if (currentIsON != blockIsON)
        {
            currentIsON = blockIsON;
            gainDSP.restartFromSilence();
            lastGain = 1.0;
        }
        if (!currentIsON)
            return;

        preLevel = level (pre);
        if (preLevel > kSilentLevel)
        {
            postLevel = level (post);
            lastGain = gainDSP.getCurrentGain();
            gainDSP.setGainLinear (preLevel / postLevel);
        }

        if (isBypassed)
            gainDSP.template process<true> (post);
        else
        {
            gainDSP.template process<false> (post);
            for (size_t ch = 0; ch < post.getNumChannels(); ++ch)
            {
                auto* data = post.getChannelPointer (ch);
                for (size_t i = 0; i < post.getNumSamples(); ++i)
                    data[i] = std::clamp (data[i], T (-1), T (1));
            }
        }
    }

    double getCurrentGain() const { return gainDSP.getCurrentGain(); }
    double getPreLevel() const { return preLevel; }
    double getPostLevel() const { return postLevel; }

private:
    static constexpr double kSilentLevel = 1e-5;
    static constexpr double kLevelFloor = 1e-9;

    // Root of the energy per channel; the block length is deliberately not divided out (pre and post share it).
    static double level (const juce::dsp::AudioBlock<T>& block)
    {
        double sum = 0.0;
        for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        {
            const auto* data = block.getChannelPointer (ch);
            for (size_t i = 0; i < block.getNumSamples(); ++i)
                sum += static_cast<double> (data[i]) * static_cast<double> (data[i]);
        }
        const auto channels = static_cast<double> (std::max<size_t> (1, block.getNumChannels()));
        return std::max (kLevelFloor, std::sqrt (sum / channels));
    }

    // any thread
    std::atomic<bool> isON{false};
    // audio thread: the switch for the running block, and the one the gain ramp last followed
    bool blockIsON = false;
    bool currentIsON = false;
    double lastGain = 0.0, preLevel = 0.0, postLevel = 0.0;
    Gain<T> gainDSP;
};
} // namespace kwdsp::gain
