/*
 * Checks the two ways of splitting a stereo buffer into a pair of one-channel buffers. Mid and
 * side come out as half the sum and half the difference, and combine() on the same buffer turns
 * them back into left and right. The left and right views share memory with the buffer, so writing
 * to them changes it directly.
 */
#include "dsp/splitter/LRSplitter.h"
#include "dsp/splitter/MSSplitter.h"

#include <gtest/gtest.h>

#include <random>

using kwdsp::splitter::LRSplitter;
using kwdsp::splitter::MSSplitter;

TEST (Splitter, MidSideOfUnitLeftIsHalfAndHalf)
{
    juce::AudioBuffer<double> b (2, 1);
    b.setSample (0, 0, 1.0);
    b.setSample (1, 0, 0.0);
    MSSplitter<double> ms;
    ms.split (b);
    EXPECT_EQ (ms.getMBuffer().getSample (0, 0), 0.5);
    EXPECT_EQ (ms.getSBuffer().getSample (0, 0), 0.5);
    ms.combine (b);
    // Left is mid plus side, 0.5 + 0.5 = 1, and right is mid minus side, 0. Halves are exact in
    // binary, so these checks need no tolerance.
    EXPECT_EQ (b.getSample (0, 0), 1.0);
    EXPECT_EQ (b.getSample (1, 0), 0.0);
}

TEST (Splitter, MidSideSplitThenCombineIsTheIdentity)
{
    juce::AudioBuffer<double> b (2, 512);
    std::mt19937 gen (11);
    std::normal_distribution<double> dist;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            b.setSample (ch, i, dist (gen));
    // A separate copy of the samples, so the expected values do not depend on what split() and
    // combine() do to b.
    juce::AudioBuffer<double> original (b);

    MSSplitter<double> ms;
    ms.split (b);
    for (int i = 0; i < 512; ++i)
    {
        const double l = original.getSample (0, i), r = original.getSample (1, i);
        ASSERT_NEAR (ms.getMBuffer().getSample (0, i), 0.5 * (l + r), 1e-15);
        ASSERT_NEAR (ms.getSBuffer().getSample (0, i), 0.5 * (l - r), 1e-15);
    }
    // Processing the side view processes the buffer itself.
    ms.getSBuffer().applyGain (1.0);
    ms.combine (b);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (b.getSample (ch, i), original.getSample (ch, i), 1e-14);
}

TEST (Splitter, LeftRightViewsReferToTheBuffer)
{
    juce::AudioBuffer<double> b (2, 64);
    b.clear();
    LRSplitter<double> lr;
    lr.split (b);
    EXPECT_EQ (lr.getLBuffer().getNumChannels(), 1);
    EXPECT_EQ (lr.getRBuffer().getNumSamples(), 64);
    lr.getRBuffer().setSample (0, 10, 3.0);
    lr.getLBuffer().setSample (0, 5, -2.0);
    EXPECT_EQ (b.getSample (1, 10), 3.0);
    EXPECT_EQ (b.getSample (0, 5), -2.0);
    // Sample 10 was written through the right view only, so the left channel must still hold its
    // cleared value there.
    EXPECT_EQ (b.getSample (0, 10), 0.0);
}
