/*
 * Instantiates the two-channel splitter for double and float samples.
 */
#include "dsp/splitter/LRSplitter.h"

namespace kwdsp::splitter
{
template class LRSplitter<double>;
template class LRSplitter<float>;
} // namespace kwdsp::splitter
