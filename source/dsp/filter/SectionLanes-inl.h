// Lane helpers shared by the section pipeline and the section bank, compiled into each of their Highway targets
// (included once per target, hence the toggling guard instead of pragma once).

#if defined(KWDSP_FILTER_SECTION_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef KWDSP_FILTER_SECTION_LANES_INL_H_
#undef KWDSP_FILTER_SECTION_LANES_INL_H_
#else
#define KWDSP_FILTER_SECTION_LANES_INL_H_
#endif

#include <hwy/highway.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

// Only the two wider targets are used.
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_AVX3
#include <immintrin.h>

HWY_BEFORE_NAMESPACE();
namespace kwdsp::filter::lanes::HWY_NAMESPACE
{
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

constexpr size_t kLanes = hn::MaxLanes (D());
// Vectors kept in flight per run: coefficients and states of this many vectors stay in registers.
constexpr size_t kMaxVectors = 4;

/** Sample i of the C channels repeated over the lanes (the channels alternating when there are two). */
template <size_t C>
HWY_INLINE V broadcast (const double* const* channels, int i)
{
    if constexpr (C == 1)
        return hn::Set (D(), channels[0][i]);
    else
    {
        const __m128d pair = _mm_set_pd (channels[1][i], channels[0][i]);
#if HWY_TARGET == HWY_AVX3
        return V{_mm512_broadcast_f64x2 (pair)};
#else
        return V{_mm256_set_m128d (pair, pair)};
#endif
    }
}

/** Splits numStages sections of C channels into runs of at most kMaxVectors vectors and calls
    run (std::integral_constant<size_t, K>, first, count) for each, K the vectors the run fills. */
template <size_t C, typename Run>
HWY_INLINE void inRuns (size_t numStages, Run&& run)
{
    constexpr size_t perVector = kLanes / C;
    constexpr size_t perRun = perVector * kMaxVectors;
    for (size_t first = 0; first < numStages; first += perRun)
    {
        const size_t count = std::min (perRun, numStages - first);
        switch ((count + perVector - 1) / perVector)
        {
        case 1:
            run (std::integral_constant<size_t, 1>{}, first, count);
            break;
        case 2:
            run (std::integral_constant<size_t, 2>{}, first, count);
            break;
        case 3:
            run (std::integral_constant<size_t, 3>{}, first, count);
            break;
        default:
            run (std::integral_constant<size_t, kMaxVectors>{}, first, count);
            break;
        }
    }
}
} // namespace kwdsp::filter::lanes::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
#endif

#endif // toggling guard
