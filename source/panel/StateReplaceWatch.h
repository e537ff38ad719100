#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace kwpanel
{
/**
    Notices when the whole state of either parameter tree is replaced: a preset load or a host's state restore,
    which then sets every parameter the new state changes. Raised on the thread that replaces the state (an atomic
    flag only), taken on the message thread. Built and destroyed on the message thread.
*/
class StateReplaceWatch final : private juce::ValueTree::Listener
{
public:
    StateReplaceWatch (juce::AudioProcessorValueTreeState& parameters,
                       juce::AudioProcessorValueTreeState& parametersNA);
    ~StateReplaceWatch() override;

    /** Whether a replacement came since the last `take`. Any thread. */
    bool isPending() const noexcept { return isReplaced.load(); }

    /** Returns whether a replacement came since the last call, and forgets it. Message thread. */
    bool take() noexcept { return isReplaced.exchange (false); }

private:
    void valueTreeRedirected (juce::ValueTree&) override { isReplaced.store (true); }

    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    std::atomic<bool> isReplaced{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StateReplaceWatch)
};
} // namespace kwpanel
