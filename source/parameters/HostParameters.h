#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kwp
{
/** Builds the host-visible parameter layout ("OrvaneParameters"). Message thread. */
juce::AudioProcessorValueTreeState::ParameterLayout getParameterLayout();
} // namespace kwp
