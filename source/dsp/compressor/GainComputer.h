#pragma once

#include "dsp/TakeFlag.h"
#include <atomic>
#include <cmath>

namespace kwdsp::compressor
{
/**
    Soft-knee gain computer in dB. The threshold is T = threshold + thresholdDelta +
    qThreshDelta; the knee spans T - W .. T + W (W is the HALF width); above it the output
    rises by 1/R dB per dB. Inside the knee a quadratic joins both segments continuously:
    y = x + (1/R - 1)/(4W) · (x - T + W)².

    Threads: setters on any thread (atomic store, then flag); updateIfPending and
    getReduction on the audio thread.
*/
template <typename T>
class GainComputer
{
public:
    void setThreshold (T v)
    {
        threshold.store (v);
        toUpdate.store (true);
    }
    void setThresholdDelta (T v)
    {
        thresholdDelta.store (v);
        toUpdate.store (true);
    }
    void setQThreshDelta (T v)
    {
        qThreshDelta.store (v);
        toUpdate.store (true);
    }
    /** Ratio, 1 or more (1 = no reduction); an invalid ratio (0, negative, NaN) acts as 1. */
    void setRatio (T v)
    {
        ratio.store (v);
        toUpdate.store (true);
    }
    /** Half the knee width in dB. */
    void setKneeWidth (T v)
    {
        kneeWidth.store (v);
        toUpdate.store (true);
    }

    /** Recomputes the curve at the next updateIfPending. Any thread. */
    void requestUpdate() { toUpdate.store (true); }

    T getThreshold() const { return threshold.load(); }
    T getThresholdDelta() const { return thresholdDelta.load(); }
    T getQThreshDelta() const { return qThreshDelta.load(); }
    T getRatio() const { return ratio.load(); }
    T getKneeWidth() const { return kneeWidth.load(); }

    /** Recomputes the curve when a value changed since the last call. Audio thread. */
    void updateIfPending()
    {
        if (!takeFlag (toUpdate))
            return;

        const auto t = threshold.load() + thresholdDelta.load() + qThreshDelta.load();
        const auto w = kneeWidth.load();
        auto r = ratio.load();
        if (!(r > T (0)))
            r = T (1);

        kneeLow = t - w;
        kneeHigh = t + w;
        kneeOffset = -(t - w);
        // an empty knee never reaches the quadratic; keep its coefficient finite anyway
        kneeCoeff = w > T (0) ? (T (1) / r - T (1)) / (T (4) * w) : T (0);
        linearSlope = T (1) / r;
        linearIntercept = (T (1) - T (1) / r) * t;
    }

    /** Output level y for an input level x, both in dB. Audio thread. */
    T getOutput (T x) const
    {
        if (x <= kneeLow)
            return x;
        if (x >= kneeHigh)
            return linearSlope * x + linearIntercept;
        const auto d = x + kneeOffset;
        return x + kneeCoeff * d * d;
    }

    /** Gain reduction x - y in dB (0 below the knee). Audio thread. */
    T getReduction (T x) const { return x - getOutput (x); }

private:
    // any thread
    std::atomic<T> threshold{T (-18)}, thresholdDelta{T (0)}, qThreshDelta{T (0)};
    std::atomic<T> ratio{T (2)}, kneeWidth{T (0.25)};
    std::atomic<bool> toUpdate{true};

    // audio thread
    T kneeLow = T (0), kneeHigh = T (0), kneeCoeff = T (0), kneeOffset = T (0);
    T linearSlope = T (1), linearIntercept = T (0);
};
} // namespace kwdsp::compressor
