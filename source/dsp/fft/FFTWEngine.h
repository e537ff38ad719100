#pragma once

#include <cstddef>
#include <type_traits>

namespace kwdsp::fft
{
/** Real-input forward FFT of 2^order points on FFTW (single precision).

    The output holds size/2 + 1 complex bins, bin k stored as real then imaginary part,
    unnormalised. The plan is built together with its own aligned buffer, so a plan can
    never outlive or mismatch the memory it was planned for.

    Threads: setOrder and destruction run on the message (preparation) thread and are
    serialised across every engine in the process, because FFTW's planner is not
    thread-safe; forward runs on one analyzer thread at a time and neither locks nor
    allocates. */
template <typename FloatType>
class FFTWEngine final
{
    static_assert (std::is_same_v<FloatType, float>, "the analyzers run in single precision");

public:
    FFTWEngine() = default;
    ~FFTWEngine();

    /** Replans for 2^order points; does nothing when the size is unchanged. Message thread. */
    void setOrder (size_t order);

    /** Forward transform of getSize() real samples into getSize() + 2 floats
        (bins 0 to size/2). input and output may be the same buffer. Analyzer thread. */
    void forward (const FloatType* input, FloatType* output) noexcept;

    /** Number of points, 0 before the first setOrder. */
    size_t getSize() const noexcept { return size; }

    FFTWEngine (const FFTWEngine&) = delete;
    FFTWEngine& operator= (const FFTWEngine&) = delete;

private:
    void release() noexcept;

    size_t size = 0;
    void* plan = nullptr;            // fftwf_plan, in place on workBuffer
    FloatType* workBuffer = nullptr; // size + 2 floats, SIMD-aligned by FFTW
};
} // namespace kwdsp::fft
