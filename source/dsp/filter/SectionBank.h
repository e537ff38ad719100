#pragma once

#include "dsp/filter/SectionPipeline.h"
#include "dsp/simd/VectorLevel.h"

#include <cstddef>

namespace kwdsp::filter
{
/**
    Several independent second-order sections fed the same signal, side by side in the lanes of the wider vector
    registers (both channels of a section next to each other), each reporting the energy of its output: the
    side-chain band passes of the dynamic bands all listen to the same side-chain signal, and their level detectors
    only need the sum of squares of what they pass. Run one after the other, each section waits for its own previous
    sample; side by side they run at once.

    Only the wider levels have a bank; run returns false on the portable level. Pure computation on caller memory:
    no allocation, no locks. Audio thread.
*/
class SectionBank final
{
public:
    using Stage = SectionPipeline::Stage;

    /** Filters n samples of the numChannels (1 or 2) input channels through each of stages[0 .. numStages) and
        writes to sumSquares[k] the sum over channels and samples of stage k's squared output; the input is left
        as it was. Returns false, having done nothing, when the level has no bank. */
    static bool run (simd::VectorLevel::Level level, const Stage* stages, size_t numStages,
                     const double* const* channels, int numChannels, int n, double* sumSquares) noexcept;
};
} // namespace kwdsp::filter
