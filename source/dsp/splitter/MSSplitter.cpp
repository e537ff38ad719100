/*
 * Instantiates the in-place mid/side converter for double and float samples.
 */
#include "dsp/splitter/MSSplitter.h"

namespace kwdsp::splitter
{
template class MSSplitter<double>;
template class MSSplitter<float>;
} // namespace kwdsp::splitter
