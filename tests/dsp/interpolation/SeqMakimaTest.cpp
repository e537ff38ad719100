/*
 * Checks an interpolator that reads its knots from the caller's arrays. prepare() works out one
 * derivative per knot from the current values, and eval() then turns a list of queries into
 * outputs. It must therefore run again whenever the knots change, and the arrays must outlive the
 * object. The tests pass their queries in ascending order and cover knots, straight lines, steps
 * and smooth curves.
 */
#include "dsp/interpolation/SeqMakima.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using kwdsp::interpolation::SeqMakima;

TEST (SeqMakima, PassesThroughKnotsAndClampsOutside)
{
    const std::vector<float> xs{1.0f, 2.0f, 4.0f, 5.0f, 7.0f, 8.0f};
    const std::vector<float> ys{3.0f, -1.0f, 2.0f, 2.5f, 0.0f, 1.0f};
    SeqMakima<float> makima (xs.data(), ys.data(), xs.size());
    makima.prepare();

    // One query lies below the first knot and one above the last, with the knots between them, so
    // knot i is answered at out[i + 1].
    std::vector<float> queries{-5.0f, 1.0f};
    queries.insert (queries.end(), xs.begin() + 1, xs.end());
    queries.push_back (100.0f);
    std::vector<float> out (queries.size());
    makima.eval (queries.data(), out.data(), queries.size());

    EXPECT_FLOAT_EQ (out.front(), ys.front());
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR (out[i + 1], ys[i], 1e-6f) << "knot " << i;
    EXPECT_FLOAT_EQ (out.back(), ys.back());
}

TEST (SeqMakima, ReproducesALineInsideAndLeavesTheEndsFlat)
{
    std::vector<float> xs, ys;
    for (int i = 0; i < 8; ++i)
    {
        // The spacing of 1.5 separates slope per x from slope per index: the line rises by 3 from
        // knot to knot but by 2 per unit of x.
        xs.push_back (float (i) * 1.5f);
        ys.push_back (2.0f * xs.back() - 1.0f);
    }
    SeqMakima<float> makima (xs.data(), ys.data(), xs.size());
    makima.prepare();

    const auto& d = makima.getDerivatives();
    // The derivative is zero at both end knots, so the first and last intervals curve even on
    // straight data. Only the span from xs[1] to xs[6], 1.5 to 9, can be tested as a line.
    EXPECT_EQ (d.front(), 0.0f);
    EXPECT_EQ (d.back(), 0.0f);
    for (size_t i = 1; i + 1 < d.size(); ++i)
        EXPECT_NEAR (d[i], 2.0f, 1e-5f);

    // Intervals away from the ends have a slope-2 derivative on both knots: exactly linear.
    std::vector<float> queries, out;
    for (float q = xs[1]; q < xs[6]; q += 0.1f)
        queries.push_back (q);
    out.resize (queries.size());
    makima.eval (queries.data(), out.data(), queries.size());
    for (size_t i = 0; i < queries.size(); ++i)
        EXPECT_NEAR (out[i], 2.0f * queries[i] - 1.0f, 1e-4f) << queries[i];
}

TEST (SeqMakima, StepDoesNotOvershootAndFlatRunsStayFlat)
{
    const std::vector<float> xs{0, 1, 2, 3, 4, 5, 6, 7};
    const std::vector<float> ys{0, 0, 0, 0, 1, 1, 1, 1};
    SeqMakima<float> makima (xs.data(), ys.data(), xs.size());
    makima.prepare();

    std::vector<float> queries, out;
    for (float q = 0.0f; q <= 7.0f; q += 0.05f)
        queries.push_back (q);
    out.resize (queries.size());
    makima.eval (queries.data(), out.data(), queries.size());
    for (size_t i = 0; i < queries.size(); ++i)
    {
        // These bounds also catch a NaN, which fails every comparison; flat runs, where all
        // neighbouring slopes are zero, are where a weighted average of slopes could divide zero
        // by zero.
        EXPECT_GE (out[i], -1e-6f) << queries[i];
        EXPECT_LE (out[i], 1.0f + 1e-6f) << queries[i];
        // The whole rise must happen between knots 3 and 4, with both of those knots still on
        // their flat level.
        if (queries[i] <= 3.0f)
        {
            EXPECT_NEAR (out[i], 0.0f, 1e-6f) << queries[i];
        }
        if (queries[i] >= 4.0f)
        {
            EXPECT_NEAR (out[i], 1.0f, 1e-6f) << queries[i];
        }
    }
}

TEST (SeqMakima, FollowsRewrittenKnotsAfterPrepare)
{
    // Knots are borrowed; a smooth curve sampled finely is followed closely.
    std::vector<float> xs (40), ys (40);
    for (size_t i = 0; i < xs.size(); ++i)
        xs[i] = float (i) * 0.25f;
    // Built once, while ys still holds zeros. The vectors have their final size already, so the
    // borrowed pointers stay valid as the loop rewrites the values in place.
    SeqMakima<float> makima (xs.data(), ys.data(), xs.size());

    for (float frequency : {0.5f, 1.0f})
    {
        for (size_t i = 0; i < xs.size(); ++i)
            ys[i] = std::sin (frequency * xs[i]);
        // Without this call the second round would combine new knot values with derivatives of the
        // first curve.
        makima.prepare();

        std::vector<float> queries, out;
        // The knots reach from 0 to 9.75; staying within 1 to 8.5 keeps clear of the end
        // intervals, where the zero derivative would not follow the sine.
        for (float q = 1.0f; q < 8.5f; q += 0.01f)
            queries.push_back (q);
        out.resize (queries.size());
        makima.eval (queries.data(), out.data(), queries.size());
        for (size_t i = 0; i < queries.size(); ++i)
            ASSERT_NEAR (out[i], std::sin (frequency * queries[i]), 3e-3f) << frequency << " at " << queries[i];
    }
}
