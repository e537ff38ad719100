#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

#include "gui/DeferredUpdate.h"

namespace kwpanel
{
/**
    Keeps one band's activity and settings consistent. Switching the band's "bypass" off marks it active (NA
    "active" := 1); switching its "active" off (band removed, preset or state load) returns its dynamics, solo,
    shape and stereo settings to their defaults, so a removed band comes back clean. It also carries out the
    switch-off of a band's dynamics when the band becomes a pass filter.

    The listeners may run on the audio thread (host automation), so they only store what is to be done; a deferred
    update carries it out on the message thread (at once after an edit made there, within one poll after
    automation), each write a complete gesture as if the user had made it.
*/
class ResetAttach final : private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Listens to the band's "bypass" and NA "active"; does not look at their current values. Message thread. */
    ResetAttach (size_t bandIdx, juce::AudioProcessorValueTreeState& parameters,
                 juce::AudioProcessorValueTreeState& parametersNA);
    /** Stops listening; nothing pending is written afterwards. Message thread. */
    ~ResetAttach() override;

    /** Switches the band's "dynamic_on" off on the message thread, with host notification and no gesture (it
        follows the user's type change). Any thread. */
    void requestDynamicOff() noexcept;

private:
    enum Action : int
    {
        none,
        activate,
        reset
    };

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void carryOut();

    const size_t bandIdx;
    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    const juce::String bypassID, activeID;

    // Any thread: the last request heard decides (an activation and a reset before the timer: the later one).
    std::atomic<int> pendingAction{none};
    std::atomic<bool> isDynamicOffPending{false};

    kwgui::DeferredUpdate update{[this] { carryOut(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResetAttach)
};
} // namespace kwpanel
