#include "dsp/delay/BypassDelay.h"

namespace kwdsp::delay
{
void BypassDelay::prepare (int numChannels, int maxDelay)
{
    capacity = juce::jmax (1, maxDelay + 1);
    lines.assign (static_cast<size_t> (juce::jmax (0, numChannels)), std::vector<double> (static_cast<size_t> (capacity), 0.0));
    writePosition = 0;
}
} // namespace kwdsp::delay
