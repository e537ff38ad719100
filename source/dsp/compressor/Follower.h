#pragma once

#include "dsp/TakeFlag.h"
#include <atomic>
#include <cmath>
#include <numbers>

namespace kwdsp::compressor
{
/**
    Attack/release smoother of the gain reduction (dB), stepped once per sub-block. A rising
    input follows the attack coefficient, a falling one the release coefficient; each is
    exp(-2000π / (blockRate · time_ms)), so the state covers 1 - e^(-2π) (99.8 %) of a step
    in the given time. Times below 0.001 ms give a coefficient of 0 (the state jumps).

    Threads: setAttack/setRelease on any thread; prepare on the message thread; the rest on
    the audio thread.
*/
template <typename T>
class Follower
{
public:
    static constexpr T kMinTimeMs = T (0.001);

    /** Blocks per second; resets the state. Invalid rates (0, negative, NaN) are taken as 1000. Message thread. */
    void prepare (double blockRate)
    {
        const auto rate = std::isfinite (blockRate) && blockRate > 0.0 ? blockRate : 1000.0;
        timeScale = static_cast<T> (-2000.0 * std::numbers::pi / rate);
        state = T (0);
        toUpdate.store (true);
    }

    /** Attack time in ms. Any thread. */
    void setAttack (T ms)
    {
        attackTime.store (ms);
        toUpdate.store (true);
    }
    /** Release time in ms. Any thread. */
    void setRelease (T ms)
    {
        releaseTime.store (ms);
        toUpdate.store (true);
    }
    T getAttack() const { return attackTime.load(); }
    T getRelease() const { return releaseTime.load(); }

    /** Recomputes the coefficients when a time or the rate changed. Audio thread. */
    void updateIfPending()
    {
        if (!takeFlag (toUpdate))
            return;
        attackCoeff = coefficient (attackTime.load());
        releaseCoeff = coefficient (releaseTime.load());
    }

    /** One step toward the input reduction r (dB); returns the new state. Audio thread. */
    T process (T r)
    {
        const auto c = state <= r ? attackCoeff : releaseCoeff;
        state = c * state + (T (1) - c) * r;
        return state;
    }

    T getState() const noexcept { return state; }

private:
    T coefficient (T ms) const
    {
        // the negated comparison also sends NaN to the jump
        return !(ms >= kMinTimeMs) ? T (0) : std::exp (timeScale / ms);
    }

    // any thread
    std::atomic<T> attackTime{T (1)}, releaseTime{T (1)};
    std::atomic<bool> toUpdate{true};

    // audio thread
    T timeScale = static_cast<T> (-std::numbers::pi / 24.0);
    T attackCoeff = T (0), releaseCoeff = T (0);
    T state = T (0);
};
} // namespace kwdsp::compressor
