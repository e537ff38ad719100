#pragma once

#include "dsp/filter/FilterType.h"
#include "dsp/filter/SectionStates.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace kwdsp::filter
{
/**
    One second-order section in state-variable (topology-preserving) form with one state pair per channel. The
    section's response equals the biquad it was mapped from, but its states behave better under fast coefficient
    changes. Audio thread after prepare.
*/
template <typename T>
struct SVFBase : SectionStates<T>
{
    using SectionStates<T>::s1;
    using SectionStates<T>::s2;

    // audio thread
    T g{0}, R2{0}, h{1};
    T chp{0}, cbp{0}, clp{1};

    /** Maps a section {a0, a1, a2, b0, b1, b2} of H(z) onto the integrator gain, damping and output mix. */
    void setCoeffs (const Section& s)
    {
        const double a0 = s[0], a1 = s[1], a2 = s[2], b0 = s[3], b1 = s[4], b2 = s[5];
        const double sumD = a0 + a1 + a2;
        const double diffD = a0 - a1 + a2;
        const double P = std::sqrt (std::abs (sumD));
        const double M = std::sqrt (std::abs (diffD));
        if (!(P > 0.0 && M > 0.0 && std::isfinite (P * M)))
        {
            // A pole on the unit circle has no state-variable form; pass the signal instead.
            g = R2 = chp = cbp = T (0);
            h = clp = T (1);
            return;
        }
        const double gd = P / M;
        const double r2 = 2.0 * (a0 - a2) / (M * P);
        g = static_cast<T> (gd);
        R2 = static_cast<T> (r2);
        h = static_cast<T> (1.0 / (1.0 + gd * r2 + gd * gd));
        chp = static_cast<T> ((b0 - b1 + b2) / diffD);
        // With bp = s1 + g*hp the band-pass branch carries g*(1 - z^-2) of the numerator, hence b0 - b2.
        cbp = static_cast<T> (2.0 * (b0 - b2) / (M * P));
        clp = static_cast<T> ((b0 + b1 + b2) / sumD);
    }

    /** Filters one sample of channel ch. Audio thread. */
    T processSample (T x, size_t ch) noexcept
    {
        const T hp = h * (x - (R2 + g) * s1[ch] - s2[ch]);
        const T bp = s1[ch] + g * hp;
        s1[ch] = bp + g * hp;
        const T lp = s2[ch] + g * bp;
        s2[ch] = lp + g * bp;
        return chp * hp + cbp * bp + clp * lp;
    }

    /** Filters n samples of channel ch in place. Audio thread. */
    void processBlock (T* data, int n, size_t ch) noexcept
    {
        T z1 = s1[ch], z2 = s2[ch];
        const T k = R2 + g;
        for (int i = 0; i < n; ++i)
        {
            const T hp = h * (data[i] - k * z1 - z2);
            const T bp = z1 + g * hp;
            z1 = bp + g * hp;
            const T lp = z2 + g * bp;
            z2 = lp + g * bp;
            data[i] = chp * hp + cbp * bp + clp * lp;
        }
        s1[ch] = z1;
        s2[ch] = z2;
    }

    /** Filters n samples of channels ch and ch + 1 together (two independent recursions). Audio thread. */
    void processBlockPair (T* left, T* right, int n, size_t ch) noexcept
    {
        T l1 = s1[ch], l2 = s2[ch], r1 = s1[ch + 1], r2 = s2[ch + 1];
        const T k = R2 + g;
        for (int i = 0; i < n; ++i)
        {
            const T hpl = h * (left[i] - k * l1 - l2);
            const T hpr = h * (right[i] - k * r1 - r2);
            const T bpl = l1 + g * hpl;
            const T bpr = r1 + g * hpr;
            l1 = bpl + g * hpl;
            r1 = bpr + g * hpr;
            const T lpl = l2 + g * bpl;
            const T lpr = r2 + g * bpr;
            l2 = lpl + g * bpl;
            r2 = lpr + g * bpr;
            left[i] = chp * hpl + cbp * bpl + clp * lpl;
            right[i] = chp * hpr + cbp * bpr + clp * lpr;
        }
        s1[ch] = l1;
        s2[ch] = l2;
        s1[ch + 1] = r1;
        s2[ch + 1] = r2;
    }
};
} // namespace kwdsp::filter
