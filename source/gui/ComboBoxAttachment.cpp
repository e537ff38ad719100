/*
 * Carries a choice between the box and the parameter by way of the normalised range. Parameter
 * changes arrive in setValue and user selections in comboBoxChanged; ignoreCallbacks keeps the
 * first from echoing into the second.
 */
#include "gui/ComboBoxAttachment.h"

namespace kwgui
{
ComboBoxAttachment::ComboBoxAttachment (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterID,
                                        juce::ComboBox& box)
    : comboBox (box), attachment (ParameterAttachment::forTree (tree, parameterID, [this] (float v) { setValue (v); }))
{
    if (attachment == nullptr)
        return;

    attachment->sendInitialUpdate();
    comboBox.addListener (this);
}

ComboBoxAttachment::~ComboBoxAttachment()
{
    comboBox.removeListener (this);
}

void ComboBoxAttachment::setValue (float plainValue)
{
    const auto normalised = attachment->getParameter().convertTo0to1 (plainValue);
    // With five items, a normalised 0.5 gives 0.5 * 4 = index 2, so the box must hold its items
    // before this runs.
    const auto index = juce::roundToInt (normalised * (float)(comboBox.getNumItems() - 1));
    if (index == comboBox.getSelectedItemIndex())
        return;

    // Other listeners of the box still hear this change; only comboBoxChanged ignores it.
    const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
    comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void ComboBoxAttachment::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks || attachment == nullptr)
        return;

    const auto numItems = comboBox.getNumItems();
    const auto selected = (float)comboBox.getSelectedItemIndex();
    const auto normalised = numItems > 1 ? selected / (float)(numItems - 1) : 0.0f;
    attachment->setValueAsCompleteGesture (attachment->getParameter().convertFrom0to1 (normalised));
}
} // namespace kwgui
