/*
 * Computes the window factors once, scale included, so that applying them is a single vector
 * multiplication; setWindow must come before multiply.
 */
#include "dsp/fft/WindowFunction.h"

namespace kwdsp::fft
{
template <typename FloatType>
void WindowFunction<FloatType>::setWindow (size_t size, Method method, FloatType scale, bool normalise, bool periodic,
                                           FloatType beta)
{
    if (periodic)
    {
        std::vector<FloatType> table (size + 1);
        juce::dsp::WindowingFunction<FloatType>::fillWindowingTables (table.data(), size + 1, method, normalise, beta);
        // Normalisation has already counted the dropped end point: size 4 computes five points and
        // keeps four.
        window.assign (table.begin(), table.begin() + static_cast<std::ptrdiff_t> (size));
    }
    else
    {
        window.resize (size);
        juce::dsp::WindowingFunction<FloatType>::fillWindowingTables (window.data(), size, method, normalise, beta);
    }

    // Scaling comes last, so normalisation cannot cancel it.
    for (auto& w : window)
        w *= scale;
}

template <typename FloatType>
void WindowFunction<FloatType>::multiply (FloatType* buffer, size_t size) const noexcept
{
    jassert (size <= window.size());
    // Without assertions, the smaller length still bounds the read; samples past the table stay
    // unchanged.
    juce::FloatVectorOperations::multiply (buffer, window.data(), static_cast<int> (juce::jmin (size, window.size())));
}

template class WindowFunction<float>;
template class WindowFunction<double>;
} // namespace kwdsp::fft
