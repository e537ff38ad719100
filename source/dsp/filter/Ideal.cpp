/*
 * Explicitly instantiates Ideal for double, so every member is compiled here.
 */
#include "dsp/filter/Ideal.h"

namespace kwdsp::filter
{
template class Ideal<double, kMaxSections>;
} // namespace kwdsp::filter
