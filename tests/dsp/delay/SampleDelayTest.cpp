#include "dsp/delay/SampleDelay.h"

#include <gtest/gtest.h>

using kwdsp::delay::SampleDelay;

namespace
{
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
    EXPECT_EQ (d.getDelaySamples(), 480);
    EXPECT_EQ (impulsePosition (d, 64, 1024), 480);

    d.setDelay (0.0005); // 24 samples
    d.prepare ({48000.0, 64, 2});
    EXPECT_EQ (impulsePosition (d, 17, 1024), 24);

    // A new sample rate converts the requested time again.
    d.prepare ({96000.0, 64, 2});
    EXPECT_EQ (d.getDelaySamples(), 48);
}

TEST (SampleDelay, DelayIsLimitedToTheLineMaximum)
{
    SampleDelay<double> d;
    d.setMaximumDelayInSamples (100);
    d.prepare ({48000.0, 64, 2});
    d.setDelay (0.01);
    EXPECT_EQ (impulsePosition (d, 64, 1024), 100);
}
