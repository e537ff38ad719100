/*
 * Feeds constant signals through the gain classes, so the gain at each sample can be read straight
 * from the output. Each object is prepared for 48 kHz, given a target or a pair of signals, and
 * then run block by block. The current gain carries over between blocks, so later steps in a test
 * depend on where the earlier ones left it.
 */
#include "dsp/gain/AutoGain.h"
#include "dsp/gain/Gain.h"
#include "dsp/gain/SimpleGain.h"

#include <gtest/gtest.h>

using namespace kwdsp::gain;

namespace
{
// Runs ones through the gain in blocks and returns the gain applied to every sample.
template <typename G>
std::vector<double> appliedGains (G& g, int blocks, int blockSize = 48)
{
    std::vector<double> out;
    juce::AudioBuffer<double> b (2, blockSize);
    for (int k = 0; k < blocks; ++k)
    {
        // The gain is applied in place, so the ones must be written again before each block or the
        // gains would multiply up.
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), 1.0, blockSize);
        g.process (juce::dsp::AudioBlock<double> (b));
        for (int i = 0; i < blockSize; ++i)
        {
            // Both channels must get the same gain at the same sample, which is why recording
            // channel 0 is enough.
            EXPECT_EQ (b.getSample (0, i), b.getSample (1, i));
            out.push_back (b.getSample (0, i));
        }
    }
    return out;
}
} // namespace

TEST (Gain, RampMovesOneStepPerSampleAndHoldsTheTarget)
{
    Gain<double> g;
    // 0.05 s at 48 kHz is 2400 samples for a change of 1.0, hence a step of 1/2400.
    g.prepare ({48000.0, 64, 2}, 0.05);
    g.setGainLinear (1.01); // 0.01 at 1/2400 per sample: 24 samples
    juce::AudioBuffer<double> b (1, 64);
    juce::FloatVectorOperations::fill (b.getWritePointer (0), 1.0, 64);
    g.process<false> (juce::dsp::AudioBlock<double> (b));
    EXPECT_NEAR (b.getSample (0, 0), 1.0 + 1.0 / 2400.0, 1e-12);
    // Sample 0 already carries the first step, so the 24th and last one falls on index 23.
    EXPECT_NEAR (b.getSample (0, 23), 1.01, 1e-12);
    // Exact equality: after the ramp the target itself is applied, not a sum of steps with its
    // rounding error.
    for (int i = 24; i < 64; ++i)
        EXPECT_EQ (b.getSample (0, i), 1.01);
    EXPECT_FALSE (g.getIsRamping());

    g.setGainLinear (1.0);
    juce::FloatVectorOperations::fill (b.getWritePointer (0), 1.0, 64);
    // The way back takes 24 of the 64 samples, so the gain reaches exactly 1.0 within this block.
    // Had the audio been touched, sample 0 would read about 1.0096.
    g.process<true> (juce::dsp::AudioBlock<double> (b));
    EXPECT_EQ (b.getSample (0, 0), 1.0); // state only
    EXPECT_EQ (g.getCurrentGain(), 1.0);
}

TEST (SimpleGain, RampsUpOverFiftyMillisecondsPerUnit)
{
    SimpleGain<double> g;
    g.prepare ({48000.0, 48, 2});
    g.setGainLinear (2.0);
    // 60 blocks of 48 make 2880 samples, 480 more than the ramp from 1.0 to 2.0 needs.
    const auto gains = appliedGains (g, 60);
    for (size_t i = 0; i < 2399; ++i)
        ASSERT_LT (gains[i], 2.0);
    EXPECT_NEAR (gains[2399], 2.0, 1e-9);
    EXPECT_EQ (gains.back(), 2.0);
}

TEST (SimpleGain, ReturnToUnityFinishesItsRampWithoutAJump)
{
    SimpleGain<double> g;
    g.prepare ({48000.0, 48, 2});
    g.setGainLinear (2.0);
    // Run only to bring the gain to 2.0; the returned values are not needed.
    appliedGains (g, 60);

    g.setGainLinear (1.0);
    const auto down = appliedGains (g, 60);
    EXPECT_NEAR (down[0], 2.0 - 1.0 / 2400.0, 1e-9);
    // No sample may move by more than one step. Dropping the ramp as soon as the target is unity
    // would jump by up to 1.0 and fail here.
    for (size_t i = 1; i < down.size(); ++i)
        ASSERT_LE (std::abs (down[i] - down[i - 1]), 1.0 / 2400.0 + 1e-12) << i;
    EXPECT_EQ (down.back(), 1.0);

    // The next change starts from unity, not from the gain before.
    g.setGainLinear (1.5);
    const auto up = appliedGains (g, 1);
    EXPECT_NEAR (up[0], 1.0 + 1.0 / 2400.0, 1e-9);
}

TEST (AutoGain, StartsFromSilenceAndRisesTowardTheLevelRatio)
{
    AutoGain<double> ag;
    ag.prepare ({48000.0, 48, 2});
    ag.setON (true);
    ag.takeOverSwitch();
    juce::AudioBuffer<double> pre (2, 48), post (2, 48);
    double last = -1.0;
    // The target is 0.5 / 0.25 = 2. At 1/48000 per sample the climb from 0 takes 96000 samples, or
    // 2 s, which leaves half a second at the target.
    for (int k = 0; k < 2500; ++k) // 2.5 s
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 48; ++i)
            {
                // post is scaled in place, so it is set back to 0.25 for each block to keep the
                // level ratio at 2.
                pre.setSample (ch, i, 0.5);
                post.setSample (ch, i, 0.25);
            }
        ag.process (juce::dsp::AudioBlock<double> (pre), juce::dsp::AudioBlock<double> (post), false);
        if (k == 0)
        {
            EXPECT_NEAR (post.getSample (0, 0), 0.25 / 48000.0, 1e-12); // one step up from 0
        }
        if (k == 499)
        {
            EXPECT_NEAR (ag.getCurrentGain(), 0.5, 1e-9); // after 0.5 s the gain is 0.5
        }
        last = post.getSample (0, 47);
    }
    EXPECT_NEAR (ag.getCurrentGain(), 2.0, 1e-9);
    EXPECT_NEAR (last, 0.5, 1e-9);

    // A quiet reference (1e-5 or less) keeps the target where it was.
    juce::AudioBuffer<double> quiet (2, 48), loud (2, 48);
    quiet.clear();
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (loud.getWritePointer (ch), 0.9, 48);
    // If the silent reference pulled the target down, the gain could fall by up to 48/48000 =
    // 0.001 in this block, far beyond the tolerance. The held gain of 2 would take 0.9 to 1.8, so
    // the output meets the clamp.
    ag.process (juce::dsp::AudioBlock<double> (quiet), juce::dsp::AudioBlock<double> (loud), false);
    EXPECT_NEAR (ag.getCurrentGain(), 2.0, 1e-9);
    EXPECT_EQ (loud.getSample (0, 0), 1.0); // clamped to full scale
}
