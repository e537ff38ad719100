/*
 * Verifies the delay line sample by sample, first with a single impulse and then with a running
 * count whose values reveal their own position. A delay is requested in seconds and converted to
 * samples at the prepared rate; the request shows at once, but the applied delay follows only when
 * the next block is processed. The line keeps its history across process calls, so results must
 * not depend on block size.
 */
#include "dsp/delay/SampleDelay.h"

#include <gtest/gtest.h>

using kwdsp::delay::SampleDelay;

namespace
{
// Returns the sample index where the impulse comes out, or -1 if it does not appear within the
// blocks run. The right channel carries the opposite sign, so swapped or mixed channels show up,
// and a second output impulse fails the check on found.
int impulsePosition (SampleDelay<double>& d, int blockSize, int total)
{
    int found = -1;
    for (int start = 0; start < total; start += blockSize)
    {
        juce::AudioBuffer<double> b (2, blockSize);
        b.clear();
        if (start == 0)
        {
            b.setSample (0, 0, 1.0);
            b.setSample (1, 0, -1.0);
        }
        d.process (b);
        for (int i = 0; i < blockSize; ++i)
            if (b.getSample (0, i) != 0.0)
            {
                EXPECT_EQ (b.getSample (0, i), 1.0);
                EXPECT_EQ (b.getSample (1, i), -1.0);
                EXPECT_EQ (found, -1);
                found = start + i;
            }
    }
    return found;
}
} // namespace

TEST (SampleDelay, MovesAnImpulseByTheDelayInSamples)
{
    SampleDelay<double> d;
    d.setMaximumDelayInSamples (1024);
    d.prepare ({48000.0, 64, 2});
    EXPECT_EQ (impulsePosition (d, 64, 1024), 0); // no delay: untouched

    d.setDelay (0.01);
    EXPECT_EQ (d.getRequestedDelaySamples(), 480);
    EXPECT_EQ (impulsePosition (d, 64, 1024), 480);

    d.setDelay (0.0005); // 24 samples
    d.prepare ({48000.0, 64, 2});
    EXPECT_EQ (impulsePosition (d, 17, 1024), 24);

    // A new sample rate converts the requested time again.
    d.prepare ({96000.0, 64, 2});
    EXPECT_EQ (d.getRequestedDelaySamples(), 48);
}

TEST (SampleDelay, DelayIsLimitedToTheLineMaximum)
{
    SampleDelay<double> d;
    d.setMaximumDelayInSamples (100);
    d.prepare ({48000.0, 64, 2});
    // 0.01 s is 480 samples at 48 kHz, beyond the 100 the line was given, so the impulse comes out
    // at 100.
    d.setDelay (0.01);
    EXPECT_EQ (impulsePosition (d, 64, 1024), 100);
}

TEST (SampleDelay, OutputIsTheInputOfDelaySamplesAgoAcrossBlocksAndDelayChanges)
{
    // Blocks longer than the prepared maximum are split; a new delay reads the real past input at once.
    SampleDelay<double> d;
    d.setMaximumDelayInSamples (200);
    d.prepare ({48000.0, 64, 2});

    struct Step
    {
        int delay, blockSize, blocks;
    };
    // The blocks run at delay 0 must still be written to the line, because the following step
    // reads 199 samples back through them.
    const Step steps[] = { { 37, 100, 5 }, { 5, 64, 3 }, { 0, 13, 4 }, { 199, 150, 4 }, { 1, 1, 50 } };

    double next = 1.0; // input value of sample n is n + 1, so a zero always means "before the first sample"
    int applied = 0;
    for (const auto& step : steps)
    {
        // The added nanosecond is about 0.00005 samples, enough to keep a quotient that rounds
        // just below a whole sample from being truncated to one less.
        d.setDelay (step.delay / 48000.0 + 1.0e-9);
        ASSERT_EQ (d.getRequestedDelaySamples(), step.delay);
        EXPECT_EQ (d.getAppliedDelaySamples(), applied) << "a request only applies from the next block";
        for (int block = 0; block < step.blocks; ++block)
        {
            juce::AudioBuffer<double> b (2, step.blockSize);
            for (int i = 0; i < step.blockSize; ++i)
            {
                b.setSample (0, i, next + i);
                b.setSample (1, i, -(next + i));
            }
            d.process (b);
            applied = d.getAppliedDelaySamples();
            ASSERT_EQ (applied, step.delay);
            for (int i = 0; i < step.blockSize; ++i)
            {
                // With delay 37 the first 37 outputs are zero, and sample 37 yields 1, the first
                // input value.
                const double expected = std::max (0.0, next + i - step.delay);
                ASSERT_EQ (b.getSample (0, i), expected) << "delay " << step.delay << " sample " << i;
                ASSERT_EQ (b.getSample (1, i), -expected);
            }
            next += step.blockSize;
        }
    }
}
