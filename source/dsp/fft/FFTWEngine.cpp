#include "dsp/fft/FFTWEngine.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <fftw3.h>

namespace kwdsp::fft
{
namespace
{
// FFTW's planner keeps global state; every plan creation and destruction in this binary goes through this one
// lock. A host may load two of our binaries (say the VST3 and the LV2) into one process, both on the one shared
// FFTW library, where this lock is not shared: FFTW's own planner lock, switched on with the first plan, covers
// those too.
std::mutex& plannerMutex()
{
    static std::mutex mutex;
    static std::once_flag planner;
    std::call_once (planner, [] { fftwf_make_planner_thread_safe(); });
    return mutex;
}
} // namespace

template <typename FloatType>
FFTWEngine<FloatType>::~FFTWEngine()
{
    release();
}

template <typename FloatType>
void FFTWEngine<FloatType>::release() noexcept
{
    const std::lock_guard<std::mutex> lock (plannerMutex());
    if (plan != nullptr)
        fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
    if (workBuffer != nullptr)
        fftwf_free (workBuffer);
    plan = nullptr;
    workBuffer = nullptr;
    size = 0;
}

template <typename FloatType>
void FFTWEngine<FloatType>::setOrder (size_t order)
{
    const auto newSize = size_t (1) << order;
    if (newSize == size && plan != nullptr)
        return;

    release();

    const std::lock_guard<std::mutex> lock (plannerMutex());
    auto* buffer = fftwf_alloc_real (newSize + 2);
    if (buffer == nullptr)
        return;

    // FFTW_ESTIMATE keeps preparation quick and leaves the buffer untouched.
    auto* newPlan = fftwf_plan_dft_r2c_1d (static_cast<int> (newSize), buffer,
                                           reinterpret_cast<fftwf_complex*> (buffer), FFTW_ESTIMATE);
    if (newPlan == nullptr)
    {
        fftwf_free (buffer);
        return;
    }

    std::fill (buffer, buffer + newSize + 2, 0.0f);
    workBuffer = buffer;
    plan = newPlan;
    size = newSize;
}

template <typename FloatType>
void FFTWEngine<FloatType>::forward (const FloatType* input, FloatType* output) noexcept
{
    if (plan == nullptr)
        return;

    std::memmove (workBuffer, input, size * sizeof (FloatType));
    fftwf_execute (static_cast<fftwf_plan> (plan));
    std::memcpy (output, workBuffer, (size + 2) * sizeof (FloatType));
}

template class FFTWEngine<float>;
} // namespace kwdsp::fft
