#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kwp
{
/** A juce::AudioParameterChoice whose index never leaves the choice list.

    Finite and infinite normalised values are clamped by the framework, but a NaN carrying payload
    bits survives its rounding as a huge index, which readers would use to index their value tables.
    Only such a NaN can produce an out-of-range index, so the index falls back to 0, as a NaN does
    for every other parameter kind. Called on the thread that sets the value. */
class ChoiceParameter final : public juce::AudioParameterChoice
{
public:
    using juce::AudioParameterChoice::AudioParameterChoice;

protected:
    void valueChanged (int newIndex) override
    {
        if (!juce::isPositiveAndBelow (newIndex, choices.size()))
            juce::AudioParameterChoice::operator= (0);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceParameter)
};
} // namespace kwp
