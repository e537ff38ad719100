#pragma once

#include "dsp/simd/VectorLevel.h"

#include <cstddef>

namespace kwdsp::filter
{
/**
    A cascade of second-order sections with fixed coefficients run as a pipeline across samples: the sections sit
    side by side in the lanes of the wider vector registers (both channels of a section next to each other), and at
    each step section s filters sample t - s while the output of section s - 1 moves one lane pair up to become its
    next input. A cascade's sections otherwise wait for each other sample by sample; in the pipeline every section
    works at every step. Same arithmetic per section as one section after the other, in transposed direct form II.

    Only the wider levels run a pipeline; run returns false on the portable level (the caller then runs the
    sections one after the other). Pure computation on caller memory: no allocation, no locks. Audio thread.
*/
class SectionPipeline final
{
public:
    /** One section: y = c0 x + z1, z1' = k1 x + z2 - d1 z1, z2' = k2 x - d2 z1; s1 and s2 hold z1 and z2 of each
        channel. */
    struct Stage
    {
        double c0, k1, k2, d1, d2;
        double* s1;
        double* s2;
    };

    /** Filters n samples of numChannels channels (1 or 2) in place through stages[0 .. numStages). Returns false,
        having done nothing, when the level has no pipeline. */
    static bool run (simd::VectorLevel::Level level, const Stage* stages, size_t numStages, double* const* channels,
                     int numChannels, int n) noexcept;
};
} // namespace kwdsp::filter
