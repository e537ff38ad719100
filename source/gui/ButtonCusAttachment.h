#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ParameterAttachment.h"

namespace kwgui
{
/** Binds a toggling button to a parameter: the button is on while the plain value is 0.5 or more, and a click
    writes 1 or 0 as one complete change gesture. With `kNotifyButton` false the parameter moves the button
    silently (no click, no state-change callbacks: the button's own reactions to user clicks do not run for
    automation or preset loads); with true the button's listeners hear those changes, as with JUCE's button
    attachment. An identifier the tree does not hold leaves the button unbound (asserted in debug builds).
    Message thread; the parameter may change on any thread. */
template <bool kNotifyButton>
class ButtonCusAttachment final : private juce::Button::Listener
{
public:
    ButtonCusAttachment (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                         juce::Button& button);
    ~ButtonCusAttachment() override;

    /** Whether a parameter was found for the identifier. */
    bool isBound() const { return attachment != nullptr; }

private:
    void buttonClicked (juce::Button*) override;
    void setValue (float plainValue);

    // Message thread.
    juce::Button& button;
    std::unique_ptr<ParameterAttachment> attachment;
    bool ignoreCallbacks{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonCusAttachment)
};

/** A button attachment whose parameter changes reach the button's listeners. */
using ButtonAttachment = ButtonCusAttachment<true>;

extern template class ButtonCusAttachment<false>;
extern template class ButtonCusAttachment<true>;
} // namespace kwgui
