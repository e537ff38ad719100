#pragma once

#include "dsp/gain/Gain.h"

#include <atomic>

namespace kwdsp::gain
{
/**
    A fixed gain set from any thread and reached by a 50 ms-per-unit ramp on the audio thread. At unity (and once
    any ramp has arrived there) the block is left untouched.
*/
template <typename T>
class SimpleGain
{
public:
    static constexpr double kRampTime = 0.05;

    SimpleGain() = default;

    /** Message thread; allocates. */
    void prepare (const juce::dsp::ProcessSpec& spec) { gainDSP.prepare (spec, kRampTime); }

    /** Linear gain. Any thread. */
    void setGainLinear (double g) { gain.store (g); }
    double getGainLinear() const { return gain.load(); }

    /** Takes the latest gain at once instead of ramping to it. Audio thread. */
    void jumpToTarget() { gainDSP.jumpTo (gain.load()); }

    /** Applies the gain to block. Audio thread. */
    void process (juce::dsp::AudioBlock<T> block)
    {
        const double g = gain.load();
        // Skip only when nothing is left to do: a ramp back to unity must still run to its end, otherwise the
        // gain would jump and the next change would start from a stale value.
        if (std::abs (g - 1.0) <= kUnityTolerance && std::abs (gainDSP.getCurrentGain() - 1.0) <= kUnityTolerance)
            return;
        gainDSP.setGainLinear (g);
        gainDSP.template process<false> (block);
    }

    const Gain<T>& getGainDSP() const { return gainDSP; }

private:
    static constexpr double kUnityTolerance = 1e-6;

    // any thread
    std::atomic<double> gain{1.0};
    // audio thread
    Gain<T> gainDSP;
};
} // namespace kwdsp::gain
