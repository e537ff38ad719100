// The bank of independent sections, compiled once for each wider x86 level (Highway generates the copies and the
// level is chosen at run time); other processors run the sections one after the other.

#include "dsp/filter/SectionBank.h"

#if defined(__x86_64__)

#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes the file named here again for each enabled target, so this
// path must keep pointing at this very file. The code between HWY_BEFORE_NAMESPACE and
// HWY_AFTER_NAMESPACE is compiled on those passes, each time into that target's own namespace.
#define HWY_TARGET_INCLUDE "dsp/filter/SectionBank.cpp"
#define HWY_TARGETS (HWY_AVX3 | HWY_AVX2)
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "dsp/filter/SectionLanes-inl.h"

#include <algorithm>

// Highway also compiles the baseline target; only the two wider ones are used.
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3

HWY_BEFORE_NAMESPACE();
namespace kwdsp::filter::bank::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using Stage = SectionBank::Stage;

using lanes::HWY_NAMESPACE::inRuns;
using lanes::HWY_NAMESPACE::kLanes;

// Lane j of register v serves section v * perVector + j / C and channel j % C. With eight lanes
// and two channels a register holds four sections, so section 5 sits in register 1, lanes 2 and 3.
// States are copied in before the sample loop and written back after it; numStages must not exceed
// K * perVector.
template <size_t C, size_t K>
HWY_NOINLINE void runVectors (const Stage* stages, size_t numStages, const double* const* channels, int n,
                              double* sumSquares)
{
    const D d;
    constexpr size_t perVector = kLanes / C;
    alignas (64) double coeff[5][K][kLanes];
    alignas (64) double state[3][K][kLanes];
    for (size_t v = 0; v < K; ++v)
        for (size_t j = 0; j < kLanes; ++j)
        {
            const size_t s = v * perVector + j / C;
            const size_t c = j % C;
            // Lanes beyond the last section get zero coefficients and zero states: they compute
            // zeros, and the null state pointers of the silent stage are not followed.
            const bool used = s < numStages;
            const Stage silent{0.0, 0.0, 0.0, 0.0, 0.0, nullptr, nullptr};
            const Stage& st = used ? stages[s] : silent;
            coeff[0][v][j] = st.c0;
            coeff[1][v][j] = st.k1;
            coeff[2][v][j] = st.k2;
            coeff[3][v][j] = st.d1;
            coeff[4][v][j] = st.d2;
            state[0][v][j] = used ? st.s1[c] : 0.0;
            state[1][v][j] = used ? st.s2[c] : 0.0;
        }

    V c0[K], k1[K], k2[K], d1[K], d2[K], z1[K], z2[K], sum[K];
#pragma GCC unroll 4
    for (size_t v = 0; v < K; ++v)
    {
        c0[v] = hn::Load (d, coeff[0][v]);
        k1[v] = hn::Load (d, coeff[1][v]);
        k2[v] = hn::Load (d, coeff[2][v]);
        d1[v] = hn::Load (d, coeff[3][v]);
        d2[v] = hn::Load (d, coeff[4][v]);
        z1[v] = hn::Load (d, state[0][v]);
        z2[v] = hn::Load (d, state[1][v]);
        sum[v] = hn::Zero (d);
    }
    for (int i = 0; i < n; ++i)
    {
        const V x = lanes::HWY_NAMESPACE::broadcast<C> (channels, i);
#pragma GCC unroll 4
        for (size_t v = 0; v < K; ++v)
        {
            // The output is not fed back: k1 and k2 already contain its input part, so the state
            // updates need only x and the old states.
            const V y = hn::MulAdd (c0[v], x, z1[v]);
            const V next1 = hn::NegMulAdd (d1[v], z1[v], hn::MulAdd (k1[v], x, z2[v]));
            // This needs z1 as it was before the sample, which is why the new value waits in next1
            // until z2 is done.
            z2[v] = hn::NegMulAdd (d2[v], z1[v], hn::Mul (k2[v], x));
            z1[v] = next1;
            sum[v] = hn::MulAdd (y, y, sum[v]);
        }
    }
#pragma GCC unroll 4
    for (size_t v = 0; v < K; ++v)
    {
        hn::Store (z1[v], d, state[0][v]);
        hn::Store (z2[v], d, state[1][v]);
        hn::Store (sum[v], d, state[2][v]);
    }
    // Only lanes that belong to a real section are written back; the squares of its C channels are
    // added into one energy.
    for (size_t s = 0; s < numStages; ++s)
    {
        const size_t v = s / perVector, j = (s % perVector) * C;
        double total = 0.0;
        for (size_t c = 0; c < C; ++c)
        {
            stages[s].s1[c] = state[0][v][j + c];
            stages[s].s2[c] = state[1][v][j + c];
            total += state[2][v][j + c];
        }
        sumSquares[s] = total;
    }
}

template <size_t C>
void runChannels (const Stage* stages, size_t numStages, const double* const* channels, int n, double* sumSquares)
{
    // K arrives as a compile-time value in the type of vectors. The same offset is applied to
    // stages and sumSquares, so each run reports into the slots of its own sections.
    inRuns<C> (numStages, [&] (auto vectors, size_t first, size_t count)
               { runVectors<C, decltype (vectors)::value> (stages + first, count, channels, n, sumSquares + first); });
}

void runBank (const Stage* stages, size_t numStages, const double* const* channels, int numChannels, int n,
              double* sumSquares)
{
    if (numChannels == 2)
        runChannels<2> (stages, numStages, channels, n, sumSquares);
    else
        runChannels<1> (stages, numStages, channels, n, sumSquares);
}
} // namespace kwdsp::filter::bank::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#endif // __x86_64__

#if ! defined(__x86_64__) || HWY_ONCE
namespace kwdsp::filter
{
bool SectionBank::run (simd::VectorLevel::Level level, const Stage* stages, size_t numStages,
                       const double* const* channels, int numChannels, int n, double* sumSquares) noexcept
{
    // An empty bank counts as done at every level, even the portable one, and writes nothing to
    // sumSquares.
    if (numStages == 0)
        return true;
    if (n <= 0 || numChannels < 1 || numChannels > 2)
        return false;
#if defined(__x86_64__)
    // The level is taken as given: the processor must support it, as nothing is tested here.
    // N_AVX3 is Highway's namespace for its AVX-512 target.
    switch (level)
    {
    case simd::VectorLevel::avx512:
        bank::N_AVX3::runBank (stages, numStages, channels, numChannels, n, sumSquares);
        return true;
    case simd::VectorLevel::avx2:
        bank::N_AVX2::runBank (stages, numStages, channels, numChannels, n, sumSquares);
        return true;
    case simd::VectorLevel::portable:
    default:
        return false;
    }
#else
    (void) level;
    (void) stages;
    (void) channels;
    (void) sumSquares;
    return false;
#endif
}
} // namespace kwdsp::filter
#endif
