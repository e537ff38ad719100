/*
 * Compiles the detector for double and float, with channels summed, not averaged.
 */
#include "dsp/compressor/RMSTracker.h"

namespace kwdsp::compressor
{
template class RMSTracker<double, false>;
template class RMSTracker<float, false>;
} // namespace kwdsp::compressor
