/*
 * A button that switches bands off by writing 0 to their active parameter, each as a full change
 * gesture; returning their settings to defaults is left to whoever listens to that parameter.
 */
#include "panel/ResetComponent.h"

#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

namespace kwpanel
{
ResetComponent::ResetComponent (juce::AudioProcessorValueTreeState&, juce::AudioProcessorValueTreeState& parametersNA,
                                kwgui::UIBase& base)
    : parametersNARef (parametersNA), uiBase (base),
      resetButton (base, kwgui::SvgToggleButton::kClose, kwgui::multilingual::Labels{13})
{
    resetButton.onClick = [this] { resetBands(); };
    addAndMakeVisible (resetButton);
}

ResetComponent::~ResetComponent() = default;

void ResetComponent::resized()
{
    resetButton.setBounds (getLocalBounds());
}

void ResetComponent::resetBands()
{
    const bool grouped = bandIdx < kwp::kNumBands && uiBase.isBandInLasso[bandIdx].load();
    for (size_t i = 0; i < kwp::kNumBands; ++i)
    {
        // If bandIdx is 2 and bands 2 and 5 are in the lasso, both are switched off; if 2 lies
        // outside it, only band 2 is.
        if (grouped ? !uiBase.isBandInLasso[i].load() : i != bandIdx)
            continue;

        auto* active = parametersNARef.getParameter (kwstate::appendSuffix (kwstate::active::ID, i));
        if (active == nullptr)
            continue;
        active->beginChangeGesture();
        active->setValueNotifyingHost (0.0f);
        active->endChangeGesture();
    }
}
} // namespace kwpanel
