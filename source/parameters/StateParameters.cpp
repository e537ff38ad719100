#include "parameters/StateParameters.h"

namespace kwstate
{
juce::AudioProcessorValueTreeState::ParameterLayout getStateParameterLayout()
{
    return {};
}
} // namespace kwstate
