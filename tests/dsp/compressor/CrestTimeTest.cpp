#include "dsp/compressor/CrestTime.h"

#include <gtest/gtest.h>

namespace
{
/** Settles both one-pole tracks (coefficient 0.9 at smoothing 0) onto constant inputs. */
float settle (kwdsp::compressor::CrestTime& crest, float peakDb, float reduction)
{
    float time = 0.f;
    for (int i = 0; i < 600; ++i)
        time = crest.update (peakDb, reduction);
    return time;
}
} // namespace

// time = base + mix · (target - base) · (1 - 1/crest) for a crest above 1, base otherwise.
TEST (CrestTime, CrestMovesTheTimeFromBaseTowardTarget)
{
    struct Case
    {
        float mix, peakDb, reduction, crest;
    };
    const Case cases[] = {
        {1.f, 20.f, 10.f, 2.f},  // crest 2 with full mix: half-way
        {0.5f, 20.f, 10.f, 2.f}, // half the mix: a quarter of the way
        {0.f, 30.f, 10.f, 3.f},  // no mix: base whatever the crest
        {1.f, -6.f, 10.f, 1.f},  // peaks below full scale: the peak track rests on the reduction
        {1.f, 15.f, 10.f, 1.5f}, // peaks above full scale by more than the reduction
        {1.f, -20.f, 0.f, 0.f},  // no reduction: crest 0
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mix " << c.mix << " peak " << c.peakDb << " reduction " << c.reduction);
        kwdsp::compressor::CrestTime crest;
        crest.setBase (1000.f);
        crest.setTarget (200.f);
        crest.setMix (c.mix);
        const auto expected = c.crest > 1.f ? 1000.f + c.mix * (200.f - 1000.f) * (1.f - 1.f / c.crest) : 1000.f;
        EXPECT_NEAR (settle (crest, c.peakDb, c.reduction), expected, 0.01);
        EXPECT_EQ (crest.getTime(), crest.update (c.peakDb, c.reduction));
    }
}

// Smoothing 1 gives the slowest tracks (coefficient 0.999): a sudden reduction raises the crest for longer.
TEST (CrestTime, SmoothingSlowsTheTracks)
{
    const auto firstStepTime = [] (float smoothing)
    {
        kwdsp::compressor::CrestTime crest;
        crest.setBase (1000.f);
        crest.setTarget (0.f);
        crest.setMix (1.f);
        crest.setPeakSmooth (smoothing);
        crest.setRmsSmooth (smoothing);
        return crest.update (12.f, 12.f);
    };
    // One step from rest: peak track = max(a·0 + (1 - a)·12, 12) = 12, reduction track = (1 - a)·12, so
    // crest = 1 / (1 - a) and time = 1000 / crest = 1000 (1 - a).
    EXPECT_NEAR (firstStepTime (0.f), 1000.f * (1.f - 0.9f), 0.01f);
    EXPECT_NEAR (firstStepTime (1.f), 1000.f * (1.f - 0.999f), 0.01f);
}
