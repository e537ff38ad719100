/*
 * Compiles the soft-knee curve for double and float levels.
 */
#include "dsp/compressor/GainComputer.h"

namespace kwdsp::compressor
{
template class GainComputer<double>;
template class GainComputer<float>;
} // namespace kwdsp::compressor
