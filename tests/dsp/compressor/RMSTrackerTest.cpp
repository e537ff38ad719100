#include "dsp/compressor/RMSTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
using Tracker = kwdsp::compressor::RMSTracker<double, false>;

constexpr double kTrackerBlockRate = 1000.0; // 1 ms sub-blocks
constexpr int kBlock = 48;            // at 48 kHz

/** One block of a sine with exactly one period (1 kHz at 48 kHz) on every channel. */
juce::AudioBuffer<double> sineBlock (int channels, double amplitude)
{
    juce::AudioBuffer<double> b (channels, kBlock);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < kBlock; ++i)
            b.setSample (ch, i, amplitude * std::sin (2.0 * std::numbers::pi * i / kBlock));
    return b;
}

/** One block of a constant value whose mean square is ms on one channel. */
juce::AudioBuffer<double> dcBlock (double ms)
{
    juce::AudioBuffer<double> b (1, kBlock);
    for (int i = 0; i < kBlock; ++i)
        b.setSample (0, i, std::sqrt (ms));
    return b;
}

void configure (Tracker& t, double windowSeconds)
{
    t.setMaximumTime (static_cast<double> (40 * 0.001f)); // the longest window, as the engine computes it
    t.setTime (windowSeconds);
    t.prepare (kTrackerBlockRate);
    t.updateWindow();
}

double dB (double meanSquare)
{
    return 10.0 * std::log10 (meanSquare);
}
} // namespace

TEST (RMSTracker, RingAndWindowSizes)
{
    Tracker t;
    configure (t, 0.02);
    EXPECT_EQ (t.getCapacity(), 40u);
    EXPECT_EQ (t.getWindowSize(), 20u);

    // a window longer than the ring is held at the ring's length
    t.setTime (10.0);
    t.updateWindow();
    EXPECT_EQ (t.getWindowSize(), 40u);
    for (int i = 0; i < 100; ++i)
        t.process (dcBlock (0.5));
    EXPECT_NEAR (t.getLevel(), dB (0.5), 1e-9);

    // no time at all still averages one block
    Tracker shortest;
    configure (shortest, 0.0);
    EXPECT_EQ (shortest.getWindowSize(), 1u);
}

TEST (RMSTracker, LevelOfASineAndOfTwoChannels)
{
    const double amplitude = std::pow (10.0, -10.0 / 20.0);
    Tracker mono;
    configure (mono, 0.005);
    Tracker stereo;
    configure (stereo, 0.005);
    for (int i = 0; i < 10; ++i)
    {
        mono.process (sineBlock (1, amplitude));
        stereo.process (sineBlock (2, amplitude));
    }
    EXPECT_NEAR (mono.getLevel(), dB (amplitude * amplitude / 2.0), 1e-9);
    EXPECT_NEAR (stereo.getLevel() - mono.getLevel(), 10.0 * std::log10 (2.0), 1e-9);
}

TEST (RMSTracker, LevelRisesOverTheFirstWindow)
{
    Tracker t;
    configure (t, 0.01);
    for (int k = 1; k <= 12; ++k)
    {
        t.process (dcBlock (0.25));
        const auto filled = std::min (k, 10);
        EXPECT_NEAR (t.getLevel(), dB (0.25 * filled / 10.0), 1e-9) << "after " << k << " blocks";
    }
}

TEST (RMSTracker, ShorterWindowDropsOldestEntriesLongerKeepsThem)
{
    Tracker t;
    configure (t, 0.01);
    for (int m = 1; m <= 10; ++m)
        t.process (dcBlock (m));
    EXPECT_NEAR (t.getLevel(), dB (55.0 / 10.0), 1e-9);

    t.setTime (0.004);
    EXPECT_NEAR (t.getLevel(), dB (55.0 / 10.0), 1e-9); // nothing moves before the audio thread takes it
    t.updateWindow();
    EXPECT_EQ (t.getCount(), 4u);
    EXPECT_NEAR (t.getLevel(), dB ((7.0 + 8.0 + 9.0 + 10.0) / 4.0), 1e-9);

    t.setTime (0.01);
    t.updateWindow();
    EXPECT_NEAR (t.getLevel(), dB (34.0 / 10.0), 1e-9);
    t.process (dcBlock (11.0));
    EXPECT_NEAR (t.getLevel(), dB (45.0 / 10.0), 1e-9);
}

TEST (RMSTracker, SilenceAndEmptyBlocks)
{
    Tracker t;
    configure (t, 0.01);
    EXPECT_EQ (t.getLevel(), -120.0);
    t.process (sineBlock (2, 0.0));
    EXPECT_EQ (t.getLevel(), -120.0);

    t.process (dcBlock (1.0));
    const auto before = t.getLevel();
    juce::AudioBuffer<double> empty (2, 0);
    t.process (empty);
    EXPECT_EQ (t.getLevel(), before);
    EXPECT_TRUE (std::isfinite (t.getLevel()));

    // a silly rate still gives a finite, usable ring
    Tracker odd;
    odd.setMaximumTime (0.04);
    odd.prepare (std::numeric_limits<double>::infinity());
    odd.prepare (-5.0);
    EXPECT_EQ (odd.getCapacity(), 1u);
}
