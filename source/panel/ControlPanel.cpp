/*
 * Keeps both control halves bound to the selected band. Parameter callbacks only store into
 * atomics and request an update; handleUpdate then reads the latest values and does the component
 * work, so several quick changes can end in one re-binding. The right half's visibility follows
 * the band's dynamic flag.
 */
#include "panel/ControlPanel.h"

#include "parameters/ParameterIndex.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

namespace kwpanel
{
namespace
{
juce::String dynamicOnID (size_t band)
{
    return kwp::appendSuffix (kwp::dynamicON::ID, band);
}
} // namespace

ControlPanel::ControlPanel (PluginProcessor& processor, kwgui::UIBase& base)
    : parametersRef (processor.parameters), parametersNARef (processor.parametersNA), uiBase (base),
      leftControlPanel (processor, base), rightControlPanel (processor, base)
{
    addAndMakeVisible (leftControlPanel);
    addChildComponent (rightControlPanel);

    for (size_t band = 0; band < kwp::kNumBands; ++band)
    {
        const auto parameterID = dynamicOnID (band);
        if (auto* p = parametersRef.getParameter (parameterID))
            isDynamicOn[band].store (p->getValue() > 0.5f);
        parametersRef.addParameterListener (parameterID, this);
    }

    // Passes the current selection through the normal callback, which stores the index and
    // requests the first update. Callbacks carry plain values, so the normalised one is converted
    // first.
    if (auto* selected = parametersNARef.getParameter (kwstate::selectedBandIdx::ID))
        parameterChanged (kwstate::selectedBandIdx::ID, selected->convertFrom0to1 (selected->getValue()));
    parametersNARef.addParameterListener (kwstate::selectedBandIdx::ID, this);

    setOpaque (false);
    // Only the controls take clicks: the strip's empty parts overlap the band row above it in the editor.
    setInterceptsMouseClicks (false, true);
}

ControlPanel::~ControlPanel()
{
    parametersNARef.removeParameterListener (kwstate::selectedBandIdx::ID, this);
    for (size_t band = 0; band < kwp::kNumBands; ++band)
        parametersRef.removeParameterListener (dynamicOnID (band), this);
    // Cancelled after the listeners are gone, so that no callback can request another update
    // behind it.
    update.cancel();
    juce::Desktop::getInstance().getAnimator().cancelAnimation (&rightControlPanel, false);
}

void ControlPanel::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: store and flag only.
    if (parameterID == kwstate::selectedBandIdx::ID)
    {
        selectedBandIdx.store (kwp::parameterIndex (newValue, kwp::kNumBands));
        update.request();
        return;
    }

    // The band is read back from the digits ending the ID; a negative number turns into a huge
    // size_t and fails the range check.
    const auto band = (size_t)parameterID.getTrailingIntValue();
    if (band >= kwp::kNumBands)
        return;
    isDynamicOn[band].store (newValue > 0.5f);
    // A change in another band is only stored; handleUpdate reads it once that band is selected.
    if (band == selectedBandIdx.load())
        update.request();
}

void ControlPanel::handleUpdate()
{
    // Read once, so both halves, func1 and the flag below refer to the same band even if the
    // selection changes meanwhile.
    const auto band = selectedBandIdx.load();
    leftControlPanel.attachGroup (band);
    rightControlPanel.attachGroup (band);
    func1 (band);
    showRightPanel (isDynamicOn[band].load());
}

void ControlPanel::showRightPanel (bool show)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (!show)
    {
        // Ends a running fade-in before hiding, so the animator stops working on the hidden panel.
        animator.cancelAnimation (&rightControlPanel, false);
        rightControlPanel.setVisible (false);
        return;
    }

    // A panel already showing (or fading in) carries on from where it is: a switch between two dynamic bands
    // must not flash it.
    if (rightControlPanel.isVisible() &&
        (rightControlPanel.getAlpha() >= 1.0f || animator.isAnimating (&rightControlPanel)))
        return;

    // Only a hidden panel starts from zero; one left partly transparent with no animation running
    // fades on from its current alpha.
    if (!rightControlPanel.isVisible())
    {
        rightControlPanel.setAlpha (0.0f);
        rightControlPanel.setVisible (true);
    }
    // The target bounds are the present ones, so only the alpha changes.
    animator.animateComponent (&rightControlPanel, rightControlPanel.getBounds(), 1.0f, kFadeInMs, false, 1.0, 1.0);
}

void ControlPanel::resized()
{
    leftControlPanel.setBounds (0, 7, 370, getHeight() - 5);
    rightControlPanel.setBounds (387, 0, 370, getHeight());
}
} // namespace kwpanel
