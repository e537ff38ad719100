/*
 * Designs digital sections whose magnitude meets the analog prototype at chosen frequencies. The
 * second-order designs mostly map the analog poles through exp(), multiply the prototype's squared
 * magnitude by that of the poles to get the squared numerator wanted, solve for its three terms
 * and take roots to reach b0, b1 and b2. The notch works the other way round, with fixed zeros and
 * a matched denominator, and the second-order shelves are scaled tilt shelves. First-order designs
 * use closed forms. Frequencies are in radians per sample, and a0 is not 1 in every result, so
 * users must divide by it.
 */
#include "dsp/filter/MartinCoeff.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kwdsp::filter
{
namespace
{
// Nyquist in radians per sample. The limit derived from it below is 750 Hz at a 48 kHz sample
// rate.
constexpr double kPi = std::numbers::pi;
// Below this centre frequency the pass filters match at Nyquist and near w0 instead of at DC and w0/2, which keeps
// the numerator well conditioned for very low corners.
constexpr double kLowMatchLimit = kPi / 32.0;
constexpr double kMinBandPassQ = 0.025;
constexpr double kTwoOverPiSquared = 0.20264236728467555;
constexpr int kTiltSearchSteps = 19;
constexpr double kMinTiltSpread = 1e-9;

double sq (double x)
{
    return x * x;
}
double sqrtPos (double x)
{
    return std::sqrt (std::max (0.0, x));
}
} // namespace

// Basis in which the squared magnitude of c0 + c1 z^-1 + c2 z^-2 is linear: B0 p0 + B1 p1 + B2 p2,
// with B0 = (c0 + c1 + c2)^2, B1 = (c0 - c1 + c2)^2 and B2 = -4 c0 c2. It is {1, 0, 0} at DC and
// {0, 1, 0} at Nyquist, so B0 and B1 are the squared gains there.
MartinCoeff::Phi MartinCoeff::phi (double w)
{
    const double s = std::sin (0.5 * w);
    const double p1 = s * s;
    const double p0 = 1.0 - p1;
    return {p0, p1, 4.0 * p0 * p1};
}

// Keeps a1 and a2 with their squared terms in the phi basis, for a leading coefficient of 1.
MartinCoeff::Poles MartinCoeff::makePoles (double a1, double a2)
{
    return {a1, a2, sq (1.0 + a1 + a2), sq (1.0 - a1 + a2), -4.0 * a2};
}

// Maps the analog poles s to exp(s). Callers pass 0.5 / q as damping, so q = 0.5 gives damping 1,
// the double real pole between the complex and the real case.
MartinCoeff::Poles MartinCoeff::dampedPoles (double w0, double damping)
{
    const double decay = std::exp (-damping * w0);
    if (damping <= 1.0)
        return makePoles (-2.0 * decay * std::cos (std::sqrt (1.0 - damping * damping) * w0), decay * decay);
    // Two real poles: 2 e^(-d w0) cosh(k w0) written as the sum of the poles themselves.
    const double k = std::sqrt (damping * damping - 1.0);
    // k is smaller than damping, so both exponents are negative and neither term can overflow, as
    // cosh could at a very low q.
    return makePoles (-(std::exp ((k - damping) * w0) + std::exp (-(k + damping) * w0)), decay * decay);
}

MartinCoeff::Numerator MartinCoeff::numeratorFrom (double B0, double B1, double B2)
{
    return numeratorFromRoot (sqrtPos (B0), B1, B2);
}

// Inverts the squared form: W is b0 + b2, and b0 is the larger root of x^2 - W x - B2/4 = 0. For
// B0 = 4, B1 = 0, B2 = -1, W is 1 and the result is {0.5, 1, 0.5}. While W * W + B2 is not
// negative, the larger root keeps the zeros inside or on the unit circle, which matters where the
// result ends up as a denominator.
MartinCoeff::Numerator MartinCoeff::numeratorFromRoot (double sqrtB0, double B1, double B2)
{
    const double sqrtB1 = sqrtPos (B1);
    const double W = 0.5 * (sqrtB0 + sqrtB1);
    const double b0 = 0.5 * (W + sqrtPos (W * W + B2));
    const double b1 = 0.5 * (sqrtB0 - sqrtB1);
    // b0 is zero only for a numerator that vanishes everywhere; then b2 must vanish too instead of dividing by 0.
    const double b2 = b0 > 0.0 ? -B2 / (4.0 * b0) : 0.0;
    return {b0, b1, b2};
}

// Finds B0, B1 and B2 from three squared magnitudes. The first target lies at DC or Nyquist, where
// phi has a single nonzero term, so it fixes B0 or B1 outright and Cramer's rule solves the other
// two from w1 and w2.
bool MartinCoeff::solveThreePoints (bool firstIsNyquist, double firstTarget, double w1, double r1, double w2, double r2,
                                    double& B0, double& B1, double& B2)
{
    const auto p = phi (w1);
    const auto q = phi (w2);
    if (!firstIsNyquist)
    {
        B0 = firstTarget;
        const double c1 = r1 - B0 * p.p0;
        const double c2 = r2 - B0 * q.p0;
        const double det = p.p1 * q.p2 - p.p2 * q.p1;
        // Written as a negated comparison so that NaN is caught too. The determinant vanishes when
        // w1 equals w2, for example. The fallback B1 = B0, B2 = 0 is a flat response, since p0 +
        // p1 = 1; callers here use it without looking at the return value.
        if (!(std::abs (det) > 0.0) || !std::isfinite (det))
        {
            B1 = B0;
            B2 = 0.0;
            return false;
        }
        B1 = (c1 * q.p2 - p.p2 * c2) / det;
        B2 = (p.p1 * c2 - c1 * q.p1) / det;
        return true;
    }

    B1 = firstTarget;
    const double c1 = r1 - B1 * p.p1;
    const double c2 = r2 - B1 * q.p1;
    const double det = p.p0 * q.p2 - p.p2 * q.p0;
    if (!(std::abs (det) > 0.0) || !std::isfinite (det))
    {
        B0 = B1;
        B2 = 0.0;
        return false;
    }
    B0 = (c1 * q.p2 - p.p2 * c2) / det;
    B2 = (p.p0 * c2 - c1 * q.p0) / det;
    return true;
}

Section MartinCoeff::get1LowPass (double w0)
{
    const double p = std::exp (-w0);
    const double fc = w0 / kPi;
    // Matching frequency as a fraction of Nyquist: near 0.5 for a low corner, 0.707 when w0 is at
    // Nyquist. r is the prototype's squared magnitude there.
    const double fm = 0.5 * std::sqrt (1.0 + fc * fc);
    const double r = fc * fc / (fc * fc + fm * fm);
    const double alpha = (r - 1.0) / (1.0 - std::cos (kPi * fm)) + r * 2.0 * p / sq (1.0 - p);
    // Solves alpha = -2 beta / (1 + beta)^2 for the root of smaller size. Alpha stands in the
    // numerator, so alpha = 0 gives beta = 0 instead of a division by zero.
    const double beta = alpha / (-1.0 - alpha - sqrtPos (1.0 + 2.0 * alpha));
    // Sets the DC gain to exactly 1.
    const double b0 = (1.0 - p) / (1.0 + beta);
    return {1.0, -p, 0.0, b0, beta * b0, 0.0};
}

Section MartinCoeff::get1HighPass (double w0)
{
    const double p = std::exp (-w0);
    // One match at half the corner, where the prototype's squared magnitude is 0.2, is enough: the
    // zero is fixed at DC and only b0 is free.
    const double wm = 0.5 * w0;
    const double s = sq (std::sin (0.5 * wm));
    const double analog = wm * wm / (wm * wm + w0 * w0);
    const double denominator = sq (1.0 - p) * (1.0 - s) + sq (1.0 + p) * s;
    const double b0 = 0.5 * std::sqrt (denominator * analog / s);
    return {1.0, -p, 0.0, b0, -b0, 0.0};
}

namespace
{
// Pole or zero of a matched one-pole shelf for the squared-gain ratio g.
double shelfRoot (double w0, double g)
{
    const double fc = w0 / kPi;
    const double fm = 0.75 * fc;
    const double alpha = kTwoOverPiSquared * (1.0 / (fm * fm) + g / (fc * fc)) - 1.0 / (1.0 - std::cos (kPi * fm));
    // Same quadratic as in get1LowPass, again with the smaller root. For low w0 the root lies near
    // -exp(-w0 / sqrt(g)), so a larger g moves it down in frequency.
    return -alpha / (1.0 + alpha + sqrtPos (1.0 + 2.0 * alpha));
}
} // namespace

Section MartinCoeff::get1LowShelf (double w0, double gain)
{
    // For gain 4 and a low w0 the pole falls near w0 / 2 and the zero near 2 w0, as in the
    // prototype.
    const double p1 = shelfRoot (w0, gain);
    const double z1 = shelfRoot (w0, 1.0 / gain);
    const double b0 = gain * (1.0 + p1) / (1.0 + z1);
    return {1.0, p1, 0.0, b0, z1 * b0, 0.0};
}

Section MartinCoeff::get1HighShelf (double w0, double gain)
{
    const double p1 = shelfRoot (w0, 1.0 / gain);
    const double z1 = shelfRoot (w0, gain);
    const double b0 = (1.0 + p1) / (1.0 + z1);
    return {1.0, p1, 0.0, b0, z1 * b0, 0.0};
}

Section MartinCoeff::get1TiltShelf (double w0, double gain)
{
    const double p1 = shelfRoot (w0, 1.0 / gain);
    const double z1 = shelfRoot (w0, gain);
    // Fixes the DC gain at 1 / sqrt(gain); the pole and zero are those of the high shelf.
    const double b0 = (1.0 + p1) / (1.0 + z1) / std::sqrt (gain);
    return {1.0, p1, 0.0, b0, z1 * b0, 0.0};
}

Section MartinCoeff::get2LowPass (double w0, double q)
{
    const auto poles = dampedPoles (w0, 0.5 / q);
    const double w0Sq = w0 * w0;
    const auto analog = [&] (double w) { return sq (w0Sq) / (sq (w0Sq - w * w) + sq (w0 / q) * w * w); };
    const auto target = [&] (double w) { return poles.magnitudeSquared (phi (w)) * analog (w); };

    double B0 = 0.0, B1 = 0.0, B2 = 0.0;
    if (w0 > kLowMatchLimit)
        solveThreePoints (false, target (0.0), 0.5 * w0, target (0.5 * w0), w0, target (w0), B0, B1, B2);
    else
    {
        // The third match lies midway between the corner and Nyquist, since Nyquist itself is
        // already taken.
        const double wMid = 0.5 * (w0 + kPi);
        solveThreePoints (true, target (kPi), w0, target (w0), wMid, target (wMid), B0, B1, B2);
    }
    const auto n = numeratorFrom (B0, B1, B2);
    return {1.0, poles.a1, poles.a2, n.b0, n.b1, n.b2};
}

Section MartinCoeff::get2HighPass (double w0, double q)
{
    const auto poles = dampedPoles (w0, 0.5 / q);
    const auto p = phi (w0);
    // The double zero at DC has squared magnitude 16 b0^2 p1^2, and the prototype's gain at w0 is
    // q, which leaves b0 as the only unknown.
    const double b0 = q * std::sqrt (std::max (0.0, poles.magnitudeSquared (p))) / (4.0 * p.p1);
    return {1.0, poles.a1, poles.a2, b0, -2.0 * b0, b0};
}

Section MartinCoeff::get2BandPass (double w0, double q)
{
    // Limits the damping passed on below to 20.
    q = std::max (q, kMinBandPassQ);
    const auto poles = dampedPoles (w0, 0.5 / q);
    const auto p = phi (w0);

    if (w0 > kLowMatchLimit)
    {
        // Value and slope of the squared magnitude matched at w0.
        const double R1 = poles.magnitudeSquared (p);
        // Derivative of the poles' squared magnitude with respect to p1. The prototype peaks at w0
        // with gain 1, so the numerator needs this same value and slope.
        const double R2 = poles.A1 - poles.A0 + 4.0 * (p.p0 - p.p1) * poles.A2;
        const double B2 = (R1 - R2 * p.p1) / (4.0 * p.p1 * p.p1);
        const double B1 = R2 + 4.0 * (p.p1 - p.p0) * B2;
        const double b1 = -0.5 * sqrtPos (B1);
        const double b0 = 0.5 * (sqrtPos (B2 + b1 * b1) - b1);
        const double b2 = b0 > 0.0 ? -B2 / (4.0 * b0) : 0.0;
        return {1.0, poles.a1, poles.a2, b0, b1, b2};
    }

    // Ratio of the upper half-power edge to w0, from x - 1/x = 1/q. For q = 2/3, x is 2, so the
    // edge is an octave above w0.
    const double x = std::exp (std::asinh (0.5 / q));
    const double wEdge = w0 * x;
    const double bandwidthSq = sq (w0 / q);
    const auto analog = [&] (double w) { return bandwidthSq * w * w / (sq (w0 * w0 - w * w) + bandwidthSq * w * w); };
    double B0 = 0.0, B1 = 0.0, B2 = 0.0;
    solveThreePoints (false, 0.0, w0, poles.magnitudeSquared (p), wEdge,
                      poles.magnitudeSquared (phi (wEdge)) * analog (wEdge), B0, B1, B2);
    const auto n = numeratorFrom (B0, B1, B2);
    return {1.0, poles.a1, poles.a2, n.b0, n.b1, n.b2};
}

Section MartinCoeff::get2Peak (double w0, double gain, double q)
{
    const auto poles = dampedPoles (w0, 0.5 / (q * std::sqrt (gain)));
    const auto p = phi (w0);
    const double gainSq = gain * gain;
    // The prototype's DC gain is 1, so the numerator takes over the poles' DC term. Value and
    // slope at w0 fix B1 and B2; with gain 1 the numerator works out equal to the denominator.
    const double B0 = poles.A0;
    const double R1 = gainSq * poles.magnitudeSquared (p);
    const double R2 = gainSq * (poles.A1 - poles.A0 + 4.0 * (p.p0 - p.p1) * poles.A2);
    const double B2 = (R1 - R2 * p.p1 - B0) / (4.0 * p.p1 * p.p1);
    const double B1 = R2 + B0 + 4.0 * (p.p1 - p.p0) * B2;
    // B0 is the square of the poles' DC sum, so its root is known without a square root.
    const auto n = numeratorFromRoot (std::abs (1.0 + poles.a1 + poles.a2), B1, B2);
    return {1.0, poles.a1, poles.a2, n.b0, n.b1, n.b2};
}

Section MartinCoeff::get2Notch (double w0, double q)
{
    // A notch above Nyquist would fold back into the band; the closest sound choice is a null at Nyquist.
    w0 = std::min (w0, kPi);
    const double nb1 = -2.0 * std::cos (w0);
    // The fixed numerator takes the role of the poles; the denominator is matched to the reciprocal prototype.
    const auto zeros = Poles{nb1, 1.0, sq (2.0 + nb1), sq (2.0 - nb1), -4.0};
    const double w0Sq = w0 * w0;
    const double bandwidthSq = sq (w0 / q);
    const auto target = [&] (double w)
    {
        // Zero at w0, so the matching frequencies must stay away from w0 itself.
        const double num = sq (w0Sq - w * w);
        return zeros.magnitudeSquared (phi (w)) * (num + bandwidthSq * w * w) / num;
    };
    const double x = std::exp (std::asinh (0.5 / q));
    const double wLow = w0 / x;
    // Normally the two half-power edges are matched. If the upper one reaches Nyquist, a point
    // between the lower edge and w0 replaces it: for q = 2/3, 0.75 w0 instead of 2 w0.
    const double wHigh = w0 * x < kPi ? w0 * x : 0.5 * (wLow + w0);

    double B0 = 0.0, B1 = 0.0, B2 = 0.0;
    solveThreePoints (false, zeros.A0, wLow, target (wLow), wHigh, target (wHigh), B0, B1, B2);
    const auto d = numeratorFrom (B0, B1, B2);
    return {d.b0, d.b1, d.b2, 1.0, nb1, 1.0};
}

Section MartinCoeff::get2TiltShelf (double w0, double gain, double q)
{
    // A boost is the reciprocal of the cut with gain 1 / gain, so numerator and denominator trade
    // places. The recursion goes one level deep, and the first returned coefficient is generally
    // not 1.
    if (gain > 1.0)
    {
        const auto cut = get2TiltShelf (w0, 1.0 / gain, q);
        return {cut[3], cut[4], cut[5], cut[0], cut[1], cut[2]};
    }

    const double r = std::sqrt (gain);
    const double d = std::sqrt (r);
    // The prototype's poles have natural frequency d * w0, not w0, hence the separate pole
    // formula. For gain 1/16, r is 1/4 and d is 1/2.
    const double damping = d / (2.0 * q);
    const double decay = std::exp (-damping * w0);
    const double a1 = d >= damping ? -2.0 * decay * std::cos (std::sqrt (d * d - damping * damping) * w0)
                                   : -2.0 * decay * std::cosh (std::sqrt (damping * damping - d * d) * w0);
    const auto poles = makePoles (a1, std::exp (-2.0 * damping * w0));

    const double w0Sq = w0 * w0;
    const double midSq = sq (d * w0 / q);
    const auto analog = [&] (double w)
    {
        const double wSq = w * w;
        return (sq (w0Sq - r * wSq) + midSq * wSq) / (sq (r * w0Sq - wSq) + midSq * wSq);
    };
    const auto target = [&] (double w) { return poles.magnitudeSquared (phi (w)) * analog (w); };

    // Matching frequencies where the prototype's magnitude is steepest, found from its squared magnitude.
    double u = 0.5 * w0;
    double L = w0;
    // Terms of o x^2 + p x + o w0^4 = 0 for the squared frequencies of the extrema. For q below
    // 1/sqrt(2), o and lambda1 are negative, so u and L keep their starting values.
    const double o = (2.0 * q * q - 1.0) * r;
    const double p = -2.0 * (gain + 1.0) * sq (w0 * q);
    const double disc = p * p - 4.0 * w0Sq * w0Sq * o * o;
    // At q = 1/sqrt(2) o vanishes and the extrema move to DC and infinity; a Butterworth q rounds to an o of 1e-16,
    // which would put u next to DC and make the match singular, so o that small counts as zero.
    if (std::abs (o) > kMinTiltSpread && disc > 0.0)
    {
        // lambda1 * lambda2 = w0^4; the second root from the product avoids the cancellation in p + sqrt(disc)
        // (p is always negative).
        const double root = std::sqrt (disc);
        const double lambda1 = (root - p) / (2.0 * o);
        const double lambda2 = w0Sq * w0Sq / lambda1;
        if (lambda1 >= 0.0 && lambda2 >= 0.0)
        {
            const double omega1 = std::sqrt (lambda1);
            const double omega2 = std::sqrt (lambda2);
            if (omega1 < kPi || omega2 < kPi)
            {
                u = std::min (omega1, omega2);
                L = std::min (kPi, std::max (omega1, omega2));
            }
            else
            {
                // The product of the two frequencies is w0^2, so both reach Nyquist only when w0
                // does.
                u = 0.5 * kPi;
                L = kPi;
            }
        }
    }

    const double R0 = target (0.0);
    const double Ru = target (u);
    const double L0 = L;
    // Accepts the first L whose solution has real roots, because numeratorFrom would otherwise
    // clamp a term to zero and miss the targets. Each failure moves L halfway to Nyquist: pi/2,
    // then 3pi/4, then 7pi/8. DC and u stay fixed.
    for (int step = 0; step < kTiltSearchSteps; ++step)
    {
        double B0 = 0.0, B1 = 0.0, B2 = 0.0;
        solveThreePoints (false, R0, u, Ru, L, target (L), B0, B1, B2);
        const double W = 0.5 * (sqrtPos (B0) + sqrtPos (B1));
        if (B0 > 0.0 && B1 > 0.0 && W * W + B2 > 0.0)
        {
            const auto n = numeratorFrom (B0, B1, B2);
            return {1.0, poles.a1, poles.a2, n.b0, n.b1, n.b2};
        }
        L = 0.5 * (L + kPi);
    }

    // No L passed, so the first choice is used, with negative terms clamped to zero.
    double B0 = 0.0, B1 = 0.0, B2 = 0.0;
    solveThreePoints (false, R0, u, Ru, L0, target (L0), B0, B1, B2);
    const auto n = numeratorFrom (B0, B1, B2);
    return {1.0, poles.a1, poles.a2, n.b0, n.b1, n.b2};
}

Section MartinCoeff::get2LowShelf (double w0, double c, double q)
{
    // For c = 4 the tilt runs from 2 at DC to 0.5 at high frequencies; scaling the numerator by 2
    // gives 4 and 1.
    auto s = get2TiltShelf (w0, 1.0 / c, q);
    const double scale = std::sqrt (c);
    s[3] *= scale;
    s[4] *= scale;
    s[5] *= scale;
    return s;
}

Section MartinCoeff::get2HighShelf (double w0, double c, double q)
{
    // For c = 4 the tilt runs from 0.5 to 2, and the scaling makes that 1 and 4.
    auto s = get2TiltShelf (w0, c, q);
    const double scale = std::sqrt (c);
    s[3] *= scale;
    s[4] *= scale;
    s[5] *= scale;
    return s;
}
} // namespace kwdsp::filter
