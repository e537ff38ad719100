#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kwstate
{
/** Builds the user-interface state layout ("OrvaneState"). Message thread. */
juce::AudioProcessorValueTreeState::ParameterLayout getStateParameterLayout();
} // namespace kwstate
