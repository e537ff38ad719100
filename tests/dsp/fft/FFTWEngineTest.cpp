/*
 * Tests the real-to-complex forward transform against a direct DFT and against signals whose
 * spectrum is known. An engine has size 0 until setOrder gives it 2^order points; forward then
 * turns n real samples into n/2 + 1 interleaved real and imaginary pairs. The tests also reuse one
 * engine at several sizes, transform in place and prepare engines on several threads.
 */
#include "ThreadedTest.h"
#include "dsp/fft/FFTWEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <thread>
#include <vector>

namespace
{
using kwdsp::fft::FFTWEngine;

// Naive unnormalised forward DFT, bins 0..N/2, e^{-i 2π k n / N}.
std::vector<std::complex<double>> naiveDFT (const std::vector<float>& x)
{
    const auto n = x.size();
    std::vector<std::complex<double>> bins (n / 2 + 1);
    for (size_t k = 0; k <= n / 2; ++k)
        for (size_t t = 0; t < n; ++t)
        {
            // Reducing k·t modulo n in integers keeps the angle within one turn, so the cosine and
            // sine stay accurate for large products.
            const auto phase = -2.0 * M_PI * static_cast<double> (k * t % n) / static_cast<double> (n);
            bins[k] += static_cast<double> (x[t]) * std::complex<double> (std::cos (phase), std::sin (phase));
        }
    return bins;
}

// The seed fixes the input, which makes a failure repeatable. The tolerance grows with √n, as the
// size of the bins does for random input: about 0.023 at 512 points.
void expectMatchesNaive (FFTWEngine<float>& engine, unsigned seed)
{
    const auto n = engine.getSize();
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);
    std::vector<float> input (n);
    for (auto& v : input)
        v = dist (rng);

    // Bins 0 to n/2 take two floats each, which is n + 2 in all, two more than the input.
    std::vector<float> output (n + 2);
    engine.forward (input.data(), output.data());
    const auto expected = naiveDFT (input);
    for (size_t k = 0; k <= n / 2; ++k)
    {
        EXPECT_NEAR (output[2 * k], expected[k].real(), 1e-3 * std::sqrt (double (n))) << "bin " << k;
        EXPECT_NEAR (output[2 * k + 1], expected[k].imag(), 1e-3 * std::sqrt (double (n))) << "bin " << k;
    }
}
} // namespace

TEST (FFTWEngine, MatchesDirectDFTAcrossReplans)
{
    FFTWEngine<float> engine;
    EXPECT_EQ (engine.getSize(), 0u);
    // The size grows, shrinks and returns to 512, so a plan or buffer left over from an earlier
    // order would show up.
    for (size_t order : {6u, 9u, 4u, 9u})
    {
        engine.setOrder (order);
        ASSERT_EQ (engine.getSize(), size_t (1) << order);
        expectMatchesNaive (engine, static_cast<unsigned> (order));
    }
}

TEST (FFTWEngine, InPlaceTransformOfBinCentredCosine)
{
    FFTWEngine<float> engine;
    engine.setOrder (12);
    const size_t n = 4096, bin = 100;
    // An in-place buffer must hold the n + 2 output floats, not just the n samples; the part past
    // the input starts at zero.
    std::vector<float> buffer (2 * n);
    for (size_t t = 0; t < n; ++t)
        buffer[t] = static_cast<float> (std::cos (2.0 * M_PI * double (bin * t) / double (n)));

    engine.forward (buffer.data(), buffer.data());

    // A unit cosine on bin k gives N/2 there and nothing elsewhere (unnormalised).
    for (size_t k = 0; k <= n / 2; ++k)
    {
        const auto magnitude = std::hypot (buffer[2 * k], buffer[2 * k + 1]);
        EXPECT_NEAR (magnitude, k == bin ? n / 2.0 : 0.0, 0.05) << "bin " << k;
    }
}

ORVANE_THREADED_TEST (FFTWEngine, PlansFromManyThreadsAtOnce)
{
    // The planner is shared by every engine in the process; concurrent preparation must be safe.
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back (
            [t, &failures]
            {
                for (int round = 0; round < 20; ++round)
                {
                    FFTWEngine<float> engine;
                    // Orders run from 5 to 10, and in any given round number the four threads use
                    // different ones, so plans of different sizes are made side by side.
                    const auto order = size_t (5 + (t + round) % 6);
                    engine.setOrder (order);
                    const auto n = engine.getSize();
                    std::vector<float> impulse (n + 2, 0.0f);
                    impulse[0] = 1.0f;
                    engine.forward (impulse.data(), impulse.data());
                    // An impulse at sample 0 has the spectrum 1 + 0i in every bin.
                    for (size_t k = 0; k <= n / 2; ++k)
                        if (std::abs (impulse[2 * k] - 1.0f) > 1e-5f || std::abs (impulse[2 * k + 1]) > 1e-5f)
                            ++failures;
                }
            });
    for (auto& th : threads)
        th.join();
    // Read only after every thread has been joined, so the count is final.
    EXPECT_EQ (failures.load(), 0);
}
