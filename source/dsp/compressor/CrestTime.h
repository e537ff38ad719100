#pragma once

#include <algorithm>
#include <atomic>

namespace kwdsp::compressor
{
/**
    Automatic attack (or release) time of a dynamic band from the crest of its dynamics: a smoothed peak track of
    the side-chain input against a smoothed track of the band's gain reduction. The larger their ratio above 1, the
    further the time moves from the base time toward the target time, scaled by the mix. Stepped once per
    sub-block, all in single precision; the audio thread uses the result directly.

    Threads: the five settings on any thread (atomic); update on the audio thread; getTime on any thread.
*/
class CrestTime final
{
public:
    /** Base time in ms, reached when the crest is 1 or less. */
    void setBase (float ms) noexcept { base.store (ms); }
    /** Target time in ms, approached as the crest grows. */
    void setTarget (float ms) noexcept { target.store (ms); }
    /** Smoothing of the peak track, 0 (coefficient 0.9) to 1 (0.999). */
    void setPeakSmooth (float amount) noexcept { peakSmooth.store (amount); }
    /** Smoothing of the reduction track, 0 (coefficient 0.9) to 1 (0.999). */
    void setRmsSmooth (float amount) noexcept { rmsSmooth.store (amount); }
    /** Share of the distance from base to target the time may travel, 0 to 1. */
    void setMix (float amount) noexcept { mix.store (amount); }

    float getBase() const noexcept { return base.load(); }
    float getTarget() const noexcept { return target.load(); }
    float getPeakSmooth() const noexcept { return peakSmooth.load(); }
    float getRmsSmooth() const noexcept { return rmsSmooth.load(); }
    float getMix() const noexcept { return mix.load(); }

    /** One step: peakDb is the peak of the band's unfiltered side input (dB), reduction the gain computer's
        reduction (dB) for the sub-block. Returns the new time in ms. Audio thread, a handful of operations. */
    float update (float peakDb, float reduction) noexcept
    {
        const auto aPeak = peakSmooth.load() * kSmoothSpan + kSmoothBase;
        peakState = std::max ((1.f - aPeak) * peakDb + aPeak * peakState, reduction);

        const auto aRms = rmsSmooth.load() * kSmoothSpan + kSmoothBase;
        rmsState = (1.f - aRms) * reduction + aRms * rmsState;

        const auto crest = rmsState > 0.f ? std::max (peakState / rmsState, 0.f) : 0.f;

        const auto from = base.load();
        const auto distance = target.load() - from;
        const auto value = from + mix.load() * (crest > 1.f ? distance - distance / crest : 0.f);
        time.store (value);
        return value;
    }

    /** The time the last update computed, in ms (0 before the first). Any thread. */
    float getTime() const noexcept { return time.load(); }

private:
    // A smoothing amount of 0..1 maps to a one-pole coefficient of 0.9..0.999; the span is kept as the
    // single-precision difference so the coefficients match the stored tables.
    static constexpr float kSmoothBase = 0.9f;
    static constexpr float kSmoothSpan = 0.999f - 0.9f;

    // any thread
    std::atomic<float> base { 0.f }, target { 0.f }, peakSmooth { 0.f }, rmsSmooth { 0.f }, mix { 0.f };
    std::atomic<float> time { 0.f };

    // audio thread: both tracks start at 0 and are never reset, not even by prepare
    float peakState = 0.f;
    float rmsState = 0.f;
};
} // namespace kwdsp::compressor
