#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace orvane_bench
{
/** Sets a parameter to a plain (denormalised) value the way a host would. */
inline void setPlain (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    auto* p = tree.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}
} // namespace orvane_bench
