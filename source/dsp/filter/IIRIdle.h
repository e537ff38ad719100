#pragma once

#include "dsp/filter/Empty.h"
#include "dsp/filter/FilterType.h"

#include <cstddef>

namespace kwdsp::filter
{
/**
    A band's current parameters (frequency in Hz, gain in dB, Q, order, type, sample rate) as a record: the base
    values, and while the band's dynamics run its current gain and Q. Nothing designs sections from it. Written by
    the parameter listeners (message thread) and by the controller (audio thread); every field is atomic.
*/
template <typename T, size_t N = kMaxSections>
struct IIRIdle : Empty<T>
{
    Sections<N> coeffs{};

    void setFs (double sampleRate)
    {
        this->fs.store (sampleRate);
        this->toUpdatePara.store (true);
    }
};
} // namespace kwdsp::filter
