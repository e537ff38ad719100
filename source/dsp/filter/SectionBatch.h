#pragma once

#include "dsp/filter/FilterType.h"
#include "dsp/simd/VectorLevel.h"

#include <cstddef>

namespace kwdsp::filter
{
/**
    A band's matched sections designed for every sample of a short stretch of a ramp at once, the samples side by
    side in vector registers, and the filtering with those per-sample coefficients. While a band's frequency, gain
    or Q ramps (a dynamic band in high quality ramps its gain in every sub-block) it is redesigned at every
    sample; this is the same design as MartinCoeff through FilterDesign, evaluated for several samples per
    instruction with the processor's wider vector units.

    Only the wider levels have batch designs (the portable level designs sample by sample); a request the batch
    cannot serve returns false and the caller designs sample by sample. Pure computation on caller-owned memory:
    no allocation, no locks; any thread (the audio thread in practice).
*/
class SectionBatch final
{
public:
    static constexpr int kMaxSamples = 16;
    static constexpr size_t kMaxSections = kwdsp::filter::kMaxSections;

    /** One band over numSamples samples: the parameters of each sample (Hz, dB, Q) at the sample rate (Hz). */
    struct Request
    {
        FilterType type = FilterType::peak;
        size_t order = 2;
        bool parallel = false; // the band's parallel form (band pass, low or high pass)
        double sampleRate = 48000.0;
        const double* freq = nullptr;
        const double* gainDb = nullptr;
        const double* q = nullptr;
        int numSamples = 0;
    };

    /** Section s at sample i, normalised and rearranged for the filter: y = c0 x + z1,
        z1' = k1 x + z2 - d1 z1, z2' = k2 x - d2 z1 (c0 = b0, k1 = b1 - a1 b0, k2 = b2 - a2 b0, d1 = a1, d2 = a2). */
    struct Table
    {
        size_t count = 0; // sections, the same at every sample
        int numSamples = 0;
        alignas (64) double c0[kMaxSections][kMaxSamples];
        alignas (64) double k1[kMaxSections][kMaxSamples];
        alignas (64) double k2[kMaxSections][kMaxSamples];
        alignas (64) double d1[kMaxSections][kMaxSamples];
        alignas (64) double d2[kMaxSections][kMaxSamples];
    };

    /** Designs every sample of the request into the table. Returns false, with the table unspecified, when the
        level has no batch design or the request has none here (first-order sections, notches, a band shelf that
        changes form within the stretch). */
    static bool design (simd::VectorLevel::Level level, const Request& request, Table& table) noexcept;

    /** The two states of one section for each of the channels. */
    struct States
    {
        double* s1;
        double* s2;
    };

    /** Runs table.numSamples samples of numChannels channels (in place) through the table's sections, section s
        with states[s]. Audio thread. */
    static void filter (simd::VectorLevel::Level level, const Table& table, double* const* channels, int numChannels,
                        const States* states) noexcept;
};
} // namespace kwdsp::filter
