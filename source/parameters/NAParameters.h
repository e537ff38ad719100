#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kwstate
{
/** Builds the non-automatable parameter layout ("OrvaneParametersNA"). Message thread. */
juce::AudioProcessorValueTreeState::ParameterLayout getNAParameterLayout();
} // namespace kwstate
