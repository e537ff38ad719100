/*
 * Instantiates the thread-settable ramped gain for double and float samples.
 */
#include "dsp/gain/SimpleGain.h"

namespace kwdsp::gain
{
template class SimpleGain<double>;
template class SimpleGain<float>;
} // namespace kwdsp::gain
