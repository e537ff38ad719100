/*
 * Compares the compressor's static curve, level in and reduction in dB out, with a separately
 * written soft knee. The tests set the parameters and call updateIfPending before reading, because
 * getReduction keeps using the old values until then. Besides the curve itself they cover its
 * joins, the threshold offsets and settings that would otherwise divide by zero or carry NaN.
 */
#include "dsp/compressor/GainComputer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Computer = kwdsp::compressor::GainComputer<double>;

// The knee width is given as a half width: the knee spans threshold - halfWidth to threshold +
// halfWidth.
void configure (Computer& c, double threshold, double halfWidth, double ratio)
{
    c.setThreshold (threshold);
    c.setKneeWidth (halfWidth);
    c.setRatio (ratio);
    c.updateIfPending();
}

/** The textbook soft knee, written out independently. */
double expectedReduction (double x, double t, double w, double r)
{
    if (x <= t - w)
        return 0.0;
    if (x >= t + w)
        return (x - t) * (1.0 - 1.0 / r);
    // At the upper join the square is (2w)², so this gives (1 - 1/r)·w, the same as the linear
    // branch. With w = 3 and r = 8 both give 2.625.
    return (1.0 - 1.0 / r) * (x - t + w) * (x - t + w) / (4.0 * w);
}
} // namespace

TEST (GainComputer, MatchesTheSoftKneeCurve)
{
    struct Case
    {
        double t, w, r;
    };
    const Case cases[] = {{-30.0, 0.25, 10.0}, {-18.0, 6.0, 2.0}, {0.0, 12.0, 20.0}, {-50.0, 0.1, 1.5}};
    for (const auto& c : cases)
    {
        Computer computer;
        configure (computer, c.t, c.w, c.r);
        // A step of 0.125 is exact in binary, so x gathers no rounding error over the sweep.
        for (double x = -120.0; x <= 20.0; x += 0.125)
            ASSERT_NEAR (computer.getReduction (x), expectedReduction (x, c.t, c.w, c.r), 1e-9)
                << "t " << c.t << " w " << c.w << " r " << c.r << " x " << x;
    }
}

TEST (GainComputer, RatioOneNeverReduces)
{
    Computer computer;
    configure (computer, -40.0, 6.0, 1.0);
    for (double x = -240.0; x <= 40.0; x += 0.5)
        ASSERT_EQ (computer.getReduction (x), 0.0) << x;
}

TEST (GainComputer, KneeJoinsAreContinuous)
{
    Computer computer;
    configure (computer, -20.0, 3.0, 8.0);
    const double eps = 1e-7;
    for (const auto join : {-23.0, -17.0})
    {
        const auto below = computer.getReduction (join - eps);
        const auto above = computer.getReduction (join + eps);
        EXPECT_NEAR (below, above, 1e-6) << join;
        // the slopes meet too: 0 below the knee, 1 - 1/R above it
        const auto slopeBelow = (computer.getReduction (join) - computer.getReduction (join - 1e-4)) / 1e-4;
        // Inside the knee the slope changes by 0.875 / 6 per dB, so a difference over 1e-4 dB is
        // off by only about 7e-6, well within the tolerance.
        const auto slopeAbove = (computer.getReduction (join + 1e-4) - computer.getReduction (join)) / 1e-4;
        EXPECT_NEAR (slopeBelow, slopeAbove, 1e-3) << join;
    }
    EXPECT_EQ (computer.getReduction (-23.0), 0.0);                              // at kneeLow: unchanged
    EXPECT_NEAR (computer.getReduction (-17.0), 3.0 * (1.0 - 1.0 / 8.0), 1e-12); // at kneeHigh: linear segment
}

TEST (GainComputer, ThresholdOffsetsAddAndWaitForTheAudioThread)
{
    Computer c;
    configure (c, -30.0, 0.5, 4.0);
    c.setThresholdDelta (-5.0);
    c.setQThreshDelta (-3.0);
    // The offsets are still pending, so the threshold is -30 and the reduction 20 · 0.75 = 15.
    // After the update it is -30 - 5 - 3 = -38, which gives 28 · 0.75 = 21.
    EXPECT_NEAR (c.getReduction (-10.0), expectedReduction (-10.0, -30.0, 0.5, 4.0), 1e-12);
    c.updateIfPending();
    EXPECT_NEAR (c.getReduction (-10.0), expectedReduction (-10.0, -38.0, 0.5, 4.0), 1e-12);
}

TEST (GainComputer, DegenerateSettingsStayFinite)
{
    Computer hard;
    configure (hard, -20.0, 0.0, 4.0); // no knee at all
    EXPECT_EQ (hard.getReduction (-20.0), 0.0);
    EXPECT_NEAR (hard.getReduction (-10.0), 7.5, 1e-12);

    for (const auto badRatio : {0.0, -3.0, std::nan ("")})
    {
        Computer c;
        configure (c, -20.0, 1.0, badRatio);
        for (double x = -60.0; x <= 20.0; x += 1.0)
            ASSERT_EQ (c.getReduction (x), 0.0) << badRatio;
    }
}
