#pragma once

#include "dsp/filter/FilterType.h"

namespace kwdsp::filter
{
/**
    Matched digital sections: poles are the impulse-invariant images of the analog prototype's poles, numerators
    are chosen so that the digital magnitude equals the prototype's at a few frequencies. The result processes
    audio. All functions are pure (no state, no allocation) and safe on any thread.

    Frequencies are in radians per sample (w0 = 2*pi*f/fs), gains linear. Sections are {a0, a1, a2, b0, b1, b2}
    for H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2); a0 is 1 except for the notch and for
    boosting second-order shelves (numerator and denominator exchanged).
*/
class MartinCoeff final
{
public:
    /** One-pole low pass matching H(s) = w0/(s + w0): unity at DC, matched magnitude near w0. */
    static Section get1LowPass (double w0);
    /** One-pole high pass matching H(s) = s/(s + w0) at w0/2. */
    static Section get1HighPass (double w0);
    /** One-pole low shelf, H(s) = (s + sqrt(A) w0)/(s + w0/sqrt(A)): DC gain A, unity at high frequencies. */
    static Section get1LowShelf (double w0, double gain);
    /** One-pole high shelf, H(s) = A (s + w0/sqrt(A))/(s + sqrt(A) w0) scaled to DC gain 1 and high gain A. */
    static Section get1HighShelf (double w0, double gain);
    /** One-pole tilt shelf: 1/sqrt(A) at DC, sqrt(A) at high frequencies. */
    static Section get1TiltShelf (double w0, double gain);

    /** Low pass, H(s) = w0^2/(s^2 + w0/q s + w0^2). */
    static Section get2LowPass (double w0, double q);
    /** High pass, H(s) = s^2/(s^2 + w0/q s + w0^2). */
    static Section get2HighPass (double w0, double q);
    /** Band pass with unity gain at w0, H(s) = (w0/q) s/(s^2 + w0/q s + w0^2); q is raised to at least 0.025. */
    static Section get2BandPass (double w0, double q);
    /** Peak, H(s) = (s^2 + sqrt(A) w0/q s + w0^2)/(s^2 + w0/(sqrt(A) q) s + w0^2). */
    static Section get2Peak (double w0, double gain, double q);
    /** Notch with zeros on the unit circle, H(s) = (s^2 + w0^2)/(s^2 + w0/q s + w0^2); w0 at or above pi is
        designed at pi (a null at Nyquist) rather than folded back into the band. */
    static Section get2Notch (double w0, double q);
    /** Low shelf: DC gain c, unity at high frequencies. */
    static Section get2LowShelf (double w0, double c, double q);
    /** High shelf: unity at DC, gain c at high frequencies. */
    static Section get2HighShelf (double w0, double c, double q);
    /** Tilt shelf, H(s) = (r s^2 + d w0/q s + w0^2)/(s^2 + d w0/q s + r w0^2) with r = sqrt(A), d = sqrt(r):
        1/sqrt(A) at DC, sqrt(A) at high frequencies. A boost is the exact inverse of the matching cut. */
    static Section get2TiltShelf (double w0, double gain, double q);

    /** Squared-magnitude basis at a frequency w: phi1 = sin^2(w/2), phi0 = 1 - phi1, phi2 = 4 phi0 phi1. */
    struct Phi
    {
        double p0, p1, p2;
    };
    static Phi phi (double w);

private:
    struct Poles
    {
        double a1, a2, A0, A1, A2;
        double magnitudeSquared (const Phi& p) const { return A0 * p.p0 + A1 * p.p1 + A2 * p.p2; }
    };

    struct Numerator
    {
        double b0, b1, b2;
    };

    static Poles makePoles (double a1, double a2);
    static Poles dampedPoles (double w0, double damping);
    static Numerator numeratorFrom (double B0, double B1, double B2);
    static Numerator numeratorFromRoot (double sqrtB0, double B1, double B2);
    static bool solveThreePoints (bool firstIsNyquist, double firstTarget, double w1, double r1, double w2, double r2,
                                  double& B0, double& B1, double& B2);
};
} // namespace kwdsp::filter
