#pragma once

#include "dsp/SampleRate.h"
#include "dsp/filter/FilterType.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kwdsp::filter
{
/**
    The cascade scheme that turns a band's type, order, frequency, gain and Q into at most N second-order
    sections. It is parameterised by a family of section formulas (MartinCoeff for audio, IdealCoeff for the
    display), so both families share exactly the same Q spread, shelf quality and band-shelf edge rules.
    Pure computation: no state, no allocation, no locks; any thread.
*/
template <size_t N>
class FilterDesign final
{
public:
    using Coeffs = Sections<N>;

    static constexpr double kButterworthQ = 0.7071067811865476;
    /** Band-shelf edges outside (kBandShelfLowEdge, kBandShelfHighEdge) rad/sample are dropped. */
    static constexpr double kBandShelfLowEdge = 0.001308996938995747; // pi/2400
    static constexpr double kBandShelfHighEdge = 2.8797932657906435;  // 11 pi/12

    /** Designs a band from f (Hz), fs (Hz), gain (dB) and q with the formulas of Family; returns the section
        count. The display's entry point. */
    template <typename Family>
    static size_t updateCoeffs (FilterType type, size_t n, double f, double fs, double gainDb, double q, Coeffs& coeffs)
    {
        const double w0 = 2.0 * std::numbers::pi * f / clampSampleRate (fs);
        const double gain = std::pow (10.0, gainDb / 20.0);
        return design<Family> (type, n, w0, gain, q, coeffs);
    }

    /** Angular frequency (rad/sample) at which the matched sections are designed for f and fs (Hz): above Nyquist
        a matched design would fold back into the band, so the band's top edge is the limit. */
    static double matchedW0 (double f, double fs)
    {
        return std::min (2.0 * std::numbers::pi * f / clampSampleRate (fs), std::numbers::pi);
    }

    /** The dispatch on type with w0 in rad/sample and a linear gain; returns the section count (0 to N). */
    template <typename Family>
    static size_t design (FilterType type, size_t n, double w0, double gain, double q, Coeffs& coeffs)
    {
        switch (type)
        {
        case FilterType::peak:
            if (n < 2)
                return 0;
            if (n == 2)
            {
                coeffs[0] = Family::get2Peak (w0, gain, q);
                return 1;
            }
            return updateBandShelfCoeffs<Family::get1LowShelf, Family::get2LowShelf, Family::get1HighShelf,
                                         Family::get2HighShelf> (n, 0, w0, gain, q, coeffs);
        case FilterType::lowShelf:
            return updateShelfCoeffs<Family::get1LowShelf, Family::get2LowShelf> (n, 0, w0, gain, shelfQuality (q),
                                                                                  coeffs);
        case FilterType::highShelf:
            return updateShelfCoeffs<Family::get1HighShelf, Family::get2HighShelf> (n, 0, w0, gain, shelfQuality (q),
                                                                                    coeffs);
        case FilterType::tiltShelf:
            return updateShelfCoeffs<Family::get1TiltShelf, Family::get2TiltShelf> (n, 0, w0, gain, shelfQuality (q),
                                                                                    coeffs);
        case FilterType::lowPass:
            return updatePassCoeffs<Family::get1LowPass, Family::get2LowPass> (n, 0, w0, q, coeffs);
        case FilterType::highPass:
            return updatePassCoeffs<Family::get1HighPass, Family::get2HighPass> (n, 0, w0, q, coeffs);
        case FilterType::notch:
        case FilterType::bandPass:
        {
            if (n < 2)
                return 0;
            const size_t k = std::min (n / 2, N);
            const double wl = w0 / edgeRatio (q);
            // Every section is 6/n dB down at the band edges, so the cascade is 3 dB down there.
            const double m = std::pow (10.0, -6.0 / (20.0 * static_cast<double> (n)));
            const double root = std::sqrt (1.0 - m * m);
            const double spread = wl * w0 / (w0 * w0 - wl * wl);
            const auto section = type == FilterType::notch ? Family::get2Notch (w0, m * spread / root)
                                                           : Family::get2BandPass (w0, root * spread / m);
            for (size_t i = 0; i < k; ++i)
                coeffs[i] = section;
            return k;
        }
        case FilterType::bandShelf:
            return updateBandShelfCoeffs<Family::get1LowShelf, Family::get2LowShelf, Family::get1HighShelf,
                                         Family::get2HighShelf> (n, 0, w0, gain, q, coeffs);
        }
        return 0;
    }

    /** Low or high pass of order n from index start; odd orders above 1 drop their odd pole. Returns the count. */
    template <auto get1, auto get2>
    static size_t updatePassCoeffs (size_t n, size_t start, double w0, double q, Coeffs& coeffs)
    {
        if (n == 0 || start >= N)
            return 0;
        if (n == 1)
        {
            coeffs[start] = get1 (w0);
            return 1;
        }
        const size_t k = std::min (n / 2, N - start);
        const QSpread spread (q, n);
        for (size_t i = 0; i < k; ++i)
            coeffs[start + i] = get2 (w0, spread (i));
        return k;
    }

    /** Low, high or tilt shelf of order n and total gain A from index start; q is the shelf quality. */
    template <auto get1, auto get2>
    static size_t updateShelfCoeffs (size_t n, size_t start, double w0, double gain, double q, Coeffs& coeffs)
    {
        if (n == 0 || start >= N)
            return 0;
        if (n == 1)
        {
            coeffs[start] = get1 (w0, gain);
            return 1;
        }
        const size_t sectionCount = n / 2;
        const double sectionGain = std::pow (gain, 1.0 / static_cast<double> (sectionCount));
        const size_t k = std::min (sectionCount, N - start);
        const QSpread spread (q, n);
        for (size_t i = 0; i < k; ++i)
            coeffs[start + i] = get2 (w0, sectionGain, spread (i));
        return k;
    }

    /** Gain A between the band edges w0/x and w0*x (x from q), unity outside: two opposite low shelves, or a single
        shelf when one edge leaves the usable range, or a flat gain when both do. */
    template <auto get1Low, auto get2Low, auto get1High, auto get2High>
    static size_t updateBandShelfCoeffs (size_t n, size_t start, double w0, double gain, double q, Coeffs& coeffs)
    {
        if (n < 2 || start >= N)
            return 0;
        const double x = edgeRatio (q);
        const double wl = w0 / x;
        const double wh = w0 * x;
        const bool lowInRange = wl > kBandShelfLowEdge;
        const bool highInRange = wh < kBandShelfHighEdge;

        if (lowInRange && highInRange)
        {
            const size_t first = updateShelfCoeffs<get1Low, get2Low> (n, start, wl, 1.0 / gain, kButterworthQ, coeffs);
            return first + updateShelfCoeffs<get1Low, get2Low> (n, start + first, wh, gain, kButterworthQ, coeffs);
        }
        if (highInRange)
            return updateShelfCoeffs<get1Low, get2Low> (n, start, wh, gain, kButterworthQ, coeffs);
        if (lowInRange)
            return updateShelfCoeffs<get1High, get2High> (n, start, wl, gain, kButterworthQ, coeffs);
        coeffs[start] = {1.0, 1.0, 1.0, gain, gain, gain};
        return 1;
    }

    /** Quality of section i of k = n/2 sections for a band quality q: the Butterworth Q of that section,
        scaled and spread so that the cascade's overall resonance follows q. */
    static double sectionQ (double q, size_t i, size_t n) { return QSpread (q, n) (i); }

    /** The per-band parts of sectionQ, computed once for all sections of a cascade (the same arithmetic, so the
        same values); the designs run per sample while a band ramps. */
    struct QSpread
    {
        QSpread (double q, size_t n)
            : k (static_cast<double> (n / 2)), logTerm (12.0 * std::log10 (std::numbers::sqrt2 * q)),
              orderTerm (std::pow (static_cast<double> (n), 1.5)), scale (std::pow (std::numbers::sqrt2 * q, 1.0 / k))
        {
        }

        double operator() (size_t i) const
        {
            const double butterworth =
                1.0 / (2.0 * std::cos ((2.0 * static_cast<double> (i) + 1.0) * std::numbers::pi / (4.0 * k)));
            const double spread = std::exp2 (logTerm * (static_cast<double> (i) - 0.5 * k + 0.5) / orderTerm);
            return butterworth * scale * spread;
        }

        double k, logTerm, orderTerm, scale;
    };

    /** Shelf quality for a band Q: 0.707 maps to itself. */
    static double shelfQuality (double q) { return std::sqrt (std::numbers::sqrt2 * q) * 0.7071067811865475; }

    /** Band-edge ratio x = exp(asinh(1/(2q))): the edges of a band of quality q are w0/x and w0*x. */
    static double edgeRatio (double q) { return std::exp (std::asinh (0.5 / q)); }
};
} // namespace kwdsp::filter
