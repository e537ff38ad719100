/*
 * Checks the generated Hann tables against the closed formula, in a periodic, normalised form and
 * in a plain symmetric one. setWindow builds the table, which multiply then applies to a buffer in
 * place.
 */
#include "dsp/fft/WindowFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

TEST (WindowFunction, PeriodicNormalisedHannScaledByInverseSize)
{
    for (size_t n : {2048u, 4096u, 16384u})
    {
        kwdsp::fft::WindowFunction<float> window;
        window.setWindow (n, kwdsp::fft::WindowFunction<float>::Method::hann, 1.0f / float (n), true, true, 0.0f);
        const auto& table = window.getTable();
        ASSERT_EQ (table.size(), n);

        const auto nd = double (n);
        for (size_t i = 0; i < n; i += 7)
        {
            // The factor 2 makes up for the Hann mean of 0.5 and 1/n is the requested scale, so
            // the whole table sums to (n + 1)/n.
            const auto expected = (0.5 - 0.5 * std::cos (2.0 * M_PI * double (i) / nd)) * 2.0 * (nd + 1.0) / (nd * nd);
            ASSERT_NEAR (table[i], expected, 1e-9) << "n " << n << " i " << i;
        }
        EXPECT_NEAR (std::accumulate (table.begin(), table.end(), 0.0), (nd + 1.0) / nd, 1e-5);

        std::vector<float> ones (n, 1.0f);
        window.multiply (ones.data(), n);
        EXPECT_FLOAT_EQ (ones[n / 2], table[n / 2]);
    }
}

TEST (WindowFunction, SymmetricTableWhenNotPeriodic)
{
    kwdsp::fft::WindowFunction<float> window;
    window.setWindow (9, kwdsp::fft::WindowFunction<float>::Method::hann, 2.0f, false, false, 0.0f);
    const auto& table = window.getTable();
    ASSERT_EQ (table.size(), 9u);
    EXPECT_NEAR (table[0], 0.0f, 1e-7f);
    // Index 4 is the middle of 0 to 8, where the Hann value is 1, so the scale of 2 appears
    // unchanged.
    EXPECT_NEAR (table[4], 2.0f, 1e-6f);
    EXPECT_NEAR (table[2], table[6], 1e-7f);
}
