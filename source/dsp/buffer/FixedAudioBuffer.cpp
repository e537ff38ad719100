/*
 * Compiles the sub-block window's non-template members for double and float.
 */
#include "dsp/buffer/FixedAudioBuffer.h"

namespace kwdsp::buffer
{
template class FixedAudioBuffer<double>;
template class FixedAudioBuffer<float>;
} // namespace kwdsp::buffer
