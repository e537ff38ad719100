#pragma once

#include "dsp/filter/IIRBase.h"

#include <juce_dsp/juce_dsp.h>

namespace kwdsp::loudness
{
/**
    The loudness pre-filter: a 38 Hz high pass, a +4 dB shelf above 1.5 kHz and (with addLowPass) a 22 kHz low
    pass, each a matched second-order section in transposed direct form II. prepare on the message thread
    (allocates); process and reset on the audio thread.
*/
template <typename T, bool addLowPass = true>
class KWeightingFilter
{
public:
    /** Designs the three sections for the ProcessSpec's sample rate and sizes their states. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Zeroes every state. */
    void reset()
    {
        highPassSection.reset();
        shelfSection.reset();
        lowPassSection.reset();
    }

    /** Filters numSamples samples of channel ch in place. */
    void process (T* data, int numSamples, size_t ch)
    {
        highPassSection.processBlock (data, numSamples, ch);
        shelfSection.processBlock (data, numSamples, ch);
        if constexpr (addLowPass)
            lowPassSection.processBlock (data, numSamples, ch);
    }

private:
    // audio thread after prepare
    filter::IIRBase<T> highPassSection, shelfSection, lowPassSection;
};
} // namespace kwdsp::loudness
