#pragma once

#include "dsp/filter/FilterType.h"

#include <atomic>
#include <cstddef>

namespace kwdsp::filter
{
/**
    The parameter record of one band (type, order, frequency in Hz, gain in dB, Q) without any processing: the
    base and the target of a dynamic band. Written on the message thread, read on the audio thread; every field
    is atomic and readers may load them directly.
*/
template <typename T>
struct Empty
{
    std::atomic<bool> toUpdatePara{true};
    std::atomic<size_t> order{2};
    std::atomic<double> freq{1000.0}, gain{0.0}, q{0.707}, fs{48000.0};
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

    double getFreq() const { return freq.load(); }
    double getGain() const { return gain.load(); }
    double getQ() const { return q.load(); }
    size_t getOrder() const { return order.load(); }
    double getFs() const { return fs.load(); }
    FilterType getFilterType() const { return filterType.load(); }
};
} // namespace kwdsp::filter
