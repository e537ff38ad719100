#pragma once

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "state/DummyProcessor.h"
#include "state/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kwtest
{
/** Text of an embedded file by its original file name, looked up the way the engine does it:
    through the preset manager's resource table. Empty when absent, so a missing resource is loud. */
inline juce::String embeddedText (const juce::String& originalName)
{
    kwstate::DummyProcessor hostProcessor, naProcessor;
    juce::AudioProcessorValueTreeState parameters (hostProcessor, nullptr, "OrvaneParameters",
                                                   kwp::getParameterLayout());
    juce::AudioProcessorValueTreeState parametersNA (naProcessor, nullptr, "OrvaneParametersNA",
                                                     kwstate::getNAParameterLayout());
    const kwstate::PresetManager presetManager (parameters, parametersNA);
    return presetManager.getEmbeddedText (originalName);
}

/** The embedded file parsed as a value tree; invalid when absent or unparsable. */
inline juce::ValueTree embeddedTree (const juce::String& originalName)
{
    return juce::ValueTree::fromXml (embeddedText (originalName));
}
} // namespace kwtest
