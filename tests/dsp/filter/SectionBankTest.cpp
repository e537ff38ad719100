// The bank of independent sections against each section run on its own in plain arithmetic: the same output energy
// and the same final states, for one and two channels, bank sizes that fill vectors partly and wholly, on every
// vector level this processor has (the portable level has no bank and must say so).

#include "dsp/filter/FilterDesign.h"
#include "dsp/filter/MartinCoeff.h"
#include "dsp/filter/SectionBank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
using kwdsp::filter::SectionBank;
using kwdsp::simd::VectorLevel;

// One second-order section, scaled so that its leading feedback coefficient is 1. a1 and a2 keep
// their sign from the denominator, so the recurrence subtracts them.
struct Plain
{
    double b0, b1, b2, a1, a2;
};

Plain bandPass (double hz, double q)
{
    const auto s = kwdsp::filter::MartinCoeff::get2BandPass (kwdsp::filter::FilterDesign<16>::matchedW0 (hz, 48000.0), q);
    // The design puts the feedback terms in s[0] to s[2] and the feed-forward terms in s[3] to
    // s[5]. Dividing by s[0] here spares the recurrence a division per sample.
    return {s[3] / s[0], s[4] / s[0], s[5] / s[0], s[1] / s[0], s[2] / s[0]};
}
} // namespace

TEST (SectionBank, EachSectionsEnergyAndStatesMatchTheSectionAlone)
{
    // The fixed seed gives the same states and inputs on each run, so a failure can be repeated.
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    constexpr int n = 48;
    for (int level = VectorLevel::portable; level <= VectorLevel::supported(); ++level)
        for (const int channels : {1, 2})
            for (const size_t count : {size_t (1), size_t (3), size_t (8), size_t (9), size_t (17)})
            {
                std::vector<Plain> plain;
                std::vector<std::vector<double>> s1 (count), s2 (count);
                for (size_t k = 0; k < count; ++k)
                {
                    // Each centre is 1.6 times the one before and Q cycles through 0.7, 1.0, 1.3
                    // and 1.6, so neighbouring sections differ and a mix-up between vector lanes
                    // would show.
                    plain.push_back (bandPass (40.0 * std::pow (1.6, static_cast<double> (k)), 0.7 + 0.3 * static_cast<double> (k % 4)));
                    for (int c = 0; c < channels; ++c)
                    {
                        // The states start away from zero, so a bank that ignored the states it is
                        // handed would fail.
                        s1[k].push_back (0.1 * noise (rng));
                        s2[k].push_back (0.1 * noise (rng));
                    }
                }
                std::vector<std::vector<double>> input (static_cast<size_t> (channels), std::vector<double> (n));
                for (auto& ch : input)
                    for (auto& x : ch)
                        x = noise (rng);

                // Expected: each section alone, in transposed direct form II.
                std::vector<double> expectedSums (count, 0.0);
                // These copies must be taken before the bank runs, because it writes its final
                // states back into s1 and s2.
                auto e1 = s1, e2 = s2;
                for (size_t k = 0; k < count; ++k)
                    for (int c = 0; c < channels; ++c)
                        for (int i = 0; i < n; ++i)
                        {
                            const auto& p = plain[k];
                            const double x = input[static_cast<size_t> (c)][static_cast<size_t> (i)];
                            auto& z1 = e1[k][static_cast<size_t> (c)];
                            auto& z2 = e2[k][static_cast<size_t> (c)];
                            const double y = p.b0 * x + z1;
                            // z1 takes the old z2, so it has to be updated before z2 is
                            // overwritten.
                            z1 = p.b1 * x - p.a1 * y + z2;
                            z2 = p.b2 * x - p.a2 * y;
                            expectedSums[k] += y * y;
                        }

                std::vector<SectionBank::Stage> stages;
                for (size_t k = 0; k < count; ++k)
                {
                    const auto& p = plain[k];
                    // Putting y = b0 * x + z1 into the two state updates gives z1' = (b1 - a1 *
                    // b0) * x - a1 * z1 + z2 and z2' = (b2 - a2 * b0) * x - a2 * z1. The second
                    // and third values are those combined input factors. With b0 = 0.5, b1 = 0 and
                    // a1 = -1.8, the second is 0.9.
                    stages.push_back ({p.b0, p.b1 - p.a1 * p.b0, p.b2 - p.a2 * p.b0, p.a1, p.a2, s1[k].data(), s2[k].data()});
                }
                // With one channel, back() is the first channel again, so both pointers are valid
                // for either channel count.
                const double* inputs[2] = {input[0].data(), input.back().data()};
                // An energy is never negative, so a sum the bank leaves unwritten, or adds to
                // instead of setting, misses its expected value.
                std::vector<double> sums (count, -1.0);
                const bool ran = SectionBank::run (static_cast<VectorLevel::Level> (level), stages.data(), count, inputs,
                                                   channels, n, sums.data());
                if (level == VectorLevel::portable)
                {
                    EXPECT_FALSE (ran);
                    continue;
                }
                ASSERT_TRUE (ran);
                for (size_t k = 0; k < count; ++k)
                {
                    // The tolerance grows with the energy but does not fall below 1e-12 for a
                    // section that passes almost nothing.
                    EXPECT_NEAR (sums[k], expectedSums[k], 1e-12 * (1.0 + expectedSums[k])) << "section " << k;
                    for (int c = 0; c < channels; ++c)
                    {
                        EXPECT_NEAR (s1[k][static_cast<size_t> (c)], e1[k][static_cast<size_t> (c)], 1e-12);
                        EXPECT_NEAR (s2[k][static_cast<size_t> (c)], e2[k][static_cast<size_t> (c)], 1e-12);
                    }
                }
            }
}
