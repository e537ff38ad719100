/*
 * Compiles the sample delay for double and float samples here.
 */
#include "dsp/delay/SampleDelay.h"

namespace kwdsp::delay
{
template class SampleDelay<double>;
template class SampleDelay<float>;
} // namespace kwdsp::delay
