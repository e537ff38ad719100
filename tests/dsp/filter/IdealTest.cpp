/*
 * Drives Ideal over a fixed frequency grid and compares its dB curve with closed-form formulas.
 * The cases share one call order: prepare, prepareDBSize with the grid's length, setters, then
 * updateMagnitude, whose result is read through getDBs. Settings carry over only within a case, as
 * each one builds its own object.
 */
#include "AnalogReference.h"

#include "dsp/filter/Ideal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace kwdsp::filter;

namespace
{
std::vector<double> displayFrequencies()
{
    // Log-spaced from 10 Hz to 22 kHz at 48 kHz, like the display's grid.
    std::vector<double> ws (200);
    // The exponent runs from 0 to 1: i = 0 gives 0.0013 rad per sample and i = 199 gives 2.88,
    // still below pi.
    for (size_t i = 0; i < ws.size(); ++i)
        ws[i] = 2.0 * std::numbers::pi * 10.0 * std::pow (2200.0, static_cast<double> (i) / 199.0) / 48000.0;
    return ws;
}
} // namespace

TEST (Ideal, ResponseIsTheAnalogPrototypeInDb)
{
    const auto ws = displayFrequencies();
    Ideal<double, kMaxSections> ideal;
    ideal.prepare (48000.0);
    ideal.prepareDBSize (ws.size());
    ideal.setFilterType (FilterType::peak);
    ideal.setFreq (1000.0);
    ideal.setGain (-9.0);
    ideal.setQ (2.5);
    ideal.updateMagnitude (ws);
    const double w0 = 2.0 * std::numbers::pi * 1000.0 / 48000.0;
    const double A = std::pow (10.0, -9.0 / 20.0);
    // analogref::peak yields a squared magnitude, hence 10 and not 20 before the logarithm.
    for (size_t i = 0; i < ws.size(); ++i)
        EXPECT_NEAR (ideal.getDBs()[i], 10.0 * std::log10 (analogref::peak (ws[i], w0, A, 2.5)), 1e-9);

    // The -9 dB gain stays set; the expected curve has no gain term, so it must not leak into the
    // high-pass.
    ideal.setFilterType (FilterType::highPass);
    ideal.setOrder (4);
    ideal.setQ (1.0 / std::sqrt (2.0));
    ideal.updateMagnitude (ws);
    // Fourth-order Butterworth: -3 dB at the corner, 24 dB per octave below.
    const double wc = w0;
    for (size_t i = 0; i < ws.size(); ++i)
    {
        const double ratio = ws[i] / wc;
        // At ratio 1 this is -3.01 dB, at ratio 0.5 it is -10 log10 (257) = -24.1 dB.
        EXPECT_NEAR (ideal.getDBs()[i], -10.0 * std::log10 (1.0 + std::pow (ratio, -8.0)), 1e-4);
    }
}

TEST (Ideal, TinyChangesDoNotRedesignAndEmptyDesignsAreFlat)
{
    const auto ws = displayFrequencies();
    Ideal<double, kMaxSections> ideal;
    ideal.prepare (48000.0);
    ideal.prepareDBSize (ws.size());
    ideal.setGain (6.0);
    ideal.updateMagnitude (ws);
    const auto before = ideal.getDBs();

    // Steps of 1e-7 are dropped whole, as getGain still reports 6.0; the 1e-3 step further down
    // must get through.
    ideal.setGain (6.0 + 1e-7);
    ideal.setQ (0.707 + 1e-7);
    ideal.updateMagnitude (ws);
    EXPECT_EQ (ideal.getDBs(), before);
    EXPECT_EQ (ideal.getGain(), 6.0);

    ideal.setGain (6.0 + 1e-3);
    ideal.updateMagnitude (ws);
    EXPECT_NE (ideal.getDBs(), before);

    ideal.setOrder (1); // a peak needs order 2: no section
    ideal.updateMagnitude (ws);
    EXPECT_EQ (ideal.getCurrentFilterNum(), 0u);
    // A product over no sections is exactly 1, so 0 dB is compared without a tolerance.
    for (const double db : ideal.getDBs())
        EXPECT_EQ (db, 0.0);
}

TEST (Ideal, InvalidSampleRatesGiveAFiniteResponse)
{
    const auto ws = displayFrequencies();
    for (const double fs : {0.0, -48000.0, 100.0})
    {
        Ideal<double, kMaxSections> ideal;
        ideal.prepare (fs);
        EXPECT_EQ (ideal.getFs(), 2000.0);
        ideal.prepareDBSize (ws.size());
        ideal.setFilterType (FilterType::lowShelf);
        ideal.setGain (6.0);
        ideal.updateMagnitude (ws);
        for (const double db : ideal.getDBs())
            ASSERT_TRUE (std::isfinite (db));
    }
}
