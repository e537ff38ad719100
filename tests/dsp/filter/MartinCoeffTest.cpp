/*
 * Compares the sections that MartinCoeff designs with their analog prototypes, mostly as ratios of
 * squared magnitudes. The first cases probe the frequencies where a design must meet its
 * prototype, so their tolerances are tight. Those frequencies depend on w0, with a switch at
 * pi/32, and for shelves on a quadratic that tiltMatchU solves again. Between them only a measured
 * envelope can hold, which the sweep over rates, gains and Qs checks. The last case compares peak
 * coefficients instead of curves.
 */
#include "AnalogReference.h"

#include "dsp/filter/FilterDesign.h"
#include "dsp/filter/MartinCoeff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

using namespace kwdsp::filter;

namespace
{
constexpr double kMartinPi = std::numbers::pi;
// About 0.098, so 0.05 and 0.09 take the low method and 0.11 is just past it.
constexpr double kLowLimit = kMartinPi / 32.0;

// Below and above the switch of matching method at pi/32.
const double kW0s[] = {0.05, 0.09, 0.11, 0.5, 1.5, 2.6};
const double kQs[] = {0.3, 0.7071067811865476, 2.0, 8.0};

// Divides by expected, which must not be zero; nulls of a response are checked with an absolute
// EXPECT_NEAR instead.
void expectRelative (double actual, double expected, const std::string& what)
{
    EXPECT_NEAR (actual / expected, 1.0, 1e-9) << what << ": " << actual << " vs " << expected;
}

// extra is printed as g, but the low-pass case passes the probed frequency in it and the peak and
// shelf cases the gain in dB.
std::string label (const char* name, double w0, double q, double extra = 0.0)
{
    return std::string (name) + " w0=" + std::to_string (w0) + " q=" + std::to_string (q) +
           " g=" + std::to_string (extra);
}

// The frequencies where the tilt design is steepest: the first two matching points besides DC.
double tiltMatchU (double w0, double A, double q)
{
    const double r = std::sqrt (A);
    // o is negative for q below 0.7071, which makes both roots negative and leads to the fallback
    // of half w0.
    const double o = (2.0 * q * q - 1.0) * r;
    const double p = -2.0 * (A + 1.0) * (w0 * q) * (w0 * q);
    const double disc = p * p - 4.0 * std::pow (w0, 4.0) * o * o;
    // A Butterworth q (o of rounding size) counts as o = 0.
    if (std::abs (o) > 1e-9 && disc > 0.0)
    {
        // l1 and l2 are squared frequencies, the roots of o l^2 + p l + o w0^4 = 0. Their product
        // is w0^4, so a and b lie on either side of w0. For w0 = 0.5, A = 0.5, q = 2: o = 4.95, p
        // = -3, l1 = 0.474, l2 = 0.132, so a = 0.689, b = 0.363 and the result is 0.363.
        const double l1 = (std::sqrt (disc) - p) / (2.0 * o);
        const double l2 = -(p + std::sqrt (disc)) / (2.0 * o);
        if (l1 >= 0.0 && l2 >= 0.0)
        {
            const double a = std::sqrt (l1), b = std::sqrt (l2);
            return (a < kMartinPi || b < kMartinPi) ? std::min (a, b) : 0.5 * kMartinPi;
        }
    }
    return 0.5 * w0;
}
} // namespace

TEST (MartinCoeff, PassSectionsMatchTheirPrototypesAtTheMatchingFrequencies)
{
    for (const double w0 : kW0s)
        for (const double q : kQs)
        {
            const auto lp = MartinCoeff::get2LowPass (w0, q);
            // w0 = 0.11 is probed at 0, 0.055 and 0.11, but w0 = 0.05 at pi, 0.05 and 1.596: DC is
            // not among the points of the low method.
            const std::vector<double> lpPoints = w0 > kLowLimit ? std::vector<double>{0.0, 0.5 * w0, w0}
                                                                : std::vector<double>{kMartinPi, w0, 0.5 * (w0 + kMartinPi)};
            for (const double w : lpPoints)
                expectRelative (analogref::digital (lp, w), analogref::lowPass (w, w0, q), label ("lowPass", w0, q, w));

            const auto hp = MartinCoeff::get2HighPass (w0, q);
            expectRelative (analogref::digital (hp, w0), analogref::highPass (w0, w0, q), label ("highPass", w0, q));
            // The prototype is zero at DC, so no ratio can be formed; 1e-20 in power is -200 dB.
            EXPECT_NEAR (analogref::digital (hp, 0.0), 0.0, 1e-20);

            const auto bp = MartinCoeff::get2BandPass (w0, q);
            expectRelative (analogref::digital (bp, w0), 1.0, label ("bandPass", w0, q));
            EXPECT_NEAR (analogref::digital (bp, 0.0), 0.0, 1e-15);
            if (w0 <= kLowLimit)
            {
                // The upper half-power edge: x = exp (asinh (0.5 / q)) solves x - 1/x = 1/q. For q
                // = 2, x = 1.281 and 1.281 - 0.781 = 0.5.
                const double edge = w0 * std::exp (std::asinh (0.5 / q));
                expectRelative (analogref::digital (bp, edge), analogref::bandPass (edge, w0, q),
                                label ("bandPass edge", w0, q));
            }
        }
}

TEST (MartinCoeff, PeakAndShelfSectionsMatchTheirPrototypesAtTheMatchingFrequencies)
{
    for (const double w0 : kW0s)
        for (const double q : kQs)
            for (const double db : {-24.0, -6.0, 3.0, 12.0})
            {
                const double A = std::pow (10.0, db / 20.0);
                const auto peak = MartinCoeff::get2Peak (w0, A, q);
                for (const double w : {0.0, w0})
                    expectRelative (analogref::digital (peak, w), analogref::peak (w, w0, A, q),
                                    label ("peak", w0, q, db));

                // Replacing A by 1/A scales both o and p by 1/A and leaves the roots alone, so a
                // boost and the equal cut share one u.
                const double u = tiltMatchU (w0, std::min (A, 1.0 / A), q);
                const auto low = MartinCoeff::get2LowShelf (w0, A, q);
                const auto high = MartinCoeff::get2HighShelf (w0, A, q);
                const auto tilt = MartinCoeff::get2TiltShelf (w0, A, q);
                for (const double w : {0.0, u})
                {
                    expectRelative (analogref::digital (low, w), analogref::lowShelf (w, w0, A, q),
                                    label ("lowShelf", w0, q, db));
                    expectRelative (analogref::digital (high, w), analogref::highShelf (w, w0, A, q),
                                    label ("highShelf", w0, q, db));
                    expectRelative (analogref::digital (tilt, w), analogref::tiltShelf (w, w0, A, q),
                                    label ("tiltShelf", w0, q, db));
                }
            }
}

TEST (MartinCoeff, VeryLowCornersMatchWithinTheRoundingOfTheCoefficients)
{
    // Below w0 ~ 0.05 the direct-form coefficients lose relative precision (1 + a1 + a2 ~ w0^2), so the match
    // holds to the rounding of the design rather than to 1e-9. 10 Hz at 192 kHz is w0 = 3.3e-4.
    for (const double w0 : {3.3e-4, 0.003, 0.02})
        for (const double q : kQs)
        {
            const auto lp = MartinCoeff::get2LowPass (w0, q);
            // These corners are all below pi/32, where the low-pass is probed at Nyquist and w0
            // and not at DC.
            for (const double w : {kMartinPi, w0})
                EXPECT_NEAR (analogref::digital (lp, w) / analogref::lowPass (w, w0, q), 1.0, 2e-5) << w0 << " " << q;
            const auto peak = MartinCoeff::get2Peak (w0, 0.25, q);
            EXPECT_NEAR (analogref::digital (peak, w0) / analogref::peak (w0, w0, 0.25, q), 1.0, 2e-5)
                << w0 << " " << q;
            const auto shelf = MartinCoeff::get2LowShelf (w0, 4.0, q);
            // A = 4 is an amplitude while digital returns power, so the shelf's DC value is 4^2 =
            // 16.
            EXPECT_NEAR (analogref::digital (shelf, 0.0) / 16.0, 1.0, 2e-5) << w0 << " " << q;
        }
}

TEST (MartinCoeff, NotchHasItsNullAtW0AndUnityAtDc)
{
    for (const double w0 : {0.01, 0.3, 2.0, 3.0})
        for (const double q : kQs)
        {
            const auto n = MartinCoeff::get2Notch (w0, q);
            EXPECT_NEAR (analogref::digital (n, w0), 0.0, 1e-20);
            expectRelative (analogref::digital (n, 0.0), 1.0, label ("notch", w0, q));
            // The lower half-power edge is used because the upper one can pass Nyquist: w0 = 3.0
            // with q = 2 would put it at 3.84, while w0 / x is 2.34.
            const double x = std::exp (std::asinh (0.5 / q));
            expectRelative (analogref::digital (n, w0 / x), analogref::notch (w0 / x, w0, q),
                            label ("notch edge", w0, q));
        }

    // At and above Nyquist the null sits at Nyquist instead of folding back into the band.
    for (const double w0 : {kMartinPi, 3.5, 5.0})
    {
        const auto n = MartinCoeff::get2Notch (w0, 2.0);
        for (const double c : n)
            ASSERT_TRUE (std::isfinite (c));
        EXPECT_NEAR (analogref::digital (n, kMartinPi), 0.0, 1e-20);
        EXPECT_NEAR (analogref::digital (n, 0.0), 1.0, 1e-9);
        // A null folded back would show here: w0 = 5.0 would alias to 2 pi - 5 = 1.28, close to
        // this probe at 1.0.
        EXPECT_GT (analogref::digital (n, 1.0), 0.5);
    }
}

TEST (MartinCoeff, PeakAndShelvesStayCloseToTheAnalogCurveOverTheWholeBand)
{
    // The matched sections meet the analog curve at a few points; between them, and above all toward Nyquist for
    // high, wide or strong bands, they drift. Bands at or below fs/20 with Q >= 0.707 and |gain| <= 12 dB stay
    // within 0.1 dB up to 0.45 fs; the whole table stays within the measured envelopes below (worst: a peak at
    // 20 kHz, -30 dB, at 44.1 kHz, 5.2 dB off near Nyquist; shelves 1.8 dB).
    struct Kind
    {
        const char* name;
        FilterType type;
        std::function<double (double, double, double, double)> analog;
        // Set about 0.1 dB above the measured worst case, so a design change that adds drift
        // fails.
        double envelopeDb;
    };
    const Kind kinds[] = {
        {"peak", FilterType::peak,
         [] (double w, double w0, double A, double q) { return analogref::peak (w, w0, A, q); }, 5.3},
        {"lowShelf", FilterType::lowShelf,
         [] (double w, double w0, double A, double q) { return analogref::lowShelf (w, w0, A, q); }, 1.9},
        {"highShelf", FilterType::highShelf,
         [] (double w, double w0, double A, double q) { return analogref::highShelf (w, w0, A, q); }, 1.9},
    };
    const double freqs[] = {20.0, 100.0, 1000.0, 5000.0, 10000.0, 16000.0, 20000.0};
    const double gains[] = {-30.0, -12.0, -3.0, 3.0, 12.0, 30.0};
    const double qs[] = {0.1, 0.707, 2.0, 10.0};
    const double rates[] = {44100.0, 48000.0, 96000.0, 192000.0};

    for (const auto& kind : kinds)
        for (const double fs : rates)
        {
            // Only the worst error and its place are kept, so a failure gives one message per kind
            // and rate instead of one for each of 201 probes in 168 bands.
            double worstModerate = 0.0, worstAll = 0.0;
            std::string whereModerate, whereAll;
            for (const double f : freqs)
                for (const double db : gains)
                    for (const double q : qs)
                    {
                        FilterDesign<kMaxSections>::Coeffs c{};
                        // updateCoeffs takes Hz, dB and the band Q, while the analog formulas take
                        // w0, an amplitude and the section Q. Order 2 must give one section, so
                        // that c[0] alone is the whole filter.
                        ASSERT_EQ (
                            (FilterDesign<kMaxSections>::updateCoeffs<MartinCoeff> (kind.type, 2, f, fs, db, q, c)),
                            1u);
                        const double w0 = 2.0 * kMartinPi * f / fs;
                        const double A = std::pow (10.0, db / 20.0);
                        // The shelves' section quality follows the band Q through the shelf mapping.
                        const double sectionQ =
                            kind.type == FilterType::peak ? q : std::sqrt (std::sqrt (2.0) * q) / std::sqrt (2.0);
                        // At 44.1 kHz fs / 20 is 2205 Hz, so bands up to 1 kHz count; at 192 kHz
                        // it is 9600 Hz and the 5 kHz band joins them.
                        const bool moderate = q >= 0.707 && std::abs (db) <= 12.0 && f <= fs / 20.0;
                        for (int k = 0; k <= 200; ++k)
                        {
                            // Log-spaced from 10 Hz at k = 0 to 0.45 fs at k = 200, which is 19845
                            // Hz at 44.1 kHz.
                            const double fProbe = 10.0 * std::pow (0.45 * fs / 10.0, k / 200.0);
                            const double w = 2.0 * kMartinPi * fProbe / fs;
                            const double err = std::abs (
                                10.0 * std::log10 (analogref::digital (c[0], w) / kind.analog (w, w0, A, sectionQ)));
                            const auto where = std::to_string (f) + " Hz " + std::to_string (db) + " dB q " +
                                               std::to_string (q) + " at " + std::to_string (fProbe) + " Hz";
                            if (err > worstAll)
                            {
                                worstAll = err;
                                whereAll = where;
                            }
                            if (moderate && err > worstModerate)
                            {
                                worstModerate = err;
                                whereModerate = where;
                            }
                        }
                    }
            std::printf ("[ matched ] %-9s fs %6.0f: moderate %.4f dB (%s); all %.4f dB (%s)\n", kind.name, fs,
                         worstModerate, whereModerate.c_str(), worstAll, whereAll.c_str());
            EXPECT_LT (worstModerate, 0.1) << kind.name << " fs " << fs << ": " << whereModerate;
            EXPECT_LT (worstAll, kind.envelopeDb) << kind.name << " fs " << fs << ": " << whereAll;
        }
}

// A dynamic band redesigns its peak every sample, so the design takes shortcuts (poles from
// exponentials, the DC root without a square root, exp for the dB gain). They must agree with the plain
// formulas, evaluated here in long double, to 1e-9 of each coefficient's size, in both pole regimes.
TEST (MartinCoeff, PeakShortcutsAgreeWithThePlainFormulas)
{
    using LD = long double;
    const auto reference = [] (LD w0, LD gainDb, LD q)
    {
        const LD gain = std::pow (10.0L, gainDb / 20.0L);
        const LD damping = 0.5L / (q * std::sqrt (gain));
        const LD decay = std::exp (-damping * w0);
        // Damping up to 1 gives a complex pole pair (cos), above it two real poles (cosh). The
        // same q can land on either side: q = 0.1 has damping 2.98 at 9 dB and 0.89 at 30 dB.
        const LD a1 = damping <= 1.0L ? -2.0L * decay * std::cos (std::sqrt (1.0L - damping * damping) * w0)
                                      : -2.0L * decay * std::cosh (std::sqrt (damping * damping - 1.0L) * w0);
        const LD a2 = std::exp (-2.0L * damping * w0);
        const LD s = std::sin (0.5L * w0);
        // p0, p1 and p2 are cos^2 (w0/2), sin^2 (w0/2) and sin^2 (w0). The denominator's power is
        // A0 p0 + A1 p1 + A2 p2, so A0 is its power at DC and A1 at Nyquist.
        const LD p1 = s * s, p0 = 1.0L - p1, p2 = 4.0L * p0 * p1;
        const LD A0 = (1 + a1 + a2) * (1 + a1 + a2), A1 = (1 - a1 + a2) * (1 - a1 + a2), A2 = -4.0L * a2;
        const LD g2 = gain * gain;
        // R1 is the numerator power needed for gain^2 at w0, and R2 its slope over p1, tied to the
        // denominator's so that the ratio is level at w0. With A0 reused as the numerator's DC
        // weight, for unity there, these two equations give B2 and B1.
        const LD R1 = g2 * (A0 * p0 + A1 * p1 + A2 * p2);
        const LD R2 = g2 * (A1 - A0 + 4.0L * (p0 - p1) * A2);
        const LD B2 = (R1 - R2 * p1 - A0) / (4.0L * p1 * p1);
        const LD B1 = R2 + A0 + 4.0L * (p1 - p0) * B2;
        // Turns the numerator's power back into coefficients: rootB0 is b0 + b1 + b2, rootB1 is b0
        // - b1 + b2, W is b0 + b2, and b0 b2 = -B2 / 4. The clamps at 0 keep the square roots
        // real.
        const LD rootB0 = std::sqrt (A0), rootB1 = std::sqrt (std::max (0.0L, B1));
        const LD W = 0.5L * (rootB0 + rootB1);
        const LD b0 = 0.5L * (W + std::sqrt (std::max (0.0L, W * W + B2)));
        return std::array<LD, 5> { a1, a2, b0, 0.5L * (rootB0 - rootB1), -B2 / (4.0L * b0) };
    };

    for (const double w0 : kW0s)
        for (const double q : { 0.1, 0.7071067811865476, 4.0, 20.0 })
            for (const double gainDb : { -30.0, -12.5, -0.01, 0.7, 9.0, 30.0 })
            {
                // The exp form gives the same gain as pow in reference: 9 dB is about 2.818 in
                // both.
                const auto section = MartinCoeff::get2Peak (w0, std::exp (gainDb * 0.11512925464970229), q);
                const auto expected = reference (w0, gainDb, q);
                // section[0] is a0 and is skipped: the comparison takes the section as already
                // normalised to a0 = 1.
                const double actual[] = { section[1], section[2], section[3], section[4], section[5] };
                // The tolerance grows with b0 once that exceeds 1 and does not fall below 1e-9.
                const double scale = std::max (1.0, static_cast<double> (std::abs (expected[2])));
                for (size_t i = 0; i < 5; ++i)
                    EXPECT_NEAR (actual[i], static_cast<double> (expected[i]), 1e-9 * scale)
                        << label ("peak", w0, q, gainDb) << " coefficient " << i;
            }
}
