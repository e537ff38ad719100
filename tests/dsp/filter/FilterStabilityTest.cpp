/*
 * Sweeps the matched design over a large grid of types, orders, frequencies, qualities and gains,
 * then runs the complete filter with bands placed above Nyquist. In the sweep, the coefficients of
 * each design are checked for finiteness and stability before they are loaded into fresh sections,
 * which are then chained to measure an impulse response. The second test goes through the public
 * setters instead and covers the three structures, including the one that works on a separate
 * buffer. Fatal assertions end a test at its first bad combination, so the messages carry the
 * settings needed to reproduce it.
 */
#include "dsp/filter/FilterDesign.h"
#include "dsp/filter/IIR.h"
#include "dsp/filter/MartinCoeff.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kwdsp::filter;
using Design = FilterDesign<kMaxSections>;

namespace
{
// A normalised section is stable when its poles are strictly inside the unit circle (the stability triangle).
bool isStable (const Section& c)
{
    // A double pole at 0.9 gives a1 = -1.8 and a2 = 0.81, which passes because 1.8 < 1.81. Moved
    // onto the circle at 1 it gives -2 and 1, and both strict comparisons fail. With a2 = 0 the
    // test reduces to |a1| < 1, which suits a first-order section.
    const double a1 = c[1] / c[0], a2 = c[2] / c[0];
    return std::abs (a2) < 1.0 && std::abs (a1) < 1.0 + a2;
}
} // namespace

TEST (FilterStability, EveryTypeOrderAndSettingIsFiniteStableAndBounded)
{
    // Includes frequencies at and above Nyquist for 44.1 kHz, which only lower sample rates reach in practice.
    const double freqs[] = {10.0,   31.0,    100.0,   440.0,   1000.0,  3000.0,
                            8000.0, 15000.0, 20000.0, 22050.0, 24000.0, 40000.0};
    // 0.707 and 0.7072 lie on either side of 1/sqrt(2) ≈ 0.70711, so designs just below and just
    // above that quality are both exercised.
    const double qs[] = {0.025, 0.1, 0.707, 0.7072, 3.0, 25.0};
    const double gains[] = {-30.0, -6.0, 0.0, 6.0, 30.0};
    const double rates[] = {44100.0, 192000.0};
    constexpr int kImpulseLength = 384;

    int designs = 0;
    for (int t = 0; t <= 8; ++t)
        for (size_t order = 1; order <= 16; ++order)
            for (const double fs : rates)
                for (const double f : freqs)
                    for (const double q : qs)
                        for (const double db : gains)
                        {
                            Design::Coeffs c{};
                            const double w0 = Design::matchedW0 (f, fs);
                            const size_t n = Design::design<MartinCoeff> (static_cast<FilterType> (t), order, w0,
                                                                          std::pow (10.0, db / 20.0), q, c);
                            // This has to hold before the loops below, which use n to index arrays
                            // of kMaxSections entries.
                            ASSERT_LE (n, kMaxSections);
                            ++designs;

                            // The sections are constructed anew for every design, so no state from
                            // the previous combination can leak into this impulse response.
                            std::array<IIRBase<double>, kMaxSections> sections;
                            for (size_t i = 0; i < n; ++i)
                            {
                                for (const double v : c[i])
                                    ASSERT_TRUE (std::isfinite (v)) << t << " order " << order << " f " << f << " q "
                                                                    << q << " dB " << db << " fs " << fs;
                                ASSERT_TRUE (isStable (c[i])) << t << " order " << order << " f " << f << " q " << q
                                                              << " dB " << db << " fs " << fs;
                                sections[i].prepare ({fs, 1, 1});
                                sections[i].setCoeffs (c[i]);
                            }

                            double peak = 0.0, tail = 0.0;
                            for (int k = 0; k < kImpulseLength; ++k)
                            {
                                // A unit impulse enters the first section and each section's
                                // output feeds the next, so y ends up as the response of the whole
                                // cascade.
                                double y = k == 0 ? 1.0 : 0.0;
                                for (size_t i = 0; i < n; ++i)
                                    y = sections[i].processSample (y, 0);
                                ASSERT_TRUE (std::isfinite (y));
                                peak = std::max (peak, std::abs (y));
                                if (k >= kImpulseLength - 16)
                                    tail = std::max (tail, std::abs (y));
                            }
                            // The limit equals 80 dB. It leaves ample room for the strongest boost
                            // in the grid, 30 dB or a factor of about 32, and still catches a
                            // response that runs away.
                            ASSERT_LT (peak, 1e4)
                                << t << " order " << order << " f " << f << " q " << q << " dB " << db << " fs " << fs;

                            // Shelves are matched at DC: their DC gain is the nominal one whatever the settings.
                            const double A = std::pow (10.0, db / 20.0);
                            const auto type = static_cast<FilterType> (t);
                            // A negative value means that no DC gain is checked for this type.
                            // Real expectations are always positive, so the sign is enough to tell
                            // them apart.
                            double expectedDc = -1.0;
                            if (type == FilterType::lowShelf)
                                expectedDc = A;
                            else if (type == FilterType::highShelf || (type == FilterType::peak && order == 2))
                                expectedDc = 1.0;
                            else if (type == FilterType::tiltShelf)
                                expectedDc = 1.0 / std::sqrt (A);
                            // A tilt shelf splits its gain around the pivot: at +6 dB the expected
                            // DC level is -3 dB, which is 1 / sqrt(A).
                            if (expectedDc > 0.0)
                            {
                                double dc = 1.0;
                                // At DC z is 1, so each polynomial collapses to the sum of its
                                // coefficients and the cascade's gain is the product of the
                                // ratios.
                                for (size_t i = 0; i < n; ++i)
                                    dc *= (c[i][3] + c[i][4] + c[i][5]) / (c[i][0] + c[i][1] + c[i][2]);
                                ASSERT_NEAR (20.0 * std::log10 (std::abs (dc) / expectedDc), 0.0, 0.01)
                                    << t << " order " << order << " f " << f << " q " << q << " dB " << db << " fs "
                                    << fs;
                            }
                        }
    // The product is 103680. It repeats the loop sizes by hand, so a change to any list or range
    // above has to be carried over here.
    EXPECT_EQ (designs, 9 * 16 * 2 * 12 * 6 * 5);
}

TEST (FilterStability, BandsAboveNyquistRunFiniteThroughTheFilter)
{
    for (const auto type :
         {FilterType::peak, FilterType::lowShelf, FilterType::highShelf, FilterType::lowPass, FilterType::highPass,
          FilterType::notch, FilterType::bandPass, FilterType::tiltShelf, FilterType::bandShelf})
        for (const auto structure : {kwdsp::filter::FilterStructure::serial, kwdsp::filter::FilterStructure::stateVariable,
                                     kwdsp::filter::FilterStructure::parallel})
        {
            IIR<double, kMaxSections> f;
            f.prepare ({44100.0, 441, 2});
            f.setFilterStructure (structure);
            f.setFilterType (type);
            f.setOrder (4);
            f.setFreq (30000.0);
            f.setGain (12.0);
            f.setQ (0.5);
            juce::AudioBuffer<double> b (2, 441);
            for (int block = 0; block < 60; ++block)
            {
                for (int i = 0; i < 441; ++i)
                    for (int ch = 0; ch < 2; ++ch)
                        b.setSample (ch, i, std::sin (0.1 * (i + 441 * block)));
                // processPre must run before the target is chosen, since it brings the structure
                // up to date and supplies the parallel buffer with this block's input.
                f.processPre (b);
                auto& target = f.getIsParallel() ? f.getParallelBuffer() : b;
                f.process<false> (target);
                // A comparison with NaN is false, so this bound rejects non-finite output as well
                // as output above 40 dB.
                for (int i = 0; i < 441; ++i)
                    ASSERT_LT (std::abs (target.getSample (0, i)), 100.0)
                        << static_cast<int> (type) << " " << static_cast<int> (structure);
            }
            // The 60 blocks of 10 ms give any ramp 600 ms to finish, even though settings made
            // before the first block should not ramp at all.
            EXPECT_FALSE (f.isRamping());
        }
}
