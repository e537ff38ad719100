#pragma once

#include "dsp/filter/FilterType.h"

namespace kwdsp::filter
{
/**
    Analog prototype sections, the curves the matched sections approximate. A section {a0, a1, a2, b0, b1, b2}
    means H(s) = (b0 s^2 + b1 s + b2)/(a0 s^2 + a1 s + a2) with s in radians per sample; first-order sections
    carry a common factor s so every section has the same form. Pure functions, any thread.
*/
class IdealCoeff final
{
public:
    /** H(s) = w0/(s + w0). */
    static Section get1LowPass (double w0);
    /** H(s) = s/(s + w0). */
    static Section get1HighPass (double w0);
    /** H(s) = (s + sqrt(A) w0)/(s + w0/sqrt(A)): DC gain A. */
    static Section get1LowShelf (double w0, double gain);
    /** H(s) = (sqrt(A) s + w0)/(s/sqrt(A) + w0): DC gain 1, high gain A. */
    static Section get1HighShelf (double w0, double gain);
    /** H(s) = (sqrt(A) s + w0)/(s + sqrt(A) w0): 1/sqrt(A) at DC, sqrt(A) high. */
    static Section get1TiltShelf (double w0, double gain);

    /** H(s) = w0^2/(s^2 + w0/q s + w0^2). */
    static Section get2LowPass (double w0, double q);
    /** H(s) = s^2/(s^2 + w0/q s + w0^2). */
    static Section get2HighPass (double w0, double q);
    /** H(s) = (w0/q) s/(s^2 + w0/q s + w0^2). */
    static Section get2BandPass (double w0, double q);
    /** H(s) = (s^2 + w0^2)/(s^2 + w0/q s + w0^2). */
    static Section get2Notch (double w0, double q);
    /** H(s) = (s^2 + sqrt(A) w0/q s + w0^2)/(s^2 + w0/(sqrt(A) q) s + w0^2). */
    static Section get2Peak (double w0, double gain, double q);
    /** Low shelf of DC gain c, r = sqrt(c): (r s^2 + r sqrt(r) w0/q s + r^2 w0^2)/(r s^2 + sqrt(r) w0/q s + w0^2). */
    static Section get2LowShelf (double w0, double c, double q);
    /** High shelf of high gain c: (r^2 s^2 + r sqrt(r) w0/q s + r w0^2)/(s^2 + sqrt(r) w0/q s + r w0^2). */
    static Section get2HighShelf (double w0, double c, double q);
    /** Tilt shelf, 1/r at DC and r high: (r s^2 + sqrt(r) w0/q s + w0^2)/(s^2 + sqrt(r) w0/q s + r w0^2). */
    static Section get2TiltShelf (double w0, double c, double q);
};
} // namespace kwdsp::filter
