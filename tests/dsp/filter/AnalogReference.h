#pragma once

// Independent evaluations of the analog prototypes for the filter tests: squared magnitudes at an angular
// frequency w (rad/sample) written from the textbook transfer functions, not from the code under test.

#include <cmath>
#include <complex>

namespace analogref
{
using C = std::complex<double>;

inline double mag2 (C h)
{
    return std::norm (h);
}

inline C s (double w)
{
    return {0.0, w};
}

inline double lowPass (double w, double w0, double q)
{
    const C x = s (w);
    return mag2 (w0 * w0 / (x * x + w0 / q * x + w0 * w0));
}

inline double highPass (double w, double w0, double q)
{
    const C x = s (w);
    return mag2 (x * x / (x * x + w0 / q * x + w0 * w0));
}

inline double bandPass (double w, double w0, double q)
{
    const C x = s (w);
    return mag2 ((w0 / q) * x / (x * x + w0 / q * x + w0 * w0));
}

inline double peak (double w, double w0, double A, double q)
{
    const C x = s (w);
    const double g = std::sqrt (A);
    return mag2 ((x * x + g * w0 / q * x + w0 * w0) / (x * x + w0 / (g * q) * x + w0 * w0));
}

// Second-order shelves of total gain c: the corner is the geometric mean of the pole and zero frequencies.
inline double lowShelf (double w, double w0, double c, double q)
{
    const C x = s (w);
    const double r = std::sqrt (c), sr = std::sqrt (r);
    return mag2 ((r * x * x + r * sr * w0 / q * x + r * r * w0 * w0) / (r * x * x + sr * w0 / q * x + w0 * w0));
}

inline double highShelf (double w, double w0, double c, double q)
{
    const C x = s (w);
    const double r = std::sqrt (c), sr = std::sqrt (r);
    return mag2 ((r * r * x * x + r * sr * w0 / q * x + r * w0 * w0) / (x * x + sr * w0 / q * x + r * w0 * w0));
}

inline double tiltShelf (double w, double w0, double c, double q)
{
    const C x = s (w);
    const double r = std::sqrt (c), sr = std::sqrt (r);
    return mag2 ((r * x * x + sr * w0 / q * x + w0 * w0) / (x * x + sr * w0 / q * x + r * w0 * w0));
}

inline double notch (double w, double w0, double q)
{
    const C x = s (w);
    return mag2 ((x * x + w0 * w0) / (x * x + w0 / q * x + w0 * w0));
}

// Squared magnitude of a digital section {a0, a1, a2, b0, b1, b2} at w.
template <typename Section>
inline double digital (const Section& c, double w)
{
    const C z1 = std::polar (1.0, -w);
    const C num = c[3] + c[4] * z1 + c[5] * z1 * z1;
    const C den = c[0] + c[1] * z1 + c[2] * z1 * z1;
    return mag2 (num / den);
}

// Squared magnitude of an analog section {a0, a1, a2, b0, b1, b2} (s-domain) at w.
template <typename Section>
inline double analogSection (const Section& c, double w)
{
    const C x = s (w);
    return mag2 ((c[3] * x * x + c[4] * x + c[5]) / (c[0] * x * x + c[1] * x + c[2]));
}
} // namespace analogref
