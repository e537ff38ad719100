#pragma once

#include "dsp/SampleRate.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace kwdsp::gain
{
/**
    A linear gain that moves toward its target at a constant rate (one unit of gain per rampTime seconds).
    prepare on the message thread (allocates); the rest on the audio thread.
*/
template <typename T>
class Gain
{
public:
    Gain() = default;

    /** Sets the ramp rate from the sample rate and the time (s) a change of 1.0 takes; sizes the per-sample gains to
        the largest block. Keeps the current gain. */
    void prepare (const juce::dsp::ProcessSpec& spec, double rampTime)
    {
        const double fs = clampSampleRate (spec.sampleRate);
        rampStep = 1.0 / (std::max (rampTime, 1e-9) * fs);
        upStep = rampStep;
        downStep = -rampStep;
        gains.resize (std::max<size_t> (1, spec.maximumBlockSize));
    }

    /** New target (linear); the ramp starts at the next process. */
    void setGainLinear (double g)
    {
        targetGain = g;
        const double d = std::abs (currentGain - g);
        if (d >= kEpsilon)
            isIncreasing = currentGain < g;
        isRamping = d >= kEpsilon ? 1 : 0;
    }

    /** Applies the gain to every channel of block (onlyState false), or only advances the ramp (onlyState true). */
    template <bool onlyState>
    void process (juce::dsp::AudioBlock<T> block)
    {
        const auto numSamples = block.getNumSamples();
        // Blocks longer than prepared are handled in pieces, so the ramp never writes past its storage.
        for (size_t start = 0; start < numSamples; start += gains.size())
        {
            const size_t n = std::min (gains.size(), numSamples - start);
            auto sub = block.getSubBlock (start, n);
            if (isRamping != 0)
            {
                for (size_t i = 0; i < n; ++i)
                    gains[i] = nextGain();
                if constexpr (!onlyState)
                    for (size_t ch = 0; ch < sub.getNumChannels(); ++ch)
                    {
                        auto* data = sub.getChannelPointer (ch);
                        for (size_t i = 0; i < n; ++i)
                            data[i] *= static_cast<T> (gains[i]);
                    }
            }
            else if constexpr (!onlyState)
                sub.multiplyBy (static_cast<T> (currentGain));
        }
    }

    double getCurrentGain() const { return currentGain; }
    double getTargetGain() const { return targetGain; }
    bool getIsRamping() const { return isRamping != 0; }
    bool getIsIncreasing() const { return isIncreasing; }

    /** Takes a gain (linear) at once, without a ramp. */
    void jumpTo (double g)
    {
        currentGain = targetGain = g;
        isRamping = 0;
    }

    /** Restarts from a gain of 0 with no ramp (the automatic gain's switch-on). */
    void restartFromSilence()
    {
        if (std::abs (currentGain - 1.0) >= kEpsilon)
            isIncreasing = currentGain < 1.0;
        isRamping = 0;
        currentGain = 0.0;
        targetGain = 0.0;
    }

private:
    static constexpr double kEpsilon = 1e-10;

    double nextGain()
    {
        if (isRamping == 0)
            return currentGain;
        currentGain += isIncreasing ? upStep : downStep;
        if ((isIncreasing && currentGain >= targetGain) || (!isIncreasing && currentGain <= targetGain))
        {
            currentGain = targetGain;
            isRamping = 0;
        }
        return currentGain;
    }

    // audio thread
    double currentGain = 1.0, targetGain = 1.0;
    double rampStep = 0.0, upStep = 0.0, downStep = 0.0;
    int isRamping = 0;
    bool isIncreasing = false;
    std::vector<double> gains;
};
} // namespace kwdsp::gain
