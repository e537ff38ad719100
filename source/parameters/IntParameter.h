#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kwp
{
/** A juce::AudioParameterInt whose value never leaves its range.

    The framework clamps finite and infinite normalised values, but a NaN carrying payload bits
    survives its rounding as a huge integer. Only such a NaN can produce an out-of-range value, so
    it falls back to the range start, as a NaN does for every other parameter kind. Called on the
    thread that sets the value. */
class IntParameter final : public juce::AudioParameterInt
{
public:
    using juce::AudioParameterInt::AudioParameterInt;

protected:
    void valueChanged (int newValue) override
    {
        const auto limits = getRange();
        if (newValue < limits.getStart() || newValue > limits.getEnd())
            juce::AudioParameterInt::operator= (limits.getStart());
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IntParameter)
};
} // namespace kwp
