#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

#include "PluginProcessor.h"
#include "gui/ButtonCusAttachment.h"
#include "gui/ComboBoxAttachment.h"
#include "gui/CompactCombobox.h"
#include "state/DeferredUpdate.h"
#include "gui/ImageToggleButton.h"
#include "gui/SliderAttachment.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"
#include "panel/PitchLabel.h"
#include "panel/ResetComponent.h"

namespace kwpanel
{
/**
    The content of one band's pop-up (296 x 106): the band's power and solo switches with the note name of its
    frequency between them, its frequency, Q and gain as value texts that drag and take typed entry like knobs,
    and its filter type, slope and stereo mode boxes. Bound to its band for its whole life. Dims the shape
    controls while the band is bypassed and locks the type box and gain while it is a pass filter.

    Threads: the parameter callback stores and requests an update only (it may run on the audio thread); all
    component work happens on the message thread.
*/
class ButtonPopUpBackground final : public juce::Component,
                                    private juce::AudioProcessorValueTreeState::Listener,
                                    public juce::SettableTooltipClient
{
public:
    ButtonPopUpBackground (PluginProcessor& processor, size_t bandIdx, juce::AudioProcessorValueTreeState& parameters,
                           juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& uiBase);
    ~ButtonPopUpBackground() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    // Message thread: the controls, for the pop-up's owner and tests.
    kwgui::ImageToggleButton& getBypassButton() { return bypassButton; }
    kwgui::ImageToggleButton& getSoloButton() { return soloButton; }
    kwgui::CompactCombobox& getTypeBox() { return typeBox; }
    kwgui::CompactCombobox& getSlopeBox() { return slopeBox; }
    kwgui::CompactCombobox& getStereoBox() { return stereoBox; }
    kwgui::TwoValueRotarySlider& getFreqKnob() { return freqKnob; }
    kwgui::TwoValueRotarySlider& getGainKnob() { return gainKnob; }
    kwgui::TwoValueRotarySlider& getQKnob() { return qKnob; }
    PitchLabel& getPitchLabel() { return pitchLabel; }
    ResetComponent& getRemoveButton() { return removeButton; }

    /** Applies the band's bypass and type to the controls now instead of at the next update. Message thread. */
    void updateNow() { update.handleUpdateNowIfNeeded(); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleUpdate();
    /** The knob whose value text lies under a point (FREQ, GAIN, Q in that order), or none. */
    kwgui::TwoValueRotarySlider* knobAt (juce::Point<int> p);

    // Message thread.
    juce::Image backgroundImage;
    const size_t bandIdx;
    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;
    kwgui::ImageToggleButton bypassButton, soloButton;
    juce::OwnedArray<kwgui::ButtonCusAttachment<false>> buttonAttachments;
    kwgui::CompactCombobox typeBox, slopeBox, stereoBox;
    juce::OwnedArray<kwgui::ComboBoxAttachment> boxAttachments;
    ResetComponent removeButton; // built for the lasso-aware reset, never placed
    kwgui::TwoValueRotarySlider freqKnob, gainKnob, qKnob;
    PitchLabel pitchLabel;
    juce::OwnedArray<kwgui::SliderAttachment> sliderAttachments;
    juce::Label &freqLabel, &gainLabel, &qLabel;
    juce::Slider* dragTarget{nullptr};
    juce::Label* lastLabel{nullptr};
    const juce::String fTypeID, bypassID;

    // Any thread: whether the band has a gain (not a pass filter).
    std::atomic<bool> isGainEditable{true};

    kwstate::DeferredUpdate update{[this] { handleUpdate(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonPopUpBackground)
};
} // namespace kwpanel
