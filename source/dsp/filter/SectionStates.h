#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <vector>

namespace kwdsp::filter
{
/** The two state values per channel that every second-order section form keeps. */
template <typename T>
struct SectionStates
{
    // audio thread after prepare
    std::vector<T> s1, s2;

    /** Sizes the states to the ProcessSpec's channel count and zeroes them. Message thread (allocates). */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        s1.assign (spec.numChannels, T (0));
        s2.assign (spec.numChannels, T (0));
    }

    /** Zeroes the states of every channel. Audio thread. */
    void reset()
    {
        std::fill (s1.begin(), s1.end(), T (0));
        std::fill (s2.begin(), s2.end(), T (0));
    }
};
} // namespace kwdsp::filter
