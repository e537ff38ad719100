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
    /** Gain in dB; ignored when it differs from the stored one by 1e-6 dB or less. Any thread. */
    void setGain (double g) { storeIfChanged (gain, g); }
    /** Q; ignored when it differs from the stored one by 1e-6 or less. Any thread. */
    void setQ (double newQ) { storeIfChanged (q, newQ); }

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
        numerators.resize (n);
        denominators.resize (n);
    }

    /** Recomputes dBs at the angular frequencies ws (rad/sample at fs) when a parameter changed since the last
        call and returns true; otherwise leaves them as they are and returns false. ws must have the size given to
        prepareDBSize. */
    bool updateMagnitude (const std::vector<double>& ws)
    {
        if (!toUpdatePara.exchange (false))
            return false;
        currentFilterNum = FilterDesign<N>::template updateCoeffs<IdealCoeff> (
            filterType.load(), order.load(), freq.load(), fs.load(), gain.load(), q.load(), coeffs);
        const size_t count = std::min ({ws.size(), numerators.size(), denominators.size(), dBs.size()});
        // |H(jw)|^2 of each section is |b2 - b0 w^2 + j b1 w|^2 / |a2 - a0 w^2 + j a1 w|^2. The squared numerators
        // and denominators are multiplied up separately (plain loops the compiler vectorises) and divided and
        // turned into dB once per frequency: 10 log10 of the squared magnitude is 20 log10 of the magnitude.
        std::fill (numerators.begin(), numerators.begin() + static_cast<std::ptrdiff_t> (count), 1.0);
        std::fill (denominators.begin(), denominators.begin() + static_cast<std::ptrdiff_t> (count), 1.0);
        for (size_t s = 0; s < currentFilterNum; ++s)
        {
            const auto [a0, a1, a2, b0, b1, b2] = coeffs[s];
            const double a1Sq = a1 * a1, b1Sq = b1 * b1;
            for (size_t i = 0; i < count; ++i)
            {
                const double wSq = ws[i] * ws[i];
                const double re = b2 - b0 * wSq;
                const double reDen = a2 - a0 * wSq;
                numerators[i] *= re * re + b1Sq * wSq;
                denominators[i] *= reDen * reDen + a1Sq * wSq;
            }
        }
        for (size_t i = 0; i < count; ++i)
        {
            const double power = numerators[i] / denominators[i];
            dBs[i] = power > 0.0 ? 10.0 * std::log10 (power) : kSilenceDb;
        }
        return true;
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

    /** Stores value unless it is within kChangeThreshold of the stored one, and then asks for a redesign. The
        comparison and the store are one atomic step, so writers on several threads (listeners, the audio thread's
        dynamic gains) never lose a change to each other. */
    void storeIfChanged (std::atomic<double>& field, double value)
    {
        auto stored = field.load();
        while (std::abs (stored - value) > kChangeThreshold)
        {
            if (field.compare_exchange_weak (stored, value))
            {
                toUpdatePara.store (true);
                return;
            }
        }
    }

    // owner thread: design and response
    Sections<N> coeffs{};
    size_t currentFilterNum = 1;
    std::vector<double> dBs, numerators, denominators;

    // any thread: parameters and their flag
    std::atomic<bool> toUpdatePara{true};
    std::atomic<size_t> order{2};
    std::atomic<double> freq{1000.0}, gain{0.0}, q{0.707};
    std::atomic<double> fs{48000.0};
    std::atomic<FilterType> filterType{FilterType::peak};
};
} // namespace kwdsp::filter
