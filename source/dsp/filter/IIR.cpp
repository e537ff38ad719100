/*
 * Instantiates the band filter's members for both sample types.
 */
#include "dsp/filter/IIR.h"

namespace kwdsp::filter
{
template class IIR<double, kMaxSections>;
// Float skips batched ramps and pipelining.
template class IIR<float, kMaxSections>;
} // namespace kwdsp::filter
