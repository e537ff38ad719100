#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#include "gui/ButtonCusAttachment.h"
#include "gui/Dragger.h"
#include "gui/SvgToggleButton.h"
#include "gui/UIBase.h"
#include "panel/ListenedParameters.h"

namespace kwpanel
{
/**
    One band's side-chain link switch: on, the band's side-chain filter follows the band ("BAND" mode); off, it
    is set freely with the side handle ("FREE" mode). Shown only while the band is selected and dynamic, right
    beside the band's side handle (left of it near the right edge), on the handle's row, following it. Also turns
    a Command + secondary-button double-click on the side handle into a switch of the band's side-chain solo.

    Threads: parameterChanged on any thread (atomics only); everything else on the message thread.
*/
class LinkButtonPanel final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    LinkButtonPanel (size_t bandIdx, juce::AudioProcessorValueTreeState& parameters,
                     juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& uiBase,
                     kwgui::Dragger& sideDragger);
    ~LinkButtonPanel() override;

    /** Shows the switch while the band is selected and dynamic, beside the side handle as it is shown now.
        Called by the handle refresh every frame for the selected band and once for a band just deselected. */
    void updateBound();

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;

    kwgui::SvgToggleButton& getLinkButton() { return linkButton; }

    const size_t bandIdx;
    // Any thread: what the band's parameters said last.
    std::atomic<bool> isDynamicOn{false}, isSelected{false};

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Message thread.
    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;
    kwgui::Dragger& sideDragger;
    kwgui::SvgToggleButton linkButton;
    float buttonSize{0.0f}, buttonCentreY{0.0f};
    juce::OwnedArray<kwgui::ButtonCusAttachment<false>> linkAttachments;
    ListenedParameters listened{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkButtonPanel)
};
} // namespace kwpanel
