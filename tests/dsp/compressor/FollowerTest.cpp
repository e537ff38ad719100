/*
 * Checks the envelope follower's smoothing against closed-form one-pole values. The tests share a
 * helper that sets both times, prepares at 1000 blocks per second and then takes the pending
 * settings, so one process call stands for one millisecond. Times set later have no effect until
 * updateIfPending runs again.
 */
#include "dsp/compressor/Follower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using Follower = kwdsp::compressor::Follower<double>;

constexpr double kBlockRate = 1000.0;

void configure (Follower& f, double attackMs, double releaseMs)
{
    f.setAttack (attackMs);
    f.setRelease (releaseMs);
    f.prepare (kBlockRate);
    f.updateIfPending();
}
} // namespace

TEST (Follower, AttackAndReleaseReachTheirStepInTheirTime)
{
    struct Case
    {
        double attack, release;
    };
    for (const auto& c : {Case{5.0, 50.0}, Case{100.0, 500.0}, Case{40.0, 4000.0}})
    {
        Follower f;
        configure (f, c.attack, c.release);
        const double step = 12.0;
        const auto attackBlocks = static_cast<int> (c.attack * kBlockRate / 1000.0);
        for (int i = 0; i < attackBlocks; ++i)
            f.process (step);
        // after its time a one-pole with this scale covers 1 - e^(-2π) of the step
        EXPECT_NEAR (f.getState(), step * (1.0 - std::exp (-2.0 * std::numbers::pi)), 1e-9) << c.attack;

        // Far more blocks than the longest attack of 100 ms, so the state settles on 12 and the
        // release is measured from the full step.
        for (int i = 0; i < 20000; ++i)
            f.process (step);
        const auto releaseBlocks = static_cast<int> (c.release * kBlockRate / 1000.0);
        for (int i = 0; i < releaseBlocks; ++i)
            f.process (0.0);
        EXPECT_NEAR (f.getState(), step * std::exp (-2.0 * std::numbers::pi), 1e-9) << c.release;
    }
}

TEST (Follower, TinyTimesJumpInOneBlock)
{
    // With no usable time, NaN included, the output must equal the input exactly in both
    // directions: up to 9, then down to 2.
    for (const auto tiny : {0.0009, 0.0, -1.0, std::nan ("")})
    {
        Follower f;
        configure (f, tiny, tiny);
        EXPECT_EQ (f.process (9.0), 9.0) << tiny;
        EXPECT_EQ (f.process (2.0), 2.0) << tiny;
        EXPECT_TRUE (std::isfinite (f.getState()));
    }
}

TEST (Follower, TimesApplyAtTheNextUpdateAndPrepareResets)
{
    Follower f;
    configure (f, 1000.0, 1000.0);
    f.setAttack (0.0);
    // At 1000 ms one block covers about 1 - e^(-2π/1000), or 0.6 %, of the step, so the state is
    // near 0.04.
    EXPECT_LT (f.process (6.0), 1.0); // still the slow attack
    f.updateIfPending();
    EXPECT_EQ (f.process (6.0), 6.0);

    f.prepare (0.0); // an invalid rate must not poison the coefficients
    EXPECT_EQ (f.getState(), 0.0);
    f.updateIfPending();
    EXPECT_TRUE (std::isfinite (f.process (3.0)));
}
