/*
 * Checks the decibel offset that StaticGainCompensation estimates for one filter band. The helper
 * fills a record with type, frequency, gain and Q, runs the request and update steps in order, and
 * returns the result. The tests hold that result against fixed values, against itself at other
 * corner frequencies, and against infinity at extreme settings.
 */
#include "dsp/filter/StaticGainCompensation.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kwdsp::filter;

namespace
{
double compensation (FilterType type, double freq, double gain, double q)
{
    Empty<double> record;
    record.setFilterType (type);
    record.setFreq (freq);
    record.setGain (gain);
    record.setQ (q);
    StaticGainCompensation<double> comp (record);
    comp.requestUpdate();
    // Taking a request also clears it: the first call reports it and the second finds none. The
    // estimate is read only after update().
    EXPECT_TRUE (comp.takeUpdateRequest());
    EXPECT_FALSE (comp.takeUpdateRequest());
    comp.update();
    return comp.getGainDB();
}
} // namespace

TEST (StaticGainCompensation, PublishedEstimatesForPeaksAndShelves)
{
    struct Case
    {
        FilterType type;
        double freq, gain, q, expected;
    };
    // A boost gives a negative offset and a cut a positive one, but not mirrored: +6 dB gives
    // -1.5011 and -6 dB gives 0.8182. Notch, low pass and tilt shelf give 0 even with a gain set.
    const Case cases[] = {
        {FilterType::peak, 1000.0, 6.0, 0.707, -1.5011},    {FilterType::peak, 1000.0, -6.0, 0.707, 0.8182},
        {FilterType::peak, 1000.0, 12.0, 0.707, -3.0023},   {FilterType::peak, 1000.0, 24.0, 0.707, -4.5034},
        {FilterType::lowShelf, 100.0, 6.0, 0.707, -1.6241}, {FilterType::highShelf, 5000.0, 6.0, 0.707, -1.4444},
        {FilterType::peak, 1000.0, 0.0, 0.707, 0.0},        {FilterType::notch, 1000.0, 12.0, 3.0, 0.0},
        {FilterType::lowPass, 300.0, -12.0, 0.707, 0.0},    {FilterType::tiltShelf, 300.0, 9.0, 0.707, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (compensation (c.type, c.freq, c.gain, c.q), c.expected, 1e-4)
            << static_cast<int> (c.type) << " " << c.freq << " Hz " << c.gain << " dB";

    // +24 dB is the +12 dB estimate scaled by 1 + (12/18) * 0.75.
    EXPECT_NEAR (compensation (FilterType::peak, 1000.0, 24.0, 0.707),
                 1.5 * compensation (FilterType::peak, 1000.0, 12.0, 0.707), 1e-12);
}

TEST (StaticGainCompensation, ShelfCornersAreClampedToTheFittedRange)
{
    // The comparison is exact because both corners must enter the estimate as the same clamped
    // value; a 10 Hz low shelf counts as one at 15 Hz.
    EXPECT_EQ (compensation (FilterType::lowShelf, 10.0, 6.0, 0.707),
               compensation (FilterType::lowShelf, 15.0, 6.0, 0.707));
    EXPECT_EQ (compensation (FilterType::highShelf, 100.0, -6.0, 0.707),
               compensation (FilterType::highShelf, 200.0, -6.0, 0.707));
    // Extreme bands stay finite.
    for (const double f : {10.0, 20000.0})
        for (const double q : {0.025, 25.0})
            for (const double g : {-30.0, 30.0})
                for (const auto t : {FilterType::peak, FilterType::lowShelf, FilterType::highShelf})
                    EXPECT_TRUE (std::isfinite (compensation (t, f, g, q)));
}
