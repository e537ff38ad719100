#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

#include "state/DeferredUpdate.h"

namespace kwpanel
{
/**
    Writes one parameter as a user edit made by the editor (a group edit, a solo switched off with the selection):
    asked for from any thread, carried out on the message thread as one complete gesture with the host and every
    listener told, so the engine and the host take it like any edit. Several requests before it runs give one
    gesture with the last value. Built, cancelled and destroyed on the message thread.
*/
class DeferredParameterWrite final
{
public:
    /** Binds to the tree's parameter with the given identifier; none (asserted in debug builds) makes every
        request do nothing. */
    DeferredParameterWrite (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID);
    ~DeferredParameterWrite();

    /** Asks for the normalised value (0..1) to be written. Any thread: no lock, no allocation off the message
        thread. */
    void update (float normalisedValue) noexcept;

    /** Carries out a pending write now (message thread), e.g. before the owner goes. */
    void writeNowIfPending() { deferred.handleUpdateNowIfNeeded(); }

    juce::RangedAudioParameter* getParameter() const noexcept { return parameter; }

    /** Writes a normalised value now as one user edit: begin gesture, set with host notification, end. Nothing
        for a null parameter. Message thread. */
    static void writeNow (juce::RangedAudioParameter* parameter, float normalisedValue);

private:
    void write();

    juce::RangedAudioParameter* const parameter;
    std::atomic<float> pendingValue{0.0f};
    kwstate::DeferredUpdate deferred{[this] { write(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeferredParameterWrite)
};
} // namespace kwpanel
