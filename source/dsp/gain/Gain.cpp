/*
 * Instantiates the constant-rate gain ramp for double and float samples.
 */
#include "dsp/gain/Gain.h"

namespace kwdsp::gain
{
template class Gain<double>;
template class Gain<float>;
} // namespace kwdsp::gain
