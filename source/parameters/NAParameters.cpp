#include "parameters/NAParameters.h"

namespace kwstate
{
juce::AudioProcessorValueTreeState::ParameterLayout getNAParameterLayout()
{
    return {};
}
} // namespace kwstate
