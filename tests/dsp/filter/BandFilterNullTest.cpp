// The engine's band filter against the plain reference band filter (ReferenceBandFilter.h), driven by the same
// parameter road, sample for sample: every type, slope and structure, one and two channels, three sample rates, with
// static settings, gliding automation and the gain moves of a dynamic band with and without high quality, on every
// vector level this processor has.
//
// Settled static bands must agree to 1e-9 of full scale. While a band is redesigned at every sample (its frequency,
// gain or Q moving) the wider vector levels design with their own vector maths, a few units in the last place away
// from the C library's; the designs amplify such differences (the reference itself moves by up to 2e-7 when its Q
// changes by two units in the last place), so moving bands must agree to 1e-6 (-120 dB).

#include "ReferenceBandFilter.h"

#include "dsp/filter/IIR.h"
#include "dsp/simd/VectorLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

namespace
{
using kwdsp::filter::FilterType;
using Engine = kwdsp::filter::IIR<double, kwdsp::filter::kMaxSections>;
using orvane_test::ReferenceBandFilter;

enum class Motion
{
    none,      // settings made once; the band glides from its defaults to them and stays
    automated, // frequency, gain and Q changed twice while the band runs
    dynamic,   // a dynamic band without high quality: its gain jumps every sub-block
    dynamicHQ  // with high quality: its gain ramps over every sub-block
};

struct Case
{
    FilterType type;
    size_t order;
    int structure;
    Motion motion;
    double fs;
    int channels;
    double freq;
    double gain;
    double q;
};

std::string describe (const Case& c)
{
    std::ostringstream s;
    s << "type " << static_cast<int> (c.type) << " order " << c.order << " structure " << c.structure << " motion "
      << static_cast<int> (c.motion) << " fs " << c.fs << " channels " << c.channels << " freq " << c.freq << " gain "
      << c.gain << " q " << c.q;
    return s.str();
}

/** Runs both filters through the case and returns the largest output difference. */
double largestDifference (const Case& c)
{
    const int sub = static_cast<int> (c.fs * 0.001);
    constexpr int kSubBlocks = 90;
    Engine engine;
    ReferenceBandFilter reference;
    engine.prepare ({c.fs, static_cast<juce::uint32> (sub), static_cast<juce::uint32> (c.channels)});
    reference.prepare (c.fs, c.channels);

    const auto set = [&] (double freq, double gain, double q)
    {
        engine.setFreq (freq);
        engine.setGain (gain);
        engine.setQ (q);
        reference.setFreq (freq);
        reference.setGain (gain);
        reference.setQ (q);
    };
    engine.setFilterType (c.type);
    engine.setOrder (c.order);
    engine.setFilterStructure (static_cast<kwdsp::filter::FilterStructure> (c.structure));
    reference.setFilterType (c.type);
    reference.setOrder (c.order);
    reference.setFilterStructure (c.structure);
    int k0 = 0;
    set (c.freq, c.gain, c.q);

    std::mt19937 rng (static_cast<unsigned> (c.order * 131 + static_cast<size_t> (c.type) * 17 + static_cast<size_t> (c.channels)));
    std::uniform_real_distribution<double> noise (-1.0, 1.0), step (-2.5, 2.5);
    juce::AudioBuffer<double> a (c.channels, sub), b (c.channels, sub);

    // A static band glides from its defaults to its settings on silence first: its states stay exactly zero while
    // it is redesigned, so the comparison that follows sees the settled filters only.
    if (c.motion == Motion::none)
        while (engine.isRamping() || k0 == 0)
        {
            a.clear();
            b.clear();
            engine.processPre (a);
            reference.processPre (b);
            engine.process<false> (engine.getIsParallel() ? engine.getParallelBuffer() : a);
            reference.process<false> (reference.getIsParallel() ? reference.getParallelBuffer() : b);
            ++k0;
        }

    double dynamicGain = c.gain;
    double worst = 0.0;
    for (int k = 0; k < kSubBlocks; ++k)
    {
        if (c.motion == Motion::automated && k == 15)
            set (c.freq * 2.7, -9.0, 0.4);
        if (c.motion == Motion::automated && k == 50)
            set (c.freq * 0.6, 3.0, 4.0);

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < sub; ++i)
                a.setSample (ch, i, noise (rng));
        b.makeCopyOf (a);

        engine.processPre (a);
        reference.processPre (b);
        if (c.motion == Motion::dynamic || c.motion == Motion::dynamicHQ)
        {
            dynamicGain = std::clamp (dynamicGain + step (rng), -30.0, 30.0);
            if (c.motion == Motion::dynamicHQ)
            {
                engine.setTargetGain (dynamicGain);
                reference.setTargetGain (dynamicGain);
            }
            else
            {
                engine.setCurrentGain (dynamicGain);
                reference.setCurrentGain (dynamicGain);
            }
        }
        auto& outA = engine.getIsParallel() ? engine.getParallelBuffer() : a;
        auto& outB = reference.getIsParallel() ? reference.getParallelBuffer() : b;
        engine.process<false> (outA);
        reference.process<false> (outB);
        if (engine.getIsParallel() != reference.getIsParallel())
            return std::numeric_limits<double>::infinity();

        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < sub; ++i)
            {
                const double d = std::abs (outA.getSample (ch, i) - outB.getSample (ch, i));
                if (!(d <= worst))
                    worst = std::isnan (d) ? std::numeric_limits<double>::infinity() : d;
            }
    }
    return worst;
}

std::vector<Case> allCases()
{
    const FilterType types[] = {FilterType::peak,      FilterType::lowShelf, FilterType::highShelf,
                                FilterType::lowPass,   FilterType::highPass, FilterType::tiltShelf,
                                FilterType::bandShelf, FilterType::bandPass, FilterType::notch};
    const size_t orders[] = {2, 4, 6, 8, 12, 16};
    const Motion motions[] = {Motion::none, Motion::automated, Motion::dynamic, Motion::dynamicHQ};
    const double rates[] = {44100.0, 48000.0, 96000.0};
    // Low, middle and high bands (a band shelf loses an edge near either end of the spectrum); static bands start
    // at most a few octaves from the default 1 kHz, so their glide on silence stays short.
    const double movingFreqs[] = {25.0, 180.0, 1000.0, 5500.0, 17000.0};
    const double staticFreqs[] = {180.0, 1000.0, 5500.0, 420.0, 2300.0};
    const double gains[] = {7.5, -12.0, 2.0};
    const double qs[] = {1.3, 0.2, 8.0};

    std::vector<Case> cases;
    int n = 0;
    for (const auto type : types)
        for (const auto order : orders)
            for (const auto motion : motions)
                for (const int structure : {ReferenceBandFilter::kSerial, ReferenceBandFilter::kParallel,
                                            ReferenceBandFilter::kSvf})
                {
                    // The state-variable form only serves the band passes of the solo and side-chain filters.
                    if (structure == ReferenceBandFilter::kSvf && type != FilterType::bandPass)
                        continue;
                    ++n;
                    const double freq = motion == Motion::none ? staticFreqs[n % 5] : movingFreqs[n % 5];
                    cases.push_back (
                        {type, order, structure, motion, rates[n % 3], 1 + n % 2, freq, gains[n % 3], qs[(n / 3) % 3]});
                }
    return cases;
}
} // namespace

TEST (BandFilterNull, EveryTypeSlopeStructureAndMotionMatchesTheReference)
{
    using kwdsp::simd::VectorLevel;
    const auto supported = VectorLevel::supported();
    for (int level = VectorLevel::portable; level <= supported; ++level)
    {
        VectorLevel::use (static_cast<VectorLevel::Level> (level));
        for (const auto& c : allCases())
        {
            const double tolerance = c.motion == Motion::none ? 1e-9 : 1e-6;
            EXPECT_LE (largestDifference (c), tolerance)
                << describe (c) << " at level " << VectorLevel::name (static_cast<VectorLevel::Level> (level));
        }
    }
    VectorLevel::use (supported);
}
