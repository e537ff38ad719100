/*
 * Instantiates the level-matching gain for double and float samples.
 */
#include "dsp/gain/AutoGain.h"

namespace kwdsp::gain
{
template class AutoGain<double>;
template class AutoGain<float>;
} // namespace kwdsp::gain
