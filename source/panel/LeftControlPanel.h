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
#include "gui/LeftRightCombobox.h"
#include "gui/SliderAttachment.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"
#include "panel/BandParameterListener.h"
#include "panel/PitchLabel.h"
#include "panel/ResetComponent.h"
#include "parameters/HostParameters.h"

namespace kwpanel
{
/** The selected band's static controls: power and solo, filter type, slope and stereo mode, frequency (with its
    note name and entry by number or note), gain and Q. Bound to one band at a time by `attachGroup`. Dims
    and disables the shape controls while the band is bypassed, and the type box and gain knob while the band
    is a pass filter. Draws nothing of its own. Message thread; its parameter callbacks may run on any thread. */
class LeftControlPanel final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    LeftControlPanel (PluginProcessor& processor, kwgui::UIBase& base);
    ~LeftControlPanel() override;

    /** Binds every control to `band` (0 to 7). Message thread. */
    void attachGroup (size_t band);

    /** The band's value of a typed frequency: a note name ("A4"), else a number, times 1000 with "k" or "K". */
    static double frequencyOfText (const juce::String& text);

    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;

    // Message thread: the controls, for the strip's owner and tests.
    kwgui::ImageToggleButton* getBypassButton() { return bypassButton.get(); }
    kwgui::ImageToggleButton* getSoloButton() { return soloButton.get(); }
    kwgui::CompactCombobox& getFTypeBox() { return fTypeBox; }
    kwgui::CompactCombobox& getSlopeBox() { return slopeBox; }
    kwgui::CompactCombobox& getLRTypeBox() { return lrTypeBox; }
    kwgui::TwoValueRotarySlider& getFreqKnob() { return freqKnob; }
    kwgui::TwoValueRotarySlider& getGainKnob() { return gainKnob; }
    kwgui::TwoValueRotarySlider& getQKnob() { return qKnob; }
    PitchLabel& getPitchLabel() { return pitchLabel; }
    ResetComponent& getResetComponent() { return resetComponent; }
    size_t getBand() const { return bandListener.getBand(); }

    /** Shows the knobs' names (not their values), as after a band change or a preset load. */
    void showKnobNames();

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleUpdate();

    // Message thread.
    kwgui::UIBase& uiBase;
    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;

    std::unique_ptr<kwgui::ImageToggleButton> bypassButton, soloButton;
    juce::OwnedArray<kwgui::ButtonCusAttachment<false>> buttonAttachments;
    kwgui::CompactCombobox fTypeBox, slopeBox, lrTypeBox;
    kwgui::LeftRightCombobox bandSelector;
    juce::OwnedArray<kwgui::ComboBoxAttachment> boxAttachments;
    kwgui::TwoValueRotarySlider freqKnob, gainKnob, qKnob;
    juce::OwnedArray<kwgui::SliderAttachment> sliderAttachments;
    PitchLabel pitchLabel;
    ResetComponent resetComponent;

    // Any thread: stored by the parameter callbacks.
    std::atomic<int> fType{0};
    std::atomic<bool> hasGain{true};

    // Message thread: the bound band's type, bypass and frequency are heard from the first attachGroup on.
    BandParameterListener bandListener{parametersRef, *this, {kwp::fType::ID, kwp::bypass::ID, kwp::freq::ID}};
    kwstate::DeferredUpdate update{[this] { handleUpdate(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftControlPanel)
};
} // namespace kwpanel
