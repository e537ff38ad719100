/*
 * Feeds 1 kHz sines to the loudness meter and to the matcher that compares two signals. Audio goes
 * in as 1 ms sub-blocks, from which the meter builds 100 ms blocks and then gated windows, so
 * readings depend on how much has been fed since prepare() or reset(). A reading of exactly 0.0
 * stands for no result yet.
 */
#include "dsp/loudness/LUFSMatcher.h"
#include "dsp/loudness/LUFSMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kwdsp::loudness;

namespace
{
constexpr double kMeterRate = 48000.0;

// Feeds seconds of a 1 kHz sine at the given level (dBFS, peak) in both channels, in sub-blocks of 48 samples.
void feedSine (LUFSMeter<double, 2, true>& meter, double dbfs, double seconds, double& phase)
{
    // The level is the sine's peak: -20 dBFS gives an amplitude of 0.1.
    const double amplitude = std::pow (10.0, dbfs / 20.0);
    juce::AudioBuffer<double> b (2, 48);
    // The cast drops any part of a sub-block; 0.3 s gives 300 of them.
    const auto blocks = static_cast<int> (seconds * kMeterRate / 48.0);
    for (int k = 0; k < blocks; ++k)
    {
        for (int i = 0; i < 48; ++i)
        {
            const double x = amplitude * std::sin (phase);
            // One cycle is 48 samples. The caller keeps the phase, so consecutive calls join
            // without a click that would add energy of its own.
            phase += 2.0 * std::numbers::pi * 1000.0 / kMeterRate;
            b.setSample (0, i, x);
            b.setSample (1, i, x);
        }
        meter.process (juce::dsp::AudioBlock<double> (b));
    }
}
} // namespace

TEST (LUFSMeter, StereoSineReadsItsLevel)
{
    // A 1 kHz sine at -23 dBFS in both channels measures -23 LUFS (the reference level of loudness meters).
    for (const double level : {-23.0, -33.0, -10.0})
    {
        // A new meter for each level, since the integrated value covers everything fed to it.
        LUFSMeter<double, 2, true> meter;
        meter.prepare ({kMeterRate, 48, 2});
        double phase = 0.0;
        feedSine (meter, level, 5.0, phase);
        EXPECT_NEAR (meter.getIntegratedLoudness(), level, 0.1);
    }
}

TEST (LUFSMeter, RelativeGateIgnoresTheQuietParts)
{
    // 10 s at -36, 60 s at -23, 10 s at -36 dBFS: the quiet parts fall below the relative gate, so -23 LUFS.
    LUFSMeter<double, 2, true> meter;
    meter.prepare ({kMeterRate, 48, 2});
    double phase = 0.0;
    feedSine (meter, -36.0, 10.0, phase);
    feedSine (meter, -23.0, 60.0, phase);
    feedSine (meter, -36.0, 10.0, phase);
    // Without the gate the energy average over all 80 s would be about -24.2, well outside the
    // tolerance. The relative gate sits 10 below that, near -34.2, so the parts at -36 drop out.
    EXPECT_NEAR (meter.getIntegratedLoudness(), -23.0, 0.1);
}

TEST (LUFSMeter, SilenceAndTheFirstWindows)
{
    LUFSMeter<double, 2, true> meter;
    meter.prepare ({kMeterRate, 48, 2});
    EXPECT_EQ (meter.getBlockSize(), 4800);
    double phase = 0.0;
    feedSine (meter, -200.0, 2.0, phase);
    // The signal is far below the absolute gate of -70 LUFS, so no window counts and the reading
    // stays 0.0.
    EXPECT_EQ (meter.getIntegratedLoudness(), 0.0);

    meter.reset();
    feedSine (meter, -20.0, 0.3, phase); // three 100 ms blocks only fill the history
    EXPECT_EQ (meter.getIntegratedLoudness(), 0.0);
    // The fourth 100 ms block completes the first 400 ms window, and with it the first reading.
    feedSine (meter, -20.0, 0.1, phase);
    EXPECT_NEAR (meter.getIntegratedLoudness(), -20.0, 0.2);
}

TEST (LUFSMeter, VeryLoudSignalsGiveAFiniteLoudness)
{
    LUFSMeter<double, 2, true> meter;
    meter.prepare ({kMeterRate, 48, 2});
    double phase = 0.0;
    // +20 dBFS is an amplitude of 10, ten times full scale, and it must be neither clipped nor
    // left out.
    feedSine (meter, 20.0, 2.0, phase);
    const double loudness = meter.getIntegratedLoudness();
    EXPECT_TRUE (std::isfinite (loudness));
    EXPECT_NEAR (loudness, 20.0, 0.2);
}

TEST (LUFSMatcher, PublishesTheDifferenceOncePerSecond)
{
    LUFSMatcher<double, 2, true> matcher;
    matcher.prepare ({kMeterRate, 48, 2});
    juce::AudioBuffer<double> pre (2, 48), post (2, 48);
    double phase = 0.0;
    const double a = std::pow (10.0, -23.0 / 20.0), b = std::pow (10.0, -20.0 / 20.0);
    for (int k = 0; k < 2000; ++k)
    {
        for (int i = 0; i < 48; ++i)
        {
            const double s = std::sin (phase);
            phase += 2.0 * std::numbers::pi * 1000.0 / kMeterRate;
            for (int ch = 0; ch < 2; ++ch)
            {
                pre.setSample (ch, i, a * s);
                post.setSample (ch, i, b * s);
            }
        }
        matcher.process (pre, post);
        // Each pass is 1 ms, so k = 998 ends at 999 ms with nothing published, and k = 999
        // completes the first second.
        if (k == 998)
        {
            EXPECT_EQ (matcher.getDiff(), 0.0);
        }
        if (k == 999)
        {
            // The difference is post minus pre, -20 - (-23) = 3, so it is positive when the
            // processed signal is the louder one.
            EXPECT_NEAR (matcher.getDiff(), 3.0, 0.05);
        }
    }
    matcher.reset();
    EXPECT_EQ (matcher.getDiff(), 0.0);
}
