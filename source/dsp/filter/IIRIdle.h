#pragma once

#include "dsp/filter/FilterType.h"

#include <atomic>
#include <cstddef>

namespace kwdsp::filter
{
/**
    A band's current parameters (frequency in Hz, gain in dB, Q, order, type, sample rate) as a record: the base
    values, and while the band's dynamics run its current gain and Q. Nothing designs sections from it. Written by
    the parameter listeners (message thread) and by the controller (audio thread); every field is atomic.
*/
template <typename T, size_t N = kMaxSections>
struct IIRIdle
{
    Sections<N> coeffs{};
    std::atomic<bool> toUpdatePara{true};
    std::atomic<size_t> order{2};
    size_t currentFilterNum = 1;
    std::atomic<double> freq{1000.0}, gain{0.0}, q{0.707};
    std::atomic<double> fs{48000.0};
    std::atomic<FilterType> filterType{FilterType::peak};

    void setFreq (double f)
    {
        freq.store (f);
        toUpdatePara.store (true);
    }
    void setGain (double g)
    {
        gain.store (g);
        toUpdatePara.store (true);
    }
    void setQ (double newQ)
    {
        q.store (newQ);
        toUpdatePara.store (true);
    }
    void setOrder (size_t n)
    {
        order.store (n);
        toUpdatePara.store (true);
    }
    void setFilterType (FilterType t)
    {
        filterType.store (t);
        toUpdatePara.store (true);
    }
    void setFs (double sampleRate)
    {
        fs.store (sampleRate);
        toUpdatePara.store (true);
    }

    double getFreq() const { return freq.load(); }
    double getGain() const { return gain.load(); }
    double getQ() const { return q.load(); }
    size_t getOrder() const { return order.load(); }
    double getFs() const { return fs.load(); }
    FilterType getFilterType() const { return filterType.load(); }
};
} // namespace kwdsp::filter
