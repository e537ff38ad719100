#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

#include "PluginProcessor.h"
#include "gui/Dragger.h"
#include "gui/DraggerParameterAttach.h"
#include "gui/GainDraggerParameterAttach.h"
#include "gui/UIBase.h"
#include "panel/ButtonPopUp.h"
#include "panel/ListenedParameters.h"

namespace kwpanel
{
/**
    One band's handles over the whole curve area: the main handle (frequency and gain, or only frequency for a
    pass filter), the target handle of a dynamic band (frequency and target gain) and the side handle (side-chain
    frequency), plus the band's pop-up. The parameter callbacks only store what they heard and raise marks; the
    display's per-frame handle refresh (HandleRefresh) rebuilds bindings, shows, hides and restyles on the message
    thread. A press on a handle selects the band; a double-click on the main handle flips the band's bypass.

    Threads: parameterChanged on whichever thread changed the parameter (atomics only); everything else on the
    message thread.
*/
class FilterButtonPanel final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** x mapping of the three handles: 10 Hz to 20 kHz, logarithmic, no interval. */
    static const juce::NormalisableRange<float> kFreqRange;

    FilterButtonPanel (size_t bandIdx, PluginProcessor& processor, kwgui::UIBase& uiBase);
    ~FilterButtonPanel() override;

    /** Marks the main handle selected (with click notification when it changes) and turns the target and side
        handles off silently. */
    void setSelected (bool shouldBeSelected);

    /** Lays out the three handle areas for the band's type. Called on resize and by the handle refresh. */
    void updateBounds();

    /** Labels the main handle with the band's stereo mode ("L", "R", "M", "S"; none for stereo) and narrows the
        part of it that takes the mouse to the labelled side (inset by 10 for stereo). Message thread. */
    void applyStereoStyle();

    /** Where the side handle belongs: on its row at the band's side-chain frequency. Message thread. */
    juce::Point<float> getSideHandlePosition() const;

    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void resized() override;

    // Message thread: the parameter trees, as the handle refresh needs them.
    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;

    // Message thread: the handles, the pop-up and the bindings (rebuilt by the handle refresh).
    kwgui::Dragger mainDragger, targetDragger, sideDragger;
    ButtonPopUp buttonPopUp;
    std::unique_ptr<kwgui::GainDraggerParameterAttach> mainAttach;
    std::unique_ptr<kwgui::DraggerParameterAttach> targetAttach, sideAttach;

    // Any thread: what the band's parameters said last, and the display's gain limit (dB).
    std::atomic<float> maximumDB{12.0f};
    std::atomic<int> fType{0}, lrType{0};
    const size_t bandIdx;
    std::atomic<bool> isDynamicOn{false}, isSelected{false}, isActive{false};

    // Any thread: marks raised by the callbacks and taken (exchanged) by the handle refresh.
    std::atomic<bool> toUpdateVisibility{false}, toUpdateAttachment{false}, toUpdateBounds{false},
        toUpdateDynamicAttachment{false}, toUpdateLRType{false};

    // Message thread writes, any reads: the pop-up is anchored at the target handle.
    std::atomic<bool> isTargetHovered{false};

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void selectByClick();
    void unlinkSideFilter();
    void applyHandleColours();

    // Message thread.
    kwgui::UIBase& uiBase;
    std::atomic<float>* selectedBandIdxValue;
    std::atomic<float>* sideFreqValue;
    ListenedParameters listened{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterButtonPanel)
};
} // namespace kwpanel
