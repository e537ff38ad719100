#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace kwpanel
{
/** The parameters one listener hears for its whole life: each is applied once with its current value when it is
    added, and all are left when this goes (declare it after what the callbacks use, so it goes first). An
    identifier its tree does not hold is skipped (asserted in debug builds). Message thread. */
class ListenedParameters final
{
public:
    explicit ListenedParameters (juce::AudioProcessorValueTreeState::Listener& listenerToUse) : listener (listenerToUse)
    {
    }
    ~ListenedParameters()
    {
        for (auto& [tree, id] : entries)
            tree->removeParameterListener (id, &listener);
    }

    /** Listens to `id` of `tree`, then passes its current plain value to the listener once. */
    void add (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
    {
        auto* value = tree.getRawParameterValue (id);
        jassert (value != nullptr);
        if (value == nullptr)
            return;
        tree.addParameterListener (id, &listener);
        entries.emplace_back (&tree, id);
        listener.parameterChanged (id, value->load());
    }

private:
    juce::AudioProcessorValueTreeState::Listener& listener;
    std::vector<std::pair<juce::AudioProcessorValueTreeState*, juce::String>> entries;

    JUCE_DECLARE_NON_COPYABLE (ListenedParameters)
};
} // namespace kwpanel
