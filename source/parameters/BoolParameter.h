#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kwp
{
/** A juce::AudioParameterBool that always reports a clean 0 or 1.

    The framework's bool parameter stores whatever normalised value a host sends, so a NaN or an
    out-of-range number would be handed back to the host, to the parameter tree's listeners and
    into saved state. Reporting get() instead keeps every reader in agreement: NaN and anything
    below 0.5 read as off, anything from 0.5 up as on. Any thread. */
class BoolParameter final : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

    float getValue() const override { return get() ? 1.0f : 0.0f; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoolParameter)
};
} // namespace kwp
