#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace kwstate
{
/** The values a parameter tree's parameters hold, as saved states and presets store them. */
class TreeValues final
{
public:
    /** The parameters that belong to one tree. The tree's processor may host other trees too, so each parameter is
        checked against the tree's own lookup. */
    static std::vector<juce::RangedAudioParameter*> parametersOf (const juce::AudioProcessorValueTreeState& apvts);

    /** The plain value a parameter holds now. Any thread. */
    static float plainValueOf (const juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }

    /** A copy of a tree's state in which every parameter's PARAM carries the value the parameter holds now, so what
        is saved reproduces the parameters even where the tree has not caught up yet (a value set by the engine and
        not yet announced, or not yet flushed by the framework). */
    static juce::ValueTree completeCopyOf (juce::AudioProcessorValueTreeState& apvts);

    /** Sets the value p's PARAM carries in a copy of its tree, as p would hold it at normalisedValue; adds the PARAM
        when the copy has none. Any thread (the copy is the caller's own). */
    static void storeInCopy (juce::ValueTree& copy, const juce::RangedAudioParameter& p, float normalisedValue);

    /** Replaces the tree's state and makes sure every parameter holds the value the new state stores for it. The
        framework skips a parameter whose stored value equals what the tree last heard of it; a value the engine set
        since then (announced later) would otherwise survive the load. A parameter the state does not name keeps
        its value. Message thread (or the host's state thread). */
    static void replaceState (juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& newState);
};
} // namespace kwstate
