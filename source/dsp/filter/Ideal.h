#pragma once

#include "dsp/SampleRate.h"
#include "dsp/filter/FilterDesign.h"
#include "dsp/filter/IdealCoeff.h"

#include <atomic>
#include <cmath>
#include <vector>

namespace kwdsp::filter
{
/**
    A band as the display shows it: the analog prototype sections of the band's settings and their magnitude in
    dB at the display's frequencies. Setters are callable from any thread (atomic store plus flag); prepare,
    prepareDBSize and updateMagnitude run on the thread that owns the display copy (usually the display worker).
*/
template <typename T, size_t N = kMaxSections>
class Ideal
{
public:
    /** Value reported for a frequency where the response is exactly zero. */
    static constexpr double kSilenceDb = -480.0;

    void setFreq (double f)
    {
        freq.store (f);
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
    /** Gain in dB; ignored when it differs from the stored one by 1e-6 dB or less. */
    void setGain (double g)
    {
        if (std::abs (gain.load() - g) > kChangeThreshold)
        {
            gain.store (g);
            toUpdatePara.store (true);
        }
    }
    /** Q; ignored when it differs from the stored one by 1e-6 or less. */
    void setQ (double newQ)
    {
        if (std::abs (q.load() - newQ) > kChangeThreshold)
        {
            q.store (newQ);
            toUpdatePara.store (true);
        }
    }

    /** Sample rate (Hz) that maps the band's frequency onto the display's angular frequencies. */
    void prepare (double sampleRate)
    {
        fs.store (clampSampleRate (sampleRate));
        toUpdatePara.store (true);
    }

    /** Sizes the response to n display frequencies. Owner thread; allocates. */
    void prepareDBSize (size_t n)
    {
        dBs.resize (n);
        gains.resize (n);
    }

    /** Recomputes dBs at the angular frequencies ws (rad/sample at fs) when a parameter changed since the last
        call; otherwise leaves them as they are. ws must have the size given to prepareDBSize. */
    void updateMagnitude (const std::vector<double>& ws)
    {
        if (!toUpdatePara.exchange (false))
            return;
        currentFilterNum = FilterDesign<N>::template updateCoeffs<IdealCoeff> (
            filterType.load(), order.load(), freq.load(), fs.load(), gain.load(), q.load(), coeffs);
        const size_t count = std::min ({ws.size(), gains.size(), dBs.size()});
        std::fill (gains.begin(), gains.end(), 1.0);
        for (size_t s = 0; s < currentFilterNum; ++s)
        {
            const auto& c = coeffs[s];
            for (size_t i = 0; i < count; ++i)
            {
                const double wSq = ws[i] * ws[i];
                const double num = (c[5] - c[3] * wSq) * (c[5] - c[3] * wSq) + c[4] * c[4] * wSq;
                const double den = (c[2] - c[0] * wSq) * (c[2] - c[0] * wSq) + c[1] * c[1] * wSq;
                gains[i] *= std::sqrt (num / den);
            }
        }
        for (size_t i = 0; i < count; ++i)
            dBs[i] = gains[i] > 0.0 ? 20.0 * std::log10 (gains[i]) : kSilenceDb;
    }

    double getFreq() const { return freq.load(); }
    double getGain() const { return gain.load(); }
    double getQ() const { return q.load(); }
    size_t getOrder() const { return order.load(); }
    double getFs() const { return fs.load(); }
    FilterType getFilterType() const { return filterType.load(); }
    size_t getCurrentFilterNum() const { return currentFilterNum; }
    const Sections<N>& getCoeffs() const { return coeffs; }
    const std::vector<double>& getDBs() const { return dBs; }

private:
    static constexpr double kChangeThreshold = 1e-6;

    // owner thread: design and response
    Sections<N> coeffs{};
    size_t currentFilterNum = 1;
    std::vector<double> dBs, gains;

    // any thread: parameters and their flag
    std::atomic<bool> toUpdatePara{true};
    std::atomic<size_t> order{2};
    std::atomic<double> freq{1000.0}, gain{0.0}, q{0.707};
    std::atomic<double> fs{48000.0};
    std::atomic<FilterType> filterType{FilterType::peak};
};
} // namespace kwdsp::filter
