/*
 * Pins down the arithmetic of the host parameter scheme: how a band index becomes an identifier,
 * and how plain values map to and from 0..1. Expected values come from formulas and constants
 * written out here, or from juce::NormalisableRange, so a change in the mapping shows up even when
 * both directions change together. The two-part ranges come first, then the plain ones, and last
 * the FloatParameters wrapper that applies a struct's range. No processor or parameter tree is
 * built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "parameters/HostParameters.h"

TEST (ParameterScheme, BandSuffix)
{
    struct Case
    {
        const char* stem;
        size_t index;
        const char* expected;
    };
    // Indices are padded to two digits and longer ones are kept whole: 7 gives 07, 123 stays 123.
    // An empty stem leaves the bare suffix.
    const Case cases[] = {
        {"freq", 0, "freq00"},  {"freq", 7, "freq07"},    {"freq", 9, "freq09"},
        {"freq", 10, "freq10"}, {"freq", 123, "freq123"}, {"", 0, "00"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (kwp::appendSuffix (c.stem, c.index), c.expected);
        EXPECT_EQ (kwstate::appendSuffix (c.stem, c.index), c.expected);
    }
}

TEST (ParameterScheme, LogMidFrequencyRange)
{
    const auto& r = kwp::freq::range;
    // Two logarithmic halves: 10..1000 over 0..0.5 and 1000..20000 over 0.5..1.
    const auto expected = [] (double x)
    { return x < 0.5 ? 10.0 * std::pow (100.0, 2.0 * x) : 1000.0 * std::pow (20.0, 2.0 * (x - 0.5)); };
    // The tolerance scales with the expected value because results span 10 to 20000. For example
    // 0.25 gives 10 * 100^0.5 = 100, and 0.75 gives 1000 * 20^0.5 = 4472.14.
    for (double x : {0.0, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 1.0})
        EXPECT_NEAR (r.convertFrom0to1 ((float)x), expected (x), expected (x) * 2e-6) << x;

    struct Case
    {
        float x, snapped;
    };
    // Snapping rounds to a 0.1 grid, so 4472.136 becomes 4472.1.
    for (const auto& c :
         {Case{0.0f, 10.0f}, Case{0.25f, 100.0f}, Case{0.5f, 1000.0f}, Case{0.75f, 4472.1f}, Case{1.0f, 20000.0f}})
        EXPECT_NEAR (r.snapToLegalValue (r.convertFrom0to1 (c.x)), c.snapped, 1e-3f) << c.x;

    EXPECT_NEAR (r.convertTo0to1 (100.0f), 0.25f, 1e-6f);
    EXPECT_EQ (r.convertTo0to1 (1000.0f), 0.5f);
    // Values beyond either end clamp instead of leaving 0..1.
    EXPECT_EQ (r.convertTo0to1 (5.0f), 0.0f);
    EXPECT_EQ (r.convertTo0to1 (30000.0f), 1.0f);

    EXPECT_EQ (r.snapToLegalValue (5.0f), 10.0f);
    EXPECT_EQ (r.snapToLegalValue (25000.0f), 20000.0f);
    EXPECT_NEAR (r.snapToLegalValue (1234.56f), 1234.6f, 1e-3f);
    EXPECT_NEAR (r.snapToLegalValue (1234.54f), 1234.5f, 1e-3f);
}

TEST (ParameterScheme, LogMidQRanges)
{
    const auto& q = kwp::Q::range;
    // 0.707 must sit exactly at the midpoint, hence the exact comparison; the ends are compared
    // after snapping.
    EXPECT_EQ (q.convertFrom0to1 (0.5f), 0.707f);
    EXPECT_NEAR (q.snapToLegalValue (q.convertFrom0to1 (1.0f)), 15.0f, 1e-4f);
    EXPECT_NEAR (q.snapToLegalValue (q.convertFrom0to1 (0.0f)), 0.025f, 1e-6f);
    EXPECT_EQ (q.convertTo0to1 (0.01f), 0.0f);
    EXPECT_EQ (q.convertTo0to1 (16.0f), 1.0f);
    EXPECT_EQ (q.convertTo0to1 (0.707f), 0.5f);

    for (const auto* wide : {&kwp::targetQ::range, &kwp::sideQ::range})
    {
        EXPECT_EQ (wide->convertTo0to1 (0.707f), 0.5f);
        EXPECT_NEAR (wide->snapToLegalValue (wide->convertFrom0to1 (1.0f)), 25.0f, 1e-4f);
        // Upper half: 0.707 * (25 / 0.707)^(2 (x - 0.5)).
        EXPECT_NEAR (wide->convertFrom0to1 (0.75f), 0.707 * std::sqrt (25.0 / 0.707), 1e-4);
    }
    EXPECT_EQ (kwp::sideFreq::range.convertTo0to1 (1000.0f), 0.5f);
}

TEST (ParameterScheme, RoundTripThroughLogMidRangeStaysOnTheGrid)
{
    const auto& r = kwp::freq::range;
    // The tolerance grows to 0.02 at 20000, still well below the 0.1 step, so landing on a
    // neighbouring grid value fails.
    for (float v : {10.0f, 20.0f, 55.5f, 440.0f, 999.9f, 1000.0f, 1000.1f, 8000.0f, 19999.9f, 20000.0f})
        EXPECT_NEAR (r.snapToLegalValue (r.convertFrom0to1 (r.convertTo0to1 (v))), v,
                     1e-3f * std::max (1.0f, v / 1000.0f))
            << v;
}

TEST (ParameterScheme, PlainRangesBehaveLikeTheFrameworkRanges)
{
    struct Spec
    {
        float start, end, interval, skew;
    };
    const Spec specs[] = {{-30.0f, 30.0f, 0.01f, 1.0f},
                          {0.0f, 1.0f, 0.01f, 0.5f},
                          {5.0f, 4000.0f, 0.1f, 0.30103f},
                          {0.0f, 6.0f, 0.001f, 0.3868528f}};
    for (const auto& s : specs)
    {
        const auto ours = kwp::getPlainRange (s.start, s.end, s.interval, s.skew);
        const juce::NormalisableRange<float> reference (s.start, s.end, s.interval, s.skew);
        EXPECT_EQ (ours.interval, s.interval);
        EXPECT_EQ (ours.skew, s.skew);
        for (int i = 0; i <= 100; ++i)
        {
            const auto x = (float)i / 100.0f;
            EXPECT_EQ (ours.convertFrom0to1 (x), reference.convertFrom0to1 (x)) << x;
            // Runs from 5% of the span below start (x = 0) to 5% above end (x = 1), so clamping is
            // compared as well as rounding.
            const auto v = s.start + (s.end - s.start) * x * 1.1f - 0.05f * (s.end - s.start);
            EXPECT_EQ (ours.snapToLegalValue (v), reference.snapToLegalValue (v)) << v;
            const auto inside = reference.snapToLegalValue (v);
            EXPECT_EQ (ours.convertTo0to1 (inside), reference.convertTo0to1 (inside)) << inside;
        }
    }
}

TEST (ParameterScheme, FloatParametersNormaliseThroughTheStructRange)
{
    using TG = kwp::FloatParameters<kwp::targetGain>;
    EXPECT_EQ (TG::convertTo01 (-15.0f), 0.0f);
    EXPECT_EQ (TG::convertTo01 (0.0f), 0.5f);
    EXPECT_EQ (TG::convertTo01 (15.0f), 1.0f);
    EXPECT_EQ (TG::convertTo01 (-40.0f), 0.0f);
    EXPECT_EQ (TG::convertTo01 (99.0f), 1.0f);
    EXPECT_EQ (kwp::FloatParameters<kwp::freq>::convertTo01 (1000.0f), 0.5f);
}
