/*
 * Compiles the attack/release smoother for double and float gain reductions.
 */
#include "dsp/compressor/Follower.h"

namespace kwdsp::compressor
{
template class Follower<double>;
template class Follower<float>;
} // namespace kwdsp::compressor
