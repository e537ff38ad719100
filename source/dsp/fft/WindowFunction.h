#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace kwdsp::fft
{
/** A precomputed analysis window, one factor per sample.
    setWindow allocates (message thread); multiply does not (analyzer thread). */
template <typename FloatType>
class WindowFunction final
{
public:
    using Method = typename juce::dsp::WindowingFunction<FloatType>::WindowingMethod;

    /** Builds a table of size points. A periodic window is the first size points of a
        size + 1 point symmetric window; every factor is then multiplied by scale. */
    void setWindow (size_t size, Method method, FloatType scale, bool normalise, bool periodic, FloatType beta);

    /** buffer[i] *= window[i] for i < size; size must not exceed the table length. */
    void multiply (FloatType* buffer, size_t size) const noexcept;

    const std::vector<FloatType>& getTable() const noexcept { return window; }

private:
    std::vector<FloatType> window;
};
} // namespace kwdsp::fft
