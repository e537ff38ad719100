/*
 * Compiles the dynamic band for double samples with kMaxSections sections.
 */
#include "dsp/filter/DynamicIIR.h"

namespace kwdsp::filter
{
template class DynamicIIR<double, kMaxSections>;
} // namespace kwdsp::filter
