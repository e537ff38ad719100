#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

#include "state/DeferredUpdate.h"

namespace kwgui
{
/** Links one parameter to a control, with the interface of juce::ParameterAttachment, but safe to notify from
    the audio thread: a change made there (host automation inside the audio callback) is only flagged and
    reaches the setter on the message thread within one poll (see DeferredUpdate). A change made on the
    message thread reaches the setter at once. Writes go to the parameter only when the value differs.
    Attachments made with `forTree` hear the parameter through its tree, whose listener list the host's change
    locks once for all of them; a parameter's own list takes a lock per listener. Built, used and destroyed on
    the message thread. */
class ParameterAttachment final : private juce::AudioProcessorParameter::Listener,
                                  private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** `setter` receives plain (denormalised) values on the message thread. */
    ParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> setter,
                         juce::UndoManager* undoManager = nullptr);
    ~ParameterAttachment() override;

    /** An attachment on the parameter `parameterID` of `tree` with the tree's undo manager; none for an
        identifier the tree does not hold (an assertion in debug builds): callers then leave the control
        unbound rather than reach a parameter that is not there. */
    static std::unique_ptr<ParameterAttachment> forTree (juce::AudioProcessorValueTreeState& tree,
                                                         const juce::String& parameterID,
                                                         std::function<void (float)> setter);

    /** Passes the parameter's current value to the setter now. */
    void sendInitialUpdate();

    /** Begin, set with host notification, end; nothing when the value is already there. Plain value. */
    void setValueAsCompleteGesture (float newPlainValue);
    void beginGesture();
    /** Sets with host notification inside a gesture the caller began; nothing when unchanged. Plain value. */
    void setValueAsPartOfGesture (float newPlainValue);
    void endGesture();

    juce::RangedAudioParameter& getParameter() { return parameter; }

private:
    ParameterAttachment (juce::AudioProcessorValueTreeState& tree, juce::RangedAudioParameter& parameter,
                         std::function<void (float)> setter);

    void parameterValueChanged (int, float newValue) override;
    void parameterGestureChanged (int, bool) override {}
    void parameterChanged (const juce::String&, float newPlainValue) override;
    /** Any thread: stores the value and gets it to the setter on the message thread. */
    void take (float plainValue);
    void deliver();

    // Message thread.
    juce::RangedAudioParameter& parameter;
    juce::AudioProcessorValueTreeState* tree = nullptr; // heard through this tree when set
    juce::UndoManager* undoManager;
    std::function<void (float)> setter;

    // Any thread: the last plain value the parameter reported.
    std::atomic<float> lastValue{0.0f};

    kwstate::DeferredUpdate update{[this] { deliver(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterAttachment)
};
} // namespace kwgui
