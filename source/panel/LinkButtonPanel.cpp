/*
 * Shows one band's link switch next to the side handle's button and moves it along with that
 * button. Parameter callbacks store two flags, which updateBound reads later on the message thread
 * to decide whether the switch shows and where; resized supplies the size and row it uses. The
 * panel also hears the mouse on the handle's button, which it does not own and which must outlive
 * it.
 */
#include "panel/LinkButtonPanel.h"

#include "parameters/ParameterIndex.h"
#include "panel/Attach.h"
#include "panel/BandParameterListener.h"
#include "panel/DeferredParameterWrite.h"
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"

namespace kwpanel
{
namespace
{
constexpr float kSizePerFontSize = 2.5f;
// The side handle's row lies two font sizes above the bottom edge (see FilterButtonPanel::updateBounds).
constexpr float kRowPerFontSize = 2.0f;
// Gap between the side handle's button and the switch.
constexpr float kGap = 2.0f;
} // namespace

LinkButtonPanel::LinkButtonPanel (size_t band, juce::AudioProcessorValueTreeState& parameters,
                                  juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& base,
                                  kwgui::Dragger& side)
    : bandIdx (band), parametersRef (parameters), parametersNARef (parametersNA), uiBase (base), sideDragger (side),
      linkButton (base, kwgui::SvgToggleButton::kFreeBandMode, kwgui::multilingual::Labels{67})
{
    attach ({&linkButton}, {bandParameterID (kwp::singleDynLink::ID, band)}, parametersRef, linkAttachments);
    addAndMakeVisible (linkButton);
    sideDragger.getButton().addMouseListener (this, true);

    // Adding a parameter passes its current value to parameterChanged at once, so both flags are
    // right before the first updateBound.
    listened.add (parametersRef, bandParameterID (kwp::dynamicON::ID, band));
    listened.add (parametersNARef, kwstate::selectedBandIdx::ID);

    setInterceptsMouseClicks (false, true);
}

LinkButtonPanel::~LinkButtonPanel()
{
    sideDragger.getButton().removeMouseListener (this);
    linkAttachments.clear();
}

void LinkButtonPanel::parameterChanged (const juce::String& id, float value)
{
    if (id.startsWith (kwp::dynamicON::ID))
        isDynamicOn.store (value > 0.5f);
    else if (id.startsWith (kwstate::selectedBandIdx::ID))
        isSelected.store (kwp::parameterIndex (value, kwp::kNumBands) == bandIdx);
}

void LinkButtonPanel::updateBound()
{
    const bool show = isSelected.load() && isDynamicOn.load();
    setVisible (show);
    if (!show)
        return;

    // Beside the side handle, on its row: to its right, or to its left when that would leave the panel.
    const auto handle =
        sideDragger.getButton().getBounds().toFloat().transformedBy (sideDragger.getButton().getTransform());
    // With font size 10 the switch is 25 wide. In a panel 860 wide, a handle from 830 to 850 would
    // put it at 852, ending at 877, so it moves to 830 - 2 - 25 = 803.
    auto x = handle.getRight() + kGap;
    if (x + buttonSize > static_cast<float> (getWidth()))
        x = handle.getX() - kGap - buttonSize;
    const auto bounds =
        juce::Rectangle<float> (x, buttonCentreY - 0.5f * buttonSize, buttonSize, buttonSize).toNearestInt();
    if (linkButton.getBounds() != bounds)
        linkButton.setBounds (bounds);
}

void LinkButtonPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (!(e.mods.isCommandDown() && e.mods.isRightButtonDown()))
        return;
    auto* sideSolo = parametersRef.getParameter (bandParameterID (kwp::sideSolo::ID, bandIdx));
    if (sideSolo == nullptr)
        return;
    // Compares the normalised value with one half and writes the opposite end of the range, so
    // each such double-click flips the solo.
    DeferredParameterWrite::writeNow (sideSolo, sideSolo->getValue() < 0.5f ? 1.0f : 0.0f);
}

void LinkButtonPanel::resized()
{
    buttonSize = kSizePerFontSize * uiBase.fontSize;
    buttonCentreY = static_cast<float> (getHeight()) - kRowPerFontSize * uiBase.fontSize;
}
} // namespace kwpanel
