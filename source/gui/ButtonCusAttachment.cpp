/*
 * Keeps a button's toggle state and a parameter in step in both directions: setValue carries
 * parameter changes to the button, and buttonClicked carries clicks back.
 */
#include "gui/ButtonCusAttachment.h"

namespace kwgui
{
template <bool kNotifyButton>
ButtonCusAttachment<kNotifyButton>::ButtonCusAttachment (juce::AudioProcessorValueTreeState& tree,
                                                         const juce::String& parameterID, juce::Button& b)
    : button (b), attachment (ParameterAttachment::forTree (tree, parameterID, [this] (float v) { setValue (v); }))
{
    if (attachment == nullptr)
        return;

    // Sets the button's first state before this object listens to it.
    attachment->sendInitialUpdate();
    button.addListener (this);
}

template <bool kNotifyButton>
ButtonCusAttachment<kNotifyButton>::~ButtonCusAttachment()
{
    button.removeListener (this);
}

template <bool kNotifyButton>
void ButtonCusAttachment<kNotifyButton>::setValue (float plainValue)
{
    // With kNotifyButton true, the synchronous notification re-enters buttonClicked; without this
    // flag a parameter value of 0.7 would come back as a written 1.
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    button.setToggleState (plainValue >= 0.5f, kNotifyButton ? juce::sendNotificationSync : juce::dontSendNotification);
}

template <bool kNotifyButton>
void ButtonCusAttachment<kNotifyButton>::buttonClicked (juce::Button*)
{
    if (ignoreCallbacks || attachment == nullptr)
        return;

    // A toggling button has already flipped when its click callback runs, so this reads the new
    // state.
    attachment->setValueAsCompleteGesture (button.getToggleState() ? 1.0f : 0.0f);
}

template class ButtonCusAttachment<false>;
template class ButtonCusAttachment<true>;
} // namespace kwgui
