/*
 * Instantiates the loudness matcher for stereo double audio, low pass included.
 */
#include "dsp/loudness/LUFSMatcher.h"

namespace kwdsp::loudness
{
template class LUFSMatcher<double, 2, true>;
} // namespace kwdsp::loudness
