/*
 * Draws a smooth piecewise cubic curve through borrowed knots. prepare derives a slope at each
 * knot from the secants around it, and eval blends the two knots of an interval with their slopes,
 * so prepare has to run after the knots change and before eval. Both work in storage sized by the
 * constructor.
 */
#include "dsp/interpolation/SeqMakima.h"

#include <cmath>

namespace kwdsp::interpolation
{
template <typename FloatType>
SeqMakima<FloatType>::SeqMakima (const FloatType* xs, const FloatType* ys, size_t n)
    : knotXs (xs), knotYs (ys), knotNum (n), derivatives (n, FloatType (0)), secants (n > 0 ? n - 1 : 0, FloatType (0))
{
}

template <typename FloatType>
void SeqMakima<FloatType>::prepare() noexcept
{
    const auto n = knotNum;
    if (n < 2)
        return;

    for (size_t i = 0; i + 1 < n; ++i)
        secants[i] = (knotYs[i + 1] - knotYs[i]) / (knotXs[i + 1] - knotXs[i]);

    derivatives[0] = leftDerivative;
    derivatives[n - 1] = rightDerivative;
    // With three knots the middle slope is the plain mean of its two secants, e.g. 1 and 3 give 2;
    // with two knots only the end slopes exist.
    if (n < 4)
    {
        for (size_t i = 1; i + 1 < n; ++i)
            derivatives[i] = FloatType (0.5) * (secants[i - 1] + secants[i]);
        return;
    }

    // Secant j, with the missing one on each side extrapolated linearly.
    const auto secant = [&] (std::ptrdiff_t j) -> FloatType
    {
        if (j < 0)
            return FloatType (2) * secants[0] - secants[1];
        if (static_cast<size_t> (j) >= n - 1)
            return FloatType (2) * secants[n - 2] - secants[n - 3];
        return secants[static_cast<size_t> (j)];
    };

    for (size_t i = 1; i + 1 < n; ++i)
    {
        const auto si = static_cast<std::ptrdiff_t> (i);
        const auto sm2 = secant (si - 2), sm1 = secant (si - 1), s0 = secant (si), sp1 = secant (si + 1);
        // Each side's secant is weighted by how much the opposite side varies, so the slope leans
        // toward the flatter side. Secants 0, 0, 1, 1 give w1 = 1 and w2 = 0, hence a slope of 0
        // and no overshoot out of the flat part.
        const auto w1 = std::abs (sp1 - s0) + std::abs (sp1 + s0) * FloatType (0.5);
        const auto w2 = std::abs (sm1 - sm2) + std::abs (sm1 + sm2) * FloatType (0.5);
        const auto wSum = w1 + w2;
        // wSum is zero only when all four secants are zero; the flat slope then avoids 0/0.
        derivatives[i] = wSum > FloatType (0) ? (w1 * sm1 + w2 * s0) / wSum : FloatType (0);
    }
}

template <typename FloatType>
void SeqMakima<FloatType>::eval (const FloatType* queryXs, FloatType* output, size_t count) const noexcept
{
    const auto n = knotNum;
    if (n == 0)
        return;

    const auto xFirst = knotXs[0], xLast = knotXs[n - 1];
    size_t k = 0;
    for (size_t q = 0; q < count; ++q)
    {
        const auto x = queryXs[q];
        if (x <= xFirst)
        {
            output[q] = knotYs[0];
            continue;
        }
        if (x >= xLast)
        {
            output[q] = knotYs[n - 1];
            continue;
        }

        // k carries over from one query to the next, so the whole run walks the knots once; this
        // is why the queries must ascend. The bound keeps k + 1 a valid knot.
        while (k + 2 < n && knotXs[k + 1] <= x)
            ++k;

        // Cubic Hermite form: t runs from 0 to 1 within the interval, so the slopes are scaled by
        // its width h.
        const auto h = knotXs[k + 1] - knotXs[k];
        const auto t = (x - knotXs[k]) / h;
        const auto u = FloatType (1) - t;
        output[q] = knotYs[k] * (FloatType (1) + FloatType (2) * t) * u * u +
                    knotYs[k + 1] * t * t * (FloatType (3) - FloatType (2) * t) + h * derivatives[k] * t * u * u +
                    h * derivatives[k + 1] * t * t * (t - FloatType (1));
    }
}

template class SeqMakima<float>;
template class SeqMakima<double>;
} // namespace kwdsp::interpolation
