/*
 * Detects the widest usable vector level once and keeps a process-wide choice that starts there.
 * supported caches the result of detect, chosen seeds the choice from it on first access, active
 * reads that choice, and use can lower it or raise it again up to the supported level.
 */
#include "dsp/simd/VectorLevel.h"

#include <algorithm>
#include <atomic>

namespace kwdsp::simd
{
namespace
{
VectorLevel::Level detect() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    // The compiler's checks include the operating system's support for the wider registers.
    __builtin_cpu_init();
    // The widest level is tested first and needs every listed feature; a processor with only some
    // of them falls through to the AVX2 test.
    if (__builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl") && __builtin_cpu_supports ("avx512dq")
        && __builtin_cpu_supports ("avx512bw"))
        return VectorLevel::avx512;
    if (__builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma") && __builtin_cpu_supports ("bmi")
        && __builtin_cpu_supports ("bmi2") && __builtin_cpu_supports ("f16c"))
        return VectorLevel::avx2;
#endif
    return VectorLevel::portable;
}

std::atomic<int>& chosen() noexcept
{
    static std::atomic<int> level { static_cast<int> (VectorLevel::supported()) };
    return level;
}
} // namespace

VectorLevel::Level VectorLevel::supported() noexcept
{
    static const Level level = detect();
    return level;
}

VectorLevel::Level VectorLevel::active() noexcept
{
    return static_cast<Level> (chosen().load());
}

void VectorLevel::use (Level level) noexcept
{
    // The levels are numbered by width, so the minimum acts as a cap: asking for avx512 where only
    // avx2 is supported stores 1.
    chosen().store (std::min (static_cast<int> (level), static_cast<int> (supported())));
}

const char* VectorLevel::name (Level level) noexcept
{
    switch (level)
    {
    case avx2:
        return "AVX2";
    case avx512:
        return "AVX-512";
    case portable:
    default:
        return "portable";
    }
}
} // namespace kwdsp::simd
