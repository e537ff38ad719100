#include "parameters/HostParameters.h"

namespace kwp
{
juce::AudioProcessorValueTreeState::ParameterLayout getParameterLayout()
{
    return {};
}
} // namespace kwp
