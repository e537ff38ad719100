// The pipelined cascade, compiled once for each wider x86 level (Highway generates the copies and the level is
// chosen at run time); other processors run the sections one after the other.

#include "dsp/filter/SectionPipeline.h"

#if defined(__x86_64__)

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "dsp/filter/SectionPipeline.cpp"
#define HWY_TARGETS (HWY_AVX3 | HWY_AVX2)
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "dsp/filter/SectionLanes-inl.h"

#include <algorithm>

// Highway also compiles the baseline target; only the two wider ones are used.
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3
#include <immintrin.h>

HWY_BEFORE_NAMESPACE();
namespace kwdsp::filter::pipeline::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using Stage = SectionPipeline::Stage;

using lanes::HWY_NAMESPACE::inRuns;
using lanes::HWY_NAMESPACE::kLanes;

/** The lanes of cur moved up by C, the top C lanes of below moved into the bottom: each section's new input is the
    previous section's last output. */
template <size_t C>
HWY_INLINE V shiftIn (V cur, V below)
{
#if HWY_TARGET == HWY_AVX3
    return V{_mm512_castsi512_pd (
        _mm512_alignr_epi64 (_mm512_castpd_si512 (cur.raw), _mm512_castpd_si512 (below.raw), kLanes - C))};
#else
    if constexpr (C == 2)
        return V{_mm256_permute2f128_pd (cur.raw, below.raw, 0x03)};
    else
        return V{_mm256_shuffle_pd (_mm256_permute2f128_pd (below.raw, cur.raw, 0x21), cur.raw, 5)};
#endif
}

/** The top C lanes of v (the last section of the run) written to sample i of the channels. */
template <size_t C>
HWY_INLINE void output (V v, double* const* channels, int i)
{
#if HWY_TARGET == HWY_AVX3
    const __m128d top = _mm512_extractf64x2_pd (v.raw, 3);
#else
    const __m128d top = _mm256_extractf128_pd (v.raw, 1);
#endif
    if constexpr (C == 2)
    {
        _mm_storel_pd (channels[0] + i, top);
        _mm_storeh_pd (channels[1] + i, top);
    }
    else
        _mm_storeh_pd (channels[0] + i, top);
}

/** Runs up to K vectors' worth of stages (K * kLanes / C sections) over the block. The sections fill the lanes
    from the top, so the last one always sits in the top lanes; unused bottom lanes pass their input on. */
template <size_t C, size_t K>
HWY_NOINLINE void runVectors (const Stage* stages, size_t numStages, double* const* channels, int n)
{
    const D d;
    constexpr size_t perVector = kLanes / C;
    constexpr size_t slots = K * perVector;
    const size_t padding = slots - numStages;
    alignas (64) double coeff[5][K][kLanes];
    alignas (64) double state[2][K][kLanes];
    for (size_t v = 0; v < K; ++v)
        for (size_t j = 0; j < kLanes; ++j)
        {
            const size_t slot = v * perVector + j / C;
            const size_t c = j % C;
            const bool used = slot >= padding;
            const Stage identity{1.0, 0.0, 0.0, 0.0, 0.0, nullptr, nullptr};
            const Stage& st = used ? stages[slot - padding] : identity;
            coeff[0][v][j] = st.c0;
            coeff[1][v][j] = st.k1;
            coeff[2][v][j] = st.k2;
            coeff[3][v][j] = st.d1;
            coeff[4][v][j] = st.d2;
            state[0][v][j] = used ? st.s1[c] : 0.0;
            state[1][v][j] = used ? st.s2[c] : 0.0;
        }

    V z1[K], z2[K], y[K];
#pragma GCC unroll 4
    for (size_t v = 0; v < K; ++v)
    {
        z1[v] = hn::Load (d, state[0][v]);
        z2[v] = hn::Load (d, state[1][v]);
        y[v] = hn::Zero (d);
    }

    // Slot p (counting the padding) holds sample t - p at step t.
    const int depth = static_cast<int> (slots);
    const auto step = [&] (int t, bool masked)
    {
        V x[K];
        x[0] = shiftIn<C> (y[0], t < n ? lanes::HWY_NAMESPACE::broadcast<C> (channels, t) : hn::Zero (d));
#pragma GCC unroll 4
        for (size_t v = 1; v < K; ++v)
            x[v] = shiftIn<C> (y[v], y[v - 1]);
#pragma GCC unroll 4
        for (size_t v = 0; v < K; ++v)
        {
            y[v] = hn::MulAdd (hn::Load (d, coeff[0][v]), x[v], z1[v]);
            const V next1 =
                hn::NegMulAdd (hn::Load (d, coeff[3][v]), z1[v], hn::MulAdd (hn::Load (d, coeff[1][v]), x[v], z2[v]));
            const V next2 = hn::NegMulAdd (hn::Load (d, coeff[4][v]), z1[v], hn::Mul (hn::Load (d, coeff[2][v]), x[v]));
            if (masked)
            {
                // Filling or draining: only slots that hold one of the block's samples move on.
                // Live slots are t - n + 1 ... t: one run of lanes in each vector.
                const int first = static_cast<int> (v * perVector);
                const int lo = std::clamp (t - n + 1 - first, 0, static_cast<int> (perVector)) * static_cast<int> (C);
                const int hi = std::clamp (t + 1 - first, 0, static_cast<int> (perVector)) * static_cast<int> (C);
                const auto bits = static_cast<uint8_t> (((1u << hi) - 1u) & ~((1u << lo) - 1u));
                const auto live = hn::LoadMaskBits (d, &bits);
                z1[v] = hn::IfThenElse (live, next1, z1[v]);
                z2[v] = hn::IfThenElse (live, next2, z2[v]);
            }
            else
            {
                z1[v] = next1;
                z2[v] = next2;
            }
        }
        const int done = t - (depth - 1);
        if (done >= 0)
            output<C> (y[K - 1], channels, done);
    };

    const int steps = n + depth - 1;
    const int steadyFrom = depth - 1, steadyTo = n; // steps in which every slot holds a sample
    int t = 0;
    for (; t < std::min (steadyFrom, steps); ++t)
        step (t, true);
    for (; t < steadyTo; ++t)
        step (t, false);
    for (; t < steps; ++t)
        step (t, true);

#pragma GCC unroll 4
    for (size_t v = 0; v < K; ++v)
    {
        hn::Store (z1[v], d, state[0][v]);
        hn::Store (z2[v], d, state[1][v]);
    }
    for (size_t s = 0; s < numStages; ++s)
        for (size_t c = 0; c < C; ++c)
        {
            const size_t slot = s + padding;
            const size_t v = slot / perVector, j = (slot % perVector) * C + c;
            stages[s].s1[c] = state[0][v][j];
            stages[s].s2[c] = state[1][v][j];
        }
}

template <size_t C>
void runChannels (const Stage* stages, size_t numStages, double* const* channels, int n)
{
    inRuns<C> (numStages, [&] (auto vectors, size_t first, size_t count)
               { runVectors<C, decltype (vectors)::value> (stages + first, count, channels, n); });
}

void runPipeline (const Stage* stages, size_t numStages, double* const* channels, int numChannels, int n)
{
    if (numChannels == 2)
        runChannels<2> (stages, numStages, channels, n);
    else
        runChannels<1> (stages, numStages, channels, n);
}
} // namespace kwdsp::filter::pipeline::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#endif // __x86_64__

#if ! defined(__x86_64__) || HWY_ONCE
namespace kwdsp::filter
{
bool SectionPipeline::run (simd::VectorLevel::Level level, const Stage* stages, size_t numStages,
                           double* const* channels, int numChannels, int n) noexcept
{
    if (numStages == 0 || n <= 0 || numChannels < 1 || numChannels > 2)
        return numStages == 0 || n <= 0;
#if defined(__x86_64__)
    switch (level)
    {
    case simd::VectorLevel::avx512:
        pipeline::N_AVX3::runPipeline (stages, numStages, channels, numChannels, n);
        return true;
    case simd::VectorLevel::avx2:
        pipeline::N_AVX2::runPipeline (stages, numStages, channels, numChannels, n);
        return true;
    case simd::VectorLevel::portable:
    default:
        return false;
    }
#else
    (void) level;
    (void) channels;
    return false;
#endif
}
} // namespace kwdsp::filter
#endif
