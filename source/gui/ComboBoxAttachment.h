#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/ParameterAttachment.h"

namespace kwgui
{
/** Binds a combo box to a choice parameter, as JUCE's combo box attachment does (item index i of n stands for
    the normalised value i / (n − 1); a selection writes one complete gesture), but parameter changes made on
    the audio thread reach the box without a posted message (see ParameterAttachment). An identifier the tree
    does not hold leaves the box unbound (asserted in debug builds). Message thread. */
class ComboBoxAttachment final : private juce::ComboBox::Listener
{
public:
    ComboBoxAttachment (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID, juce::ComboBox& box);
    ~ComboBoxAttachment() override;

    bool isBound() const { return attachment != nullptr; }

private:
    void comboBoxChanged (juce::ComboBox*) override;
    void setValue (float plainValue);

    // Message thread.
    juce::ComboBox& comboBox;
    std::unique_ptr<ParameterAttachment> attachment;
    bool ignoreCallbacks{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxAttachment)
};
} // namespace kwgui
