#pragma once

namespace kwdsp::simd
{
/**
    The widest vector instructions the signal processing may use. The default build targets any x86-64 or arm64
    processor; the wider levels are compiled alongside and chosen at run time from what this processor supports,
    so the same binary loads and runs everywhere.

    Filters read the level when they are prepared. Any thread (the choice is an atomic).
*/
class VectorLevel final
{
public:
    enum Level
    {
        portable = 0, // the default build's own instructions (SSE2 on x86-64, NEON on arm64)
        avx2 = 1,     // x86 AVX2 with FMA
        avx512 = 2    // x86 AVX-512 (F, VL, DQ, BW)
    };

    /** The widest level this processor (and its operating system) supports. */
    static Level supported() noexcept;

    /** The level filters prepared from now on use: the supported one, unless lowered with use(). */
    static Level active() noexcept;

    /** Makes filters prepared from now on use at most this level (never more than supported()), e.g. to compare
        the levels with each other. */
    static void use (Level level) noexcept;

    static const char* name (Level level) noexcept;
};
} // namespace kwdsp::simd
