// The batch designs and the per-sample-coefficient filter, compiled once for each wider x86 level (Highway
// generates the copies and the level is chosen at run time); other processors use the portable per-sample path.

#include "dsp/filter/SectionBatch.h"

#if defined(__x86_64__)

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/filter/SectionBatch.cpp"
// This has to be defined before foreach_target.h is included, because that header reads it to
// decide for which targets the code below is compiled.
#define HWY_TARGETS (HWY_AVX3 | HWY_AVX2)
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include "dsp/filter/FilterDesign.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Highway also compiles the baseline target; only the two wider ones are used.
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3
HWY_BEFORE_NAMESPACE();
namespace kwdsp::filter::batch::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using M = hn::Mask<D>;
using Design = FilterDesign<kMaxSections>;

constexpr double kPi = std::numbers::pi;
// The numerator equations become badly conditioned at low frequencies: for matching points with
// phi1 values s and t their determinant is 4 s t (s - t), about 1e-14 for the points 0.005 and
// 0.01. At or below this limit lowPass and bandPass therefore use points or equations of another
// kind.
constexpr double kLowMatchLimit = kPi / 32.0;
constexpr double kMinBandPassQ = 0.025;
// Each step of the search in tiltShelf halves the distance from the third matching point to pi, so
// the last of the 19 tries lies within 2^-18 of the starting distance.
constexpr int kTiltSearchSteps = 19;
constexpr double kMinTiltSpread = 1e-9;
// ln(10)/20, so that exp(dB * kLn10Over20) = 10^(dB/20); 6 dB gives about 1.995.
constexpr double kLn10Over20 = 0.11512925464970229;
constexpr double kLn2 = 0.6931471805599453;

HWY_INLINE V set (double x)
{
    return hn::Set (D(), x);
}
HWY_INLINE V sq (V x)
{
    return hn::Mul (x, x);
}
// Clamping at zero keeps a slightly negative radicand, as rounding or an unsolvable match can
// produce, from turning into NaN.
HWY_INLINE V sqrtPos (V x)
{
    return hn::Sqrt (hn::Max (x, hn::Zero (D())));
}

struct Phi
{
    V p0, p1, p2;
};

// The squared magnitude of any second-order polynomial in z^-1 is a linear combination of these
// three terms, which is what turns magnitude matching into linear equations. At DC they are (1, 0,
// 0), at Nyquist (0, 1, 0), so the first two weights are the squared magnitudes at those two ends.
HWY_INLINE Phi phi (V w)
{
    const D d;
    const V s = hn::Sin (d, hn::Mul (set (0.5), w));
    const V p1 = hn::Mul (s, s);
    const V p0 = hn::Sub (set (1.0), p1);
    return {p0, p1, hn::Mul (set (4.0), hn::Mul (p0, p1))};
}

struct Poles
{
    V a1, a2, A0, A1, A2;
    V magnitudeSquared (const Phi& p) const { return hn::MulAdd (A2, p.p2, hn::MulAdd (A1, p.p1, hn::Mul (A0, p.p0))); }
};

// A0 is the squared denominator magnitude at DC, (1 + a1 + a2)^2, and A1 the one at Nyquist, (1 -
// a1 + a2)^2; A2 is the remaining cross term. a0 is taken as 1.
HWY_INLINE Poles makePoles (V a1, V a2)
{
    const V one = set (1.0);
    return {a1, a2, sq (hn::Add (hn::Add (one, a1), a2)), sq (hn::Add (hn::Sub (one, a1), a2)),
            hn::Mul (set (-4.0), a2)};
}

// Maps the prototype's poles through z = e^s. Their product is always e^(-2 damping w0), so a2
// needs no case distinction; a1 has one form for a complex pair and one for two real poles. Lanes
// may differ: a form is computed when at least one lane needs it and then blended by mask. At
// damping 1 the first form gives the double pole, a1 = -2 e^(-w0).
HWY_INLINE Poles dampedPoles (V w0, V damping)
{
    const D d;
    const V decay = hn::Exp (d, hn::Neg (hn::Mul (damping, w0)));
    const M under = hn::Le (damping, set (1.0));
    V a1 = hn::Zero (d);
    if (! hn::AllFalse (d, under))
    {
        const V root = sqrtPos (hn::NegMulAdd (damping, damping, set (1.0)));
        a1 = hn::Mul (hn::Mul (set (-2.0), decay), hn::Cos (d, hn::Mul (root, w0)));
    }
    if (! hn::AllTrue (d, under))
    {
        // Two real poles: 2 e^(-d w0) cosh(k w0) written as the sum of the poles themselves.
        const V k = sqrtPos (hn::MulSub (damping, damping, set (1.0)));
        // k is smaller than damping, so both exponents are negative for positive w0 and a large
        // cosh never has to be multiplied by a tiny decay.
        const V over = hn::Neg (hn::Add (hn::Exp (d, hn::Mul (hn::Sub (k, damping), w0)),
                                         hn::Exp (d, hn::Neg (hn::Mul (hn::Add (k, damping), w0)))));
        a1 = hn::IfThenElse (under, a1, over);
    }
    return makePoles (a1, hn::Mul (decay, decay));
}

struct Section
{
    V a0, a1, a2, b0, b1, b2;
};

struct Numerator
{
    V b0, b1, b2;
};

// Inverts the squared-magnitude weights into coefficients. The roots of B0 and B1 are the
// numerator's values at DC and Nyquist: half their sum is W = b0 + b2, half their difference is
// b1, and B2 = -4 b0 b2 leaves a quadratic whose larger root is b0. For sqrtB0 = 1 and B1 = B2 = 0
// the result is 0.5, 0.5, 0: unity at DC and a null at Nyquist.
HWY_INLINE Numerator numeratorFromRoot (V sqrtB0, V B1, V B2)
{
    const V half = set (0.5);
    const V sqrtB1 = sqrtPos (B1);
    const V W = hn::Mul (half, hn::Add (sqrtB0, sqrtB1));
    const V b0 = hn::Mul (half, hn::Add (W, sqrtPos (hn::MulAdd (W, W, B2))));
    const V b1 = hn::Mul (half, hn::Sub (sqrtB0, sqrtB1));
    // With b0 at zero the quotient has no meaning, so b2 becomes zero instead of infinite or NaN.
    const V b2 = hn::IfThenElseZero (hn::Gt (b0, hn::Zero (D())), hn::Div (hn::Neg (B2), hn::Mul (set (4.0), b0)));
    return {b0, b1, b2};
}

HWY_INLINE Numerator numeratorFrom (V B0, V B1, V B2)
{
    return numeratorFromRoot (sqrtPos (B0), B1, B2);
}

/** The three-point match: the first point at DC (or at Nyquist where `nyquist` is set) fixes B0 (B1), the other
    two points give the remaining terms by Cramer's rule. */
HWY_INLINE void solveThreePoints (M nyquist, V first, const Phi& p, V r1, const Phi& q, V r2, V& B0, V& B1, V& B2)
{
    const D d;
    // Swapping the roles of phi0 and phi1 lets one set of equations serve both cases: u is the
    // term whose weight is already known, v the one still to be found.
    const V pu = hn::IfThenElse (nyquist, p.p1, p.p0), pv = hn::IfThenElse (nyquist, p.p0, p.p1);
    const V qu = hn::IfThenElse (nyquist, q.p1, q.p0), qv = hn::IfThenElse (nyquist, q.p0, q.p1);
    // Removing the known term leaves two equations in two unknowns: other * pv + B2 * p2 = c1, and
    // the same at the second frequency with c2.
    const V c1 = hn::NegMulAdd (first, pu, r1);
    const V c2 = hn::NegMulAdd (first, qu, r2);
    const V det = hn::Sub (hn::Mul (pv, q.p2), hn::Mul (p.p2, qv));
    // Coinciding matching frequencies make the determinant zero. Such lanes fall back to B0 = B1 =
    // first and B2 = 0, a constant numerator magnitude, and the infinite inverse is masked out.
    const M ok = hn::And (hn::Gt (hn::Abs (det), hn::Zero (d)), hn::IsFinite (det));
    const V inverse = hn::Div (set (1.0), det);
    const V other = hn::IfThenElse (ok, hn::Mul (hn::Sub (hn::Mul (c1, q.p2), hn::Mul (p.p2, c2)), inverse), first);
    B2 = hn::IfThenElseZero (ok, hn::Mul (hn::Sub (hn::Mul (pv, c2), hn::Mul (c1, qv)), inverse));
    B0 = hn::IfThenElse (nyquist, other, first);
    B1 = hn::IfThenElse (nyquist, first, other);
}

HWY_INLINE Section withPoles (const Poles& poles, const Numerator& n)
{
    return {set (1.0), poles.a1, poles.a2, n.b0, n.b1, n.b2};
}

// Matches unity at DC, the gain at w0 and a flat top there. The prototype's magnitude has zero
// slope at w0, so the numerator's slope must be gain^2 times the denominator's; R1 carries the
// value and R2 the slope with respect to phi1. A gain of 1 yields the denominator itself as
// numerator, so the section passes the signal up to rounding. w0 must be above zero because of the
// division by phi1^2.
HWY_INLINE Section peak (V w0, V gain, V q)
{
    const auto poles = dampedPoles (w0, hn::Div (set (0.5), hn::Mul (q, hn::Sqrt (gain))));
    const auto p = phi (w0);
    const V gainSq = hn::Mul (gain, gain);
    const V B0 = poles.A0;
    const V R1 = hn::Mul (gainSq, poles.magnitudeSquared (p));
    const V R2 = hn::Mul (gainSq, hn::MulAdd (hn::Mul (set (4.0), hn::Sub (p.p0, p.p1)), poles.A2,
                                              hn::Sub (poles.A1, poles.A0)));
    const V B2 = hn::Div (hn::Sub (hn::NegMulAdd (R2, p.p1, R1), B0), hn::Mul (set (4.0), hn::Mul (p.p1, p.p1)));
    const V B1 = hn::MulAdd (hn::Mul (set (4.0), hn::Sub (p.p1, p.p0)), B2, hn::Add (R2, B0));
    // The square root of A0 taken directly from the coefficients, which avoids squaring and
    // rooting again.
    const V root = hn::Abs (hn::Add (hn::Add (set (1.0), poles.a1), poles.a2));
    return withPoles (poles, numeratorFromRoot (root, B1, B2));
}

// The numerator is b0 (1 - z^-1)^2, a double zero at DC with magnitude 4 b0 phi1. b0 is chosen so
// that the response at w0 equals the prototype's value there, which is q.
HWY_INLINE Section highPass (V w0, V q)
{
    const auto poles = dampedPoles (w0, hn::Div (set (0.5), q));
    const auto p = phi (w0);
    const V b0 = hn::Div (hn::Mul (q, sqrtPos (poles.magnitudeSquared (p))), hn::Mul (set (4.0), p.p1));
    return {set (1.0), poles.a1, poles.a2, b0, hn::Mul (set (-2.0), b0), b0};
}

// Each target is the prototype's squared magnitude multiplied by the squared magnitude of the
// digital denominator, which gives the value the numerator must have at that frequency.
HWY_INLINE Section lowPass (V w0, V q)
{
    const D d;
    const auto poles = dampedPoles (w0, hn::Div (set (0.5), q));
    const V w0Sq = sq (w0);
    const V bandwidthSq = sq (hn::Div (w0, q));
    const auto target = [&] (V w, Phi& at)
    {
        at = phi (w);
        const V wSq = sq (w);
        const V analog = hn::Div (sq (w0Sq), hn::MulAdd (bandwidthSq, wSq, sq (hn::Sub (w0Sq, wSq))));
        return hn::Mul (poles.magnitudeSquared (at), analog);
    };
    // Above pi/32 the match is at DC, w0/2 and w0; below it at Nyquist, w0 and halfway from w0 to Nyquist.
    const M nyquist = hn::Not (hn::Gt (w0, set (kLowMatchLimit)));
    // The mask is kept per lane, so one vector may mix both sets of matching points. The first
    // point is always one of the two band ends, where a single weight is known at once: B0 at DC,
    // B1 at Nyquist.
    const V wFirst = hn::IfThenElseZero (nyquist, set (kPi));
    const V w1 = hn::IfThenElse (nyquist, w0, hn::Mul (set (0.5), w0));
    const V w2 = hn::IfThenElse (nyquist, hn::Mul (set (0.5), hn::Add (w0, set (kPi))), w0);
    Phi pFirst, p1, p2;
    const V first = target (wFirst, pFirst);
    const V r1 = target (w1, p1);
    const V r2 = target (w2, p2);
    V B0, B1, B2;
    solveThreePoints (nyquist, first, p1, r1, p2, r2, B0, B1, B2);
    (void) d;
    return withPoles (poles, numeratorFrom (B0, B1, B2));
}

// B0 is zero in both branches, which puts a null at DC. Above the limit value and slope at w0 fix
// the other two weights; at or below it, values at w0 and at the upper band edge do.
HWY_INLINE Section bandPass (V w0, V q)
{
    const D d;
    q = hn::Max (q, set (kMinBandPassQ));
    const auto poles = dampedPoles (w0, hn::Div (set (0.5), q));
    const auto p = phi (w0);
    const M high = hn::Gt (w0, set (kLowMatchLimit));
    Numerator n{};
    if (! hn::AllFalse (d, high))
    {
        // Value and slope of the squared magnitude matched at w0.
        const V R1 = poles.magnitudeSquared (p);
        const V R2 =
            hn::MulAdd (hn::Mul (set (4.0), hn::Sub (p.p0, p.p1)), poles.A2, hn::Sub (poles.A1, poles.A0));
        const V B2 = hn::Div (hn::NegMulAdd (R2, p.p1, R1), hn::Mul (set (4.0), hn::Mul (p.p1, p.p1)));
        const V B1 = hn::MulAdd (hn::Mul (set (4.0), hn::Sub (p.p1, p.p0)), B2, R2);
        // numeratorFromRoot written out for sqrtB0 = 0: W is then -b1, and b0 follows from the
        // same quadratic.
        const V b1 = hn::Mul (set (-0.5), sqrtPos (B1));
        const V b0 = hn::Mul (set (0.5), hn::Sub (sqrtPos (hn::MulAdd (b1, b1, B2)), b1));
        const V b2 = hn::IfThenElseZero (hn::Gt (b0, hn::Zero (d)), hn::Div (hn::Neg (B2), hn::Mul (set (4.0), b0)));
        n = {b0, b1, b2};
    }
    if (! hn::AllTrue (d, high))
    {
        // The band edges lie at w0 / x and w0 x, where the prototype is 3 dB down. For q = 0.5, x
        // is about 2.414 and the analog term below comes out as 1/2.
        const V x = hn::Exp (d, hn::Asinh (d, hn::Div (set (0.5), q)));
        const V wEdge = hn::Mul (w0, x);
        const V bandwidthSq = sq (hn::Div (w0, q));
        const V edgeSq = sq (wEdge);
        const V analog =
            hn::Div (hn::Mul (bandwidthSq, edgeSq), hn::MulAdd (bandwidthSq, edgeSq, sq (hn::Sub (sq (w0), edgeSq))));
        const auto pEdge = phi (wEdge);
        V B0, B1, B2;
        // FirstN with zero lanes is an all-false mask, which selects the DC form of the solver
        // with a target of zero.
        solveThreePoints (hn::FirstN (d, 0), hn::Zero (d), p, poles.magnitudeSquared (p), pEdge,
                          hn::Mul (poles.magnitudeSquared (pEdge), analog), B0, B1, B2);
        const auto low = numeratorFrom (B0, B1, B2);
        n = {hn::IfThenElse (high, n.b0, low.b0), hn::IfThenElse (high, n.b1, low.b1),
             hn::IfThenElse (high, n.b2, low.b2)};
    }
    return withPoles (poles, n);
}

/** The terms of a tilt shelf that depend on its gain only, shared by all sections of one shelf cascade: a boost is
    designed as the cut for 1/A with numerator and denominator exchanged. */
struct TiltGain
{
    explicit TiltGain (V gainIn)
    {
        const V one = set (1.0);
        // Only cuts go through the design, so a boost and the matching cut share the same numbers
        // and cancel exactly in their transfer functions. A gain of 4 is designed as 0.25, with r
        // = 0.5 and DC and high-frequency gains of 2 and 0.5, which the exchange turns into 0.5
        // and 2.
        boost = hn::Gt (gainIn, one);
        gain = hn::IfThenElse (boost, hn::Div (one, gainIn), gainIn);
        r = hn::Sqrt (gain);
        dd = hn::Sqrt (r);
    }

    M boost;
    V gain, r, dd;
};

/** The tilt shelf: 1/sqrt(A) at DC, sqrt(A) at high frequencies, for a section quality q (given with 1/q). */
HWY_INLINE Section tiltShelf (V w0, const TiltGain& tg, V q, V invQ)
{
    const D d;
    const V one = set (1.0);
    const V gain = tg.gain, r = tg.r, dd = tg.dd;
    const V damping = hn::Mul (hn::Mul (dd, set (0.5)), invQ);
    const V decay = hn::Exp (d, hn::Neg (hn::Mul (damping, w0)));
    // The prototype's poles have radius dd w0 and real part -damping w0, so they form a complex
    // pair while dd is at least damping, which means q of at least 0.5.
    const M oscillating = hn::Ge (dd, damping);
    V a1 = hn::Zero (d);
    if (! hn::AllFalse (d, oscillating))
        a1 = hn::Mul (hn::Mul (set (-2.0), decay),
                      hn::Cos (d, hn::Mul (sqrtPos (hn::NegMulAdd (damping, damping, hn::Mul (dd, dd))), w0)));
    if (! hn::AllTrue (d, oscillating))
    {
        const V k = hn::Mul (sqrtPos (hn::NegMulAdd (dd, dd, hn::Mul (damping, damping))), w0);
        const V cosh = hn::Mul (set (0.5), hn::Add (hn::Exp (d, k), hn::Exp (d, hn::Neg (k))));
        a1 = hn::IfThenElse (oscillating, a1, hn::Mul (hn::Mul (set (-2.0), decay), cosh));
    }
    // exp(-2 damping w0), the square of the decay
    const auto poles = makePoles (a1, hn::Mul (decay, decay));

    const V w0Sq = sq (w0);
    const V midSq = sq (hn::Mul (hn::Mul (dd, w0), invQ));
    const auto target = [&] (V w, const Phi& at)
    {
        const V wSq = sq (w);
        // Squared magnitudes of the prototype's numerator and denominator, which share the middle
        // term midSq. At w = 0 their quotient is 1/r^2, at high frequencies it approaches r^2.
        const V num = hn::MulAdd (midSq, wSq, sq (hn::NegMulAdd (r, wSq, w0Sq)));
        const V den = hn::MulAdd (midSq, wSq, sq (hn::MulSub (r, w0Sq, wSq)));
        return hn::Mul (poles.magnitudeSquared (at), hn::Div (num, den));
    };

    // Matching frequencies where the prototype's magnitude is steepest.
    V u = hn::Mul (set (0.5), w0);
    // Default points for lanes where the equation below has no usable solution, which includes
    // every q up to about 0.7071, where 2 q^2 - 1 is not positive.
    V L = w0;
    // The squares of the two wanted frequencies solve o x^2 + p x + o w0^4 = 0. p is negative for
    // positive w0 and q, so the solutions have the sign of o and are positive only above q =
    // 0.7071.
    const V o = hn::Mul (hn::MulSub (set (2.0), sq (q), one), r);
    const V p = hn::Mul (hn::Mul (set (-2.0), hn::Add (gain, one)), sq (hn::Mul (w0, q)));
    const V disc = hn::NegMulAdd (hn::Mul (set (4.0), hn::Mul (w0Sq, w0Sq)), sq (o), sq (p));
    // Guards the division by o, which vanishes at the Butterworth quality, and rejects a pair of
    // complex solutions.
    const M spread = hn::And (hn::Gt (hn::Abs (o), set (kMinTiltSpread)), hn::Gt (disc, hn::Zero (d)));
    if (! hn::AllFalse (d, spread))
    {
        // lambda1 lambda2 = w0^4, so lambda2 has lambda1's sign and omega2 = w0^2 / omega1.
        const V root = sqrtPos (disc);
        const V lambda1 = hn::Div (hn::Sub (root, p), hn::Mul (set (2.0), o));
        const M valid = hn::And (spread, hn::Ge (lambda1, hn::Zero (d)));
        const V omega1 = sqrtPos (lambda1);
        const V omega2 = hn::Div (w0Sq, omega1);
        // The product of the two frequencies is w0^2, so the smaller cannot lie above w0. The
        // larger may leave the band and is then held at Nyquist.
        const M inBand = hn::Or (hn::Lt (omega1, set (kPi)), hn::Lt (omega2, set (kPi)));
        const V uFound = hn::IfThenElse (inBand, hn::Min (omega1, omega2), set (0.5 * kPi));
        const V lFound = hn::IfThenElse (inBand, hn::Min (set (kPi), hn::Max (omega1, omega2)), set (kPi));
        u = hn::IfThenElse (valid, uFound, u);
        L = hn::IfThenElse (valid, lFound, L);
    }

    const Phi pZero{one, hn::Zero (d), hn::Zero (d)};
    const V R0 = target (hn::Zero (d), pZero);
    const Phi pu = phi (u);
    const V Ru = target (u, pu);
    const M dc = hn::FirstN (d, 0);

    // The first third point L0, (L0 + pi)/2, ... whose solution is a valid numerator.
    V B0 = hn::Zero (d), B1 = hn::Zero (d), B2 = hn::Zero (d);
    // Lanes finish at different steps. done marks those that hold a solution, so later steps
    // cannot replace it although L keeps moving for all lanes.
    M done = hn::FirstN (d, 0);
    const V L0 = L;
    for (int step = 0; step < kTiltSearchSteps && ! hn::AllTrue (d, done); ++step)
    {
        const Phi pL = phi (L);
        V c0, c1, c2;
        solveThreePoints (dc, R0, pu, Ru, pL, target (L, pL), c0, c1, c2);
        // The same W as in numeratorFromRoot. The three conditions require every radicand there to
        // be positive, so that no clamping bends an accepted match.
        const V W = hn::Mul (set (0.5), hn::Add (sqrtPos (c0), sqrtPos (c1)));
        const M good = hn::AndNot (done, hn::And (hn::And (hn::Gt (c0, hn::Zero (d)), hn::Gt (c1, hn::Zero (d))),
                                                  hn::Gt (hn::MulAdd (W, W, c2), hn::Zero (d))));
        B0 = hn::IfThenElse (good, c0, B0);
        B1 = hn::IfThenElse (good, c1, B1);
        B2 = hn::IfThenElse (good, c2, B2);
        done = hn::Or (done, good);
        L = hn::Mul (set (0.5), hn::Add (L, set (kPi)));
    }
    // Lanes for which no step succeeded take the solution of their first third point;
    // numeratorFrom then clamps its negative radicands to zero.
    if (! hn::AllTrue (d, done))
    {
        const Phi pL = phi (L0);
        V c0, c1, c2;
        solveThreePoints (dc, R0, pu, Ru, pL, target (L0, pL), c0, c1, c2);
        B0 = hn::IfThenElse (done, B0, c0);
        B1 = hn::IfThenElse (done, B1, c1);
        B2 = hn::IfThenElse (done, B2, c2);
    }
    const auto n = numeratorFrom (B0, B1, B2);
    const M boost = tg.boost;
    // For a boost numerator and denominator change places, so a0 becomes n.b0 and is in general
    // not 1. store divides by it later.
    return {hn::IfThenElse (boost, n.b0, one),     hn::IfThenElse (boost, n.b1, poles.a1),
            hn::IfThenElse (boost, n.b2, poles.a2), hn::IfThenElse (boost, one, n.b0),
            hn::IfThenElse (boost, poles.a1, n.b1), hn::IfThenElse (boost, poles.a2, n.b2)};
}

HWY_INLINE Section scaleNumerator (Section s, V scale)
{
    s.b0 = hn::Mul (s.b0, scale);
    s.b1 = hn::Mul (s.b1, scale);
    s.b2 = hn::Mul (s.b2, scale);
    return s;
}

/** The three shelf shapes from one tilt design: a low shelf is the tilt for 1/c scaled by sqrt(c) (DC gain c), a
    high shelf the tilt for c scaled by sqrt(c) (high-frequency gain c). */
enum class ShelfShape
{
    low,
    high,
    tilt
};

/** The terms shared by all sections of one shelf cascade of per-section gain c. */
struct ShelfGain
{
    // For c = 4 a low shelf uses the tilt for 0.25, with 2 at DC and 0.5 at high frequencies, and
    // the scale 2 turns this into 4 and 1.
    ShelfGain (ShelfShape s, V c)
        : shape (s), tilt (s == ShelfShape::low ? hn::Div (set (1.0), c) : c),
          scale (s == ShelfShape::tilt ? set (1.0) : hn::Sqrt (c))
    {
    }

    Section design (V w0, V q, V invQ) const
    {
        const auto section = tiltShelf (w0, tilt, q, invQ);
        return shape == ShelfShape::tilt ? section : scaleNumerator (section, scale);
    }

    ShelfShape shape;
    TiltGain tilt;
    V scale;
};

/** Writes one designed section for the samples [i, i + lanes) into the table, normalised by a0 as the
    sections take it (a section without a usable a0 passes the signal). */
HWY_INLINE void store (const Section& s, SectionBatch::Table& table, size_t section, size_t i)
{
    const D d;
    const V one = set (1.0);
    // Lanes with a zero or non-finite a0 get b0 = 1 and zeros elsewhere, hence c0 = 1 and k1 = k2
    // = d1 = d2 = 0.
    const M usable = hn::And (hn::IsFinite (s.a0), hn::Ne (s.a0, hn::Zero (d)));
    const M unit = hn::Eq (s.a0, one);
    const V inverse = hn::Div (one, s.a0);
    const auto norm = [&] (V x) { return hn::IfThenElse (unit, x, hn::Mul (x, inverse)); };
    const V b0 = hn::IfThenElse (usable, norm (s.b0), one);
    const V b1 = hn::IfThenElseZero (usable, norm (s.b1));
    const V b2 = hn::IfThenElseZero (usable, norm (s.b2));
    const V a1 = hn::IfThenElseZero (usable, norm (s.a1));
    const V a2 = hn::IfThenElseZero (usable, norm (s.a2));
    hn::Store (b0, d, table.c0[section] + i);
    // The table holds the form the filter loop reads: k1 = b1 - a1 b0 and k2 = b2 - a2 b0 contain
    // the feedback of the direct path, so the loop never has to feed its output back. Store needs
    // aligned addresses, so i must be a multiple of the lane count and the table rows aligned to a
    // vector.
    hn::Store (hn::NegMulAdd (a1, b0, b1), d, table.k1[section] + i);
    hn::Store (hn::NegMulAdd (a2, b0, b2), d, table.k2[section] + i);
    hn::Store (a1, d, table.d1[section] + i);
    hn::Store (a2, d, table.d2[section] + i);
}

/** The per-section qualities of a cascade of order n for band qualities q, the same spread as FilterDesign's. */
struct Spread
{
    // n must be at least 2, since k, the number of second-order sections, is used as a divisor.
    // With one quality for the whole batch the scalar spread is evaluated once; otherwise the
    // logarithms are prepared here, so that operator() needs only one exponential per section.
    Spread (size_t n, V q, bool constantQ, double firstQ) : order (n), k (static_cast<double> (n / 2))
    {
        const D d;
        if (constantQ)
        {
            const Design::QSpread scalar (firstQ, n);
            for (size_t i = 0; i < n / 2 && i < kMaxSections; ++i)
                fixed[i] = scalar (i);
            return;
        }
        varying = true;
        const V lq = hn::Log (d, hn::Mul (set (std::numbers::sqrt2), q));
        logTerm = hn::Mul (set (12.0 / std::numbers::ln10), lq);
        scale = hn::Exp (d, hn::Div (lq, set (k)));
        orderTerm = std::pow (static_cast<double> (n), 1.5);
    }

    /** 1 / the quality of section i. */
    V inverse (size_t i) const { return varying ? hn::Div (set (1.0), (*this) (i)) : set (1.0 / fixed[i]); }

    V operator() (size_t i) const
    {
        if (!varying)
            return set (fixed[i]);
        const D d;
        // The quality of section i in a Butterworth cascade of 2k poles. For k = 2 the two values
        // are 0.541 and 1.307, whose product is 0.7071.
        const double butterworth =
            1.0 / (2.0 * std::cos ((2.0 * static_cast<double> (i) + 1.0) * std::numbers::pi / (4.0 * k)));
        // The offsets are symmetric about zero, so the spread factors multiply to 1 over the
        // cascade while scale contributes sqrt(2) q in total. The section qualities therefore
        // multiply to q, and a single section gets q itself.
        const double offset = (static_cast<double> (i) - 0.5 * k + 0.5) / orderTerm;
        const V spreadFactor = hn::Exp (d, hn::Mul (logTerm, set (kLn2 * offset)));
        return hn::Mul (hn::Mul (set (butterworth), scale), spreadFactor);
    }

    size_t order;
    double k;
    bool varying = false;
    double fixed[kMaxSections] = {};
    double orderTerm = 1.0;
    V logTerm = hn::Zero (D()), scale = hn::Zero (D());
};

/** Gain pow(A, 1/sectionCount) of each section of a shelf cascade. */
HWY_INLINE V sectionGain (V gain, size_t n)
{
    // The gains of n / 2 cascaded sections multiply, so each takes that root: a gain of 4 at order
    // 4 becomes 2 per section. The gain must be positive for the logarithm, which a value
    // converted from decibels is.
    return hn::Exp (D(), hn::Div (hn::Log (D(), gain), set (static_cast<double> (n / 2))));
}

/** Appends a shelf cascade of order n from section `start`; returns the sections written. */
HWY_INLINE size_t shelves (ShelfShape shape, size_t n, size_t start, V w0, V gain, const Spread& spread,
                           SectionBatch::Table& table, size_t i)
{
    if (start >= kMaxSections)
        return 0;
    // A cascade that starts behind another one gets only the slots left in the table. The return
    // value tells the caller where the next one may begin.
    const size_t k = std::min (n / 2, kMaxSections - start);
    const ShelfGain shelf (shape, sectionGain (gain, n));
    for (size_t s = 0; s < k; ++s)
        store (shelf.design (w0, spread (s), spread.inverse (s)), table, start + s, i);
    return k;
}

enum class ShelfForm
{
    both,
    upperOnly,
    lowerOnly,
    flat
};

/** The form a band shelf takes for each lane; false when the lanes disagree. */
HWY_INLINE bool bandShelfForm (V w0, V q, ShelfForm& form, V& wl, V& wh)
{
    const D d;
    const V x = hn::Exp (d, hn::Asinh (d, hn::Div (set (0.5), q)));
    wl = hn::Div (w0, x);
    wh = hn::Mul (w0, x);
    const M lowIn = hn::Gt (wl, set (Design::kBandShelfLowEdge));
    const M highIn = hn::Lt (wh, set (Design::kBandShelfHighEdge));
    // Every lane must lie on the same side of each limit, because the form decides which shelves
    // are built, and that cannot vary inside one vector.
    if (! (hn::AllTrue (d, lowIn) || hn::AllFalse (d, lowIn)) || ! (hn::AllTrue (d, highIn) || hn::AllFalse (d, highIn)))
        return false;
    const bool low = hn::AllTrue (d, lowIn), high = hn::AllTrue (d, highIn);
    form = low && high ? ShelfForm::both : high ? ShelfForm::upperOnly : low ? ShelfForm::lowerOnly : ShelfForm::flat;
    return true;
}

/** Designs lanes [i, i + lanes) of the request; returns the section count or -1 when not served here. */
HWY_INLINE long designLanes (const SectionBatch::Request& r, V freq, V gainDb, V q, bool constantQ, double firstQ,
                             ShelfForm& bandForm, bool& haveForm, SectionBatch::Table& table, size_t i)
{
    const D d;
    // Frequencies above Nyquist are held at pi, so the designs do not see a folded frequency.
    const V w0 = hn::Min (hn::Div (hn::Mul (set (2.0 * kPi), freq), set (r.sampleRate)), set (kPi));
    const V gain = hn::Exp (d, hn::Mul (gainDb, set (kLn10Over20)));
    const size_t n = r.order;

    const auto bandShelf = [&]() -> long
    {
        if (n < 2)
            return 0;
        ShelfForm form;
        V wl, wh;
        // The form must also stay the same across all vectors of the batch. The section count
        // alone would not show a change from upperOnly to lowerOnly, which use equally many
        // sections of different shape.
        if (! bandShelfForm (w0, q, form, wl, wh) || (haveForm && form != bandForm))
            return -1;
        bandForm = form;
        haveForm = true;
        // The constant flag makes Spread ignore the q passed here: in a band shelf q sets only the
        // distance between the edges, while the shelves have Butterworth slopes.
        const Spread butterworth (n, q, true, Design::kButterworthQ);
        switch (form)
        {
        case ShelfForm::both:
        {
            // A low shelf of 1/gain at the lower edge followed by one of gain at the upper edge:
            // below both the two cancel, between them gain remains, above both are at unity. At
            // order 4 this takes two sections for each edge.
            const size_t first = shelves (ShelfShape::low, n, 0, wl, hn::Div (set (1.0), gain), butterworth, table, i);
            return static_cast<long> (first + shelves (ShelfShape::low, n, first, wh, gain, butterworth, table, i));
        }
        case ShelfForm::upperOnly:
            // Without a lower edge in range the gain extends down to DC, so one low shelf at the
            // upper edge is enough; lowerOnly mirrors this with a high shelf.
            return static_cast<long> (shelves (ShelfShape::low, n, 0, wh, gain, butterworth, table, i));
        case ShelfForm::lowerOnly:
            return static_cast<long> (shelves (ShelfShape::high, n, 0, wl, gain, butterworth, table, i));
        case ShelfForm::flat:
            store ({set (1.0), set (1.0), set (1.0), gain, gain, gain}, table, 0, i);
            return 1;
        }
        return -1;
    };

    if (r.parallel)
    {
        switch (r.type)
        {
        case FilterType::peak:
        case FilterType::bandShelf:
        {
            // The parallel form is a plain band pass cascade of at most two equal sections, and
            // the requested gain plays no part in it.
            const size_t clamped = std::min<size_t> (n, 4);
            if (clamped < 2)
                return 0;
            const V x = hn::Exp (d, hn::Asinh (d, hn::Div (set (0.5), q)));
            const V wl = hn::Div (w0, x);
            // The magnitude each section may have at the lower edge so that an even-order cascade
            // is 3 dB down there. For order 4, m is about 0.841, or -1.5 dB per section, and the
            // section quality becomes about 0.642 q: narrower sections would shrink the combined
            // band.
            const double m = std::pow (10.0, -6.0 / (20.0 * static_cast<double> (clamped)));
            const V sectionQ = hn::Div (hn::Mul (hn::Mul (set (std::sqrt (1.0 - m * m)), wl), w0),
                                        hn::Mul (set (m), hn::NegMulAdd (wl, wl, sq (w0))));
            const auto section = bandPass (w0, sectionQ);
            for (size_t s = 0; s < clamped / 2; ++s)
                store (section, table, s, i);
            return static_cast<long> (clamped / 2);
        }
        case FilterType::lowShelf:
        case FilterType::highShelf:
        {
            const size_t clamped = std::min<size_t> (n, 2);
            if (clamped == 0)
                return 0;
            if (clamped == 1)
                return -1;
            const Spread spread (2, q, constantQ, firstQ);
            // Here a low shelf is represented by a low pass and a high shelf by a high pass; with
            // order 2 the spread has one section, whose quality is the requested one.
            store (r.type == FilterType::lowShelf ? lowPass (w0, spread (0)) : highPass (w0, spread (0)), table, 0,
                   i);
            return 1;
        }
        case FilterType::lowPass:
        case FilterType::highPass:
        case FilterType::notch:
        case FilterType::bandPass:
        case FilterType::tiltShelf:
        default:
            return -1;
        }
    }

    switch (r.type)
    {
    case FilterType::peak:
        if (n < 2)
            return 0;
        // Only order 2 is a true peak section. Higher orders get their flat top from two opposing
        // shelf cascades.
        if (n == 2)
        {
            store (peak (w0, gain, q), table, 0, i);
            return 1;
        }
        return bandShelf();
    case FilterType::lowShelf:
    case FilterType::highShelf:
    case FilterType::tiltShelf:
    {
        if (n == 0)
            return 0;
        if (n == 1)
            return -1;
        // A shelf takes the square root of the quality relative to Butterworth: q = 0.7071 stays
        // as it is, q = 2 becomes about 1.189. The constant case uses shelfQuality on the scalar
        // value, so both formulas have to agree.
        const V qs = hn::Mul (hn::Sqrt (hn::Mul (set (std::numbers::sqrt2), q)), set (0.7071067811865475));
        const Spread spread (n, qs, constantQ, Design::shelfQuality (firstQ));
        if (r.type == FilterType::lowShelf)
            return static_cast<long> (shelves (ShelfShape::low, n, 0, w0, gain, spread, table, i));
        if (r.type == FilterType::highShelf)
            return static_cast<long> (shelves (ShelfShape::high, n, 0, w0, gain, spread, table, i));
        return static_cast<long> (shelves (ShelfShape::tilt, n, 0, w0, gain, spread, table, i));
    }
    case FilterType::lowPass:
    case FilterType::highPass:
    {
        if (n == 0)
            return 0;
        if (n == 1)
            return -1;
        const Spread spread (n, q, constantQ, firstQ);
        const size_t k = std::min (n / 2, kMaxSections);
        for (size_t s = 0; s < k; ++s)
            store (r.type == FilterType::lowPass ? lowPass (w0, spread (s)) : highPass (w0, spread (s)), table, s, i);
        return static_cast<long> (k);
    }
    case FilterType::bandPass:
    {
        if (n < 2)
            return 0;
        const size_t k = std::min (n / 2, kMaxSections);
        const V wl = hn::Div (w0, hn::Exp (d, hn::Asinh (d, hn::Div (set (0.5), q))));
        // The same edge rule as in the parallel form, but without the limit on the order. All
        // sections are equal, so one design is stored k times.
        const double m = std::pow (10.0, -6.0 / (20.0 * static_cast<double> (n)));
        const double root = std::sqrt (1.0 - m * m);
        const V spread = hn::Div (hn::Mul (wl, w0), hn::NegMulAdd (wl, wl, sq (w0)));
        const auto section = bandPass (w0, hn::Div (hn::Mul (set (root), spread), set (m)));
        for (size_t s = 0; s < k; ++s)
            store (section, table, s, i);
        return static_cast<long> (k);
    }
    case FilterType::bandShelf:
        return bandShelf();
    case FilterType::notch:
    default:
        return -1;
    }
}

bool designBatch (const SectionBatch::Request& r, SectionBatch::Table& table)
{
    const D d;
    const size_t lanes = hn::Lanes (d);
    const int count = std::clamp (r.numSamples, 1, SectionBatch::kMaxSamples);
    // The stretch is padded with its last sample to whole vectors.
    alignas (64) double freq[SectionBatch::kMaxSamples], gain[SectionBatch::kMaxSamples], q[SectionBatch::kMaxSamples];
    bool constantQ = true;
    // Repeating the last sample lets the final vector load defined values, and it leaves constantQ
    // unaffected. kMaxSamples has to be a whole multiple of the lane count, because the last load
    // and store cover a full vector.
    for (int i = 0; i < SectionBatch::kMaxSamples; ++i)
    {
        const int from = std::min (i, count - 1);
        freq[i] = r.freq[from];
        gain[i] = r.gainDb[from];
        q[i] = r.q[from];
        constantQ = constantQ && q[i] == q[0];
    }

    // -2 means that no vector has been designed yet; it differs from the -1 by which designLanes
    // refuses a request.
    long sections = -2;
    ShelfForm form = ShelfForm::flat;
    bool haveForm = false;
    for (size_t i = 0; i < static_cast<size_t> (count); i += lanes)
    {
        const long designed = designLanes (r, hn::Load (d, freq + i), hn::Load (d, gain + i), hn::Load (d, q + i),
                                           constantQ, q[0], form, haveForm, table, i);
        // One table has one section count for all its samples. On false the table may already be
        // partly overwritten while count and numSamples keep their old values, so it must not be
        // used.
        if (designed < 0 || (sections != -2 && designed != sections))
            return false;
        sections = designed;
    }
    table.count = static_cast<size_t> (sections);
    // The real length, not the padded one; the filter does not read the padded entries.
    table.numSamples = count;
    return true;
}

/** Per-sample coefficients through the sections; C lanes hold the channels. The state recursion is carried as
    z1 and t = k1 x + z2, so each sample's critical path is one multiply-add. */
template <size_t C>
HWY_INLINE void filterChannels (const SectionBatch::Table& table, double* const* channels,
                                const SectionBatch::States* states)
{
    // Fixed at C lanes whatever the register width: the feedback ties each sample to the previous
    // one, so the lanes can hold only channels here, not samples.
    const hn::FixedTag<double, C> d;
    using VC = hn::Vec<decltype (d)>;
    const int n = table.numSamples;
    alignas (16) double lanes[2] = {};
    alignas (16) double z1In[2] = {}, z2In[2] = {};
    // The sections work in place one after the other, so each one reads what the section before it
    // wrote to the channels.
    for (size_t s = 0; s < table.count; ++s)
    {
        for (size_t c = 0; c < C; ++c)
        {
            z1In[c] = states[s].s1[c];
            z2In[c] = states[s].s2[c];
        }
        VC z1 = hn::Load (d, z1In), z2 = hn::Load (d, z2In);
        const double* c0 = table.c0[s];
        const double* k1 = table.k1[s];
        const double* k2 = table.k2[s];
        const double* d1 = table.d1[s];
        const double* d2 = table.d2[s];
        for (int i = 0; i < n; ++i)
        {
            for (size_t c = 0; c < C; ++c)
                lanes[c] = channels[c][i];
            const VC x = hn::Load (d, lanes);
            const VC y = hn::MulAdd (hn::Set (d, c0[i]), x, z1);
            const VC next1 = hn::NegMulAdd (hn::Set (d, d1[i]), z1, hn::MulAdd (hn::Set (d, k1[i]), x, z2));
            // Computed before z1 takes its new value, because it needs the old state.
            z2 = hn::NegMulAdd (hn::Set (d, d2[i]), z1, hn::Mul (hn::Set (d, k2[i]), x));
            z1 = next1;
            hn::Store (y, d, lanes);
            for (size_t c = 0; c < C; ++c)
                channels[c][i] = lanes[c];
        }
        hn::Store (z1, d, z1In);
        hn::Store (z2, d, z2In);
        for (size_t c = 0; c < C; ++c)
        {
            states[s].s1[c] = z1In[c];
            states[s].s2[c] = z2In[c];
        }
    }
}

void filterBatch (const SectionBatch::Table& table, double* const* channels, int numChannels,
                  const SectionBatch::States* states)
{
    int ch = 0;
    // Channels go in pairs through the two-lane filter, and an odd last one through the
    // single-lane filter.
    for (; ch + 1 < numChannels; ch += 2)
    {
        SectionBatch::States pairStates[kMaxSections];
        // The state pointers are shifted along with the channel pointers, so filterChannels can
        // index both from zero. table.count must not exceed kMaxSections, the size of these local
        // arrays.
        for (size_t s = 0; s < table.count; ++s)
            pairStates[s] = {states[s].s1 + ch, states[s].s2 + ch};
        filterChannels<2> (table, channels + ch, pairStates);
    }
    for (; ch < numChannels; ++ch)
    {
        SectionBatch::States oneStates[kMaxSections];
        for (size_t s = 0; s < table.count; ++s)
            oneStates[s] = {states[s].s1 + ch, states[s].s2 + ch};
        filterChannels<1> (table, channels + ch, oneStates);
    }
}
} // namespace kwdsp::filter::batch::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#endif // __x86_64__

#if ! defined(__x86_64__) || HWY_ONCE
namespace kwdsp::filter
{
bool SectionBatch::design (simd::VectorLevel::Level level, const Request& request, Table& table) noexcept
{
    // Longer stretches have to be split by the caller. They are refused here because the clamp in
    // designBatch would otherwise drop samples silently.
    if (request.numSamples <= 0 || request.numSamples > kMaxSamples)
        return false;
#if defined(__x86_64__)
    // The level must be one the processor supports, as no test is made here. A false result means
    // that the caller has to design these samples another way.
    switch (level)
    {
    case simd::VectorLevel::avx512:
        return batch::N_AVX3::designBatch (request, table);
    case simd::VectorLevel::avx2:
        return batch::N_AVX2::designBatch (request, table);
    case simd::VectorLevel::portable:
    default:
        return false;
    }
#else
    (void) level;
    (void) table;
    return false;
#endif
}

void SectionBatch::filter (simd::VectorLevel::Level level, const Table& table, double* const* channels,
                           int numChannels, const States* states) noexcept
{
#if defined(__x86_64__)
    switch (level)
    {
    case simd::VectorLevel::avx512:
        batch::N_AVX3::filterBatch (table, channels, numChannels, states);
        return;
    case simd::VectorLevel::avx2:
        batch::N_AVX2::filterBatch (table, channels, numChannels, states);
        return;
    case simd::VectorLevel::portable:
    default:
        break;
    }
#endif
    // Only reached with tables the wider levels designed; kept complete for any caller.
    for (int ch = 0; ch < numChannels; ++ch)
        for (size_t s = 0; s < table.count; ++s)
        {
            // The same recursion as filterChannels with one channel and one section at a time.
            // Table and states have the same layout at every level, so a stretch filtered here
            // continues from the states another level left.
            double z1 = states[s].s1[ch], z2 = states[s].s2[ch];
            double* x = channels[ch];
            for (int i = 0; i < table.numSamples; ++i)
            {
                const double in = x[i];
                x[i] = table.c0[s][i] * in + z1;
                const double next1 = (table.k1[s][i] * in + z2) - table.d1[s][i] * z1;
                z2 = table.k2[s][i] * in - table.d2[s][i] * z1;
                z1 = next1;
            }
            states[s].s1[ch] = z1;
            states[s].s2[ch] = z2;
        }
}
} // namespace kwdsp::filter
#endif
