/*
 * Compiles the FIFO's member functions for double and float samples.
 */
#include "dsp/buffer/FIFOAudioBuffer.h"

namespace kwdsp::buffer
{
template class FIFOAudioBuffer<double>;
template class FIFOAudioBuffer<float>;
} // namespace kwdsp::buffer
