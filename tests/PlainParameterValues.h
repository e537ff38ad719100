#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <string>

namespace orvane_test
{
/** Every ranged parameter's current value in its own unit, by parameter id: what a host should be told. */
inline std::map<std::string, float> plainParameterValues (juce::AudioProcessor& processor)
{
    std::map<std::string, float> values;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID().toStdString()] = ranged->convertFrom0to1 (ranged->getValue());
    return values;
}
} // namespace orvane_test
