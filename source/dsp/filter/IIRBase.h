#pragma once

#include "dsp/filter/FilterType.h"
#include "dsp/filter/SectionStates.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

namespace kwdsp::filter
{
/** Two samples side by side in one vector register (a compiler vector extension). */
template <typename T>
struct ChannelPair;
template <>
struct ChannelPair<double>
{
    typedef double Type __attribute__ ((vector_size (16)));
};
template <>
struct ChannelPair<float>
{
    typedef float Type __attribute__ ((vector_size (8)));
};

/**
    One second-order section in transposed direct form II with one state pair per channel.
    Coefficients are stored divided by a0. Audio thread after prepare.
*/
template <typename T>
struct IIRBase : SectionStates<T>
{
    using SectionStates<T>::s1;
    using SectionStates<T>::s2;

    // audio thread
    T b0{1}, b1{0}, b2{0}, a1{0}, a2{0};

    /** Takes a section {a0, a1, a2, b0, b1, b2}; a section without a usable a0 becomes a pass-through. */
    void setCoeffs (const Section& s)
    {
        const double a0 = s[0];
        if (!std::isfinite (a0) || a0 == 0.0)
        {
            b0 = T (1);
            b1 = b2 = a1 = a2 = T (0);
            return;
        }
        if (a0 == 1.0) // most designs: the divisions would change nothing and sit on every ramp sample
        {
            b0 = static_cast<T> (s[3]);
            b1 = static_cast<T> (s[4]);
            b2 = static_cast<T> (s[5]);
            a1 = static_cast<T> (s[1]);
            a2 = static_cast<T> (s[2]);
            return;
        }
        b0 = static_cast<T> (s[3] / a0);
        b1 = static_cast<T> (s[4] / a0);
        b2 = static_cast<T> (s[5] / a0);
        a1 = static_cast<T> (s[1] / a0);
        a2 = static_cast<T> (s[2] / a0);
    }

    /** Filters one sample of channel ch. Audio thread. */
    T processSample (T x, size_t ch) noexcept
    {
        const T y = b0 * x + s1[ch];
        s1[ch] = (b1 * x + s2[ch]) - a1 * y;
        s2[ch] = b2 * x - a2 * y;
        return y;
    }

    /** Filters n samples of channel ch in place with the states held in registers. Audio thread. */
    void processBlock (T* data, int n, size_t ch) noexcept
    {
        T z1 = s1[ch], z2 = s2[ch];
        const T c0 = b0, d1 = a1, d2 = a2;
        // The state updates written with y expanded (y = b0 x + z1): each new state then waits only for one
        // multiply and one subtract of the previous state, not for y first. Same filter, same states.
        const T k1 = b1 - a1 * b0, k2 = b2 - a2 * b0;
        for (int i = 0; i < n; ++i)
        {
            const T x = data[i];
            data[i] = c0 * x + z1;
            const T next1 = (k1 * x + z2) - d1 * z1;
            z2 = k2 * x - d2 * z1;
            z1 = next1;
        }
        s1[ch] = z1;
        s2[ch] = z2;
    }

    /** Filters n samples of channels ch and ch + 1 together, the two channels side by side in one vector
        register: the same arithmetic as processBlock for both at once. Audio thread. */
    void processBlockPair (T* left, T* right, int n, size_t ch) noexcept
    {
        using Pair = typename ChannelPair<T>::Type;
        const auto both = [] (T v) { return Pair { v, v }; };
        Pair z1 { s1[ch], s1[ch + 1] }, z2 { s2[ch], s2[ch + 1] };
        const Pair c0 = both (b0), d1 = both (a1), d2 = both (a2);
        const Pair k1 = both (b1 - a1 * b0), k2 = both (b2 - a2 * b0);
        for (int i = 0; i < n; ++i)
        {
            const Pair x { left[i], right[i] };
            const Pair y = c0 * x + z1;
            const Pair next1 = (k1 * x + z2) - d1 * z1;
            z2 = k2 * x - d2 * z1;
            z1 = next1;
            left[i] = y[0];
            right[i] = y[1];
        }
        s1[ch] = z1[0];
        s1[ch + 1] = z1[1];
        s2[ch] = z2[0];
        s2[ch + 1] = z2[1];
    }
};
} // namespace kwdsp::filter
