/*
 * Writes the analog prototypes' coefficients out directly, with no frequency matching. The shelves
 * and the peak split the gain between numerator and denominator through its square root, so a cut
 * is the exact mirror of the same boost. The functions share no state; where q and gain are taken,
 * both must be above zero.
 */
#include "dsp/filter/IdealCoeff.h"

#include <cmath>

namespace kwdsp::filter
{
Section IdealCoeff::get1LowPass (double w0)
{
    return {1.0, w0, 0.0, 0.0, w0, 0.0};
}

Section IdealCoeff::get1HighPass (double w0)
{
    return {1.0, w0, 0.0, 1.0, 0.0, 0.0};
}

Section IdealCoeff::get1LowShelf (double w0, double gain)
{
    const double g = std::sqrt (gain);
    return {1.0, w0 / g, 0.0, 1.0, g * w0, 0.0};
}

Section IdealCoeff::get1HighShelf (double w0, double gain)
{
    const double g = std::sqrt (gain);
    return {1.0 / g, w0, 0.0, g, w0, 0.0};
}

Section IdealCoeff::get1TiltShelf (double w0, double gain)
{
    const double g = std::sqrt (gain);
    return {1.0, g * w0, 0.0, g, w0, 0.0};
}

Section IdealCoeff::get2LowPass (double w0, double q)
{
    return {1.0, w0 / q, w0 * w0, 0.0, 0.0, w0 * w0};
}

Section IdealCoeff::get2HighPass (double w0, double q)
{
    return {1.0, w0 / q, w0 * w0, 1.0, 0.0, 0.0};
}

Section IdealCoeff::get2BandPass (double w0, double q)
{
    // The s terms are equal, so the gain at w0 is 1 for any q.
    return {1.0, w0 / q, w0 * w0, 0.0, w0 / q, 0.0};
}

Section IdealCoeff::get2Notch (double w0, double q)
{
    return {1.0, w0 / q, w0 * w0, 1.0, 0.0, w0 * w0};
}

Section IdealCoeff::get2Peak (double w0, double gain, double q)
{
    const double g = std::sqrt (gain);
    // At w0 only the s terms remain: gain 4 gives g = 2, and 2 / 0.5 = 4.
    return {1.0, w0 / (g * q), w0 * w0, 1.0, g * w0 / q, w0 * w0};
}

Section IdealCoeff::get2LowShelf (double w0, double c, double q)
{
    const double r = std::sqrt (c);
    const double sr = std::sqrt (r);
    // For c = 16, r is 4 and sr is 2: DC gives 16, high frequencies 4 / 4 = 1.
    return {r, sr * w0 / q, w0 * w0, r, r * sr * w0 / q, r * r * w0 * w0};
}

Section IdealCoeff::get2HighShelf (double w0, double c, double q)
{
    const double r = std::sqrt (c);
    const double sr = std::sqrt (r);
    return {1.0, sr * w0 / q, r * w0 * w0, r * r, r * sr * w0 / q, r * w0 * w0};
}

Section IdealCoeff::get2TiltShelf (double w0, double c, double q)
{
    const double r = std::sqrt (c);
    const double sr = std::sqrt (r);
    return {1.0, sr * w0 / q, r * w0 * w0, r, sr * w0 / q, w0 * w0};
}
} // namespace kwdsp::filter
