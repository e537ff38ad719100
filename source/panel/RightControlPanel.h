#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

#include "PluginProcessor.h"
#include "gui/ButtonCusAttachment.h"
#include "gui/ComboBoxAttachment.h"
#include "gui/CompactCombobox.h"
#include "state/DeferredUpdate.h"
#include "gui/ImageToggleButton.h"
#include "gui/SliderAttachment.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"
#include "panel/BandParameterListener.h"
#include "parameters/HostParameters.h"

namespace kwpanel
{
/** The selected band's dynamics controls: direction, automatic attack and release switches, and the threshold,
    ratio, attack and release knobs. Bound to one band at a time by `attachGroup`; while automatic attack (or
    release) is on, the attack (or release) dial is dimmed and takes no input. Message thread; its parameter
    callbacks may run on any thread. */
class RightControlPanel final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    RightControlPanel (PluginProcessor& processor, kwgui::UIBase& base);
    ~RightControlPanel() override;

    /** Binds every control to `band` (0 to 7). Message thread. */
    void attachGroup (size_t band);

    /** Re-reads the automatic modes on the next update, e.g. after a preset load. Any thread. */
    void requestTimesUpdate();

    /** Shows the knobs' names (not their values). */
    void showKnobNames();

    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void resized() override;

    // Message thread: the controls, for the strip's owner and tests.
    kwgui::ImageToggleButton& getDirectionButton() { return directionButton; }
    kwgui::ImageToggleButton& getAutoAttackButton() { return autoAttackButton; }
    kwgui::ImageToggleButton& getAutoReleaseButton() { return autoReleaseButton; }
    kwgui::TwoValueRotarySlider& getThresholdKnob() { return thresholdKnob; }
    kwgui::TwoValueRotarySlider& getRatioKnob() { return ratioKnob; }
    kwgui::TwoValueRotarySlider& getAttackKnob() { return attackKnob; }
    kwgui::TwoValueRotarySlider& getReleaseKnob() { return releaseKnob; }
    size_t getBand() const { return bandListener.getBand(); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleUpdate();
    /** Dims and disables a time knob while its automatic mode is on; refreshes its value text when live. */
    void updateTimeKnob (kwgui::TwoValueRotarySlider& knob, const char* autoStem);

    // Message thread.
    kwgui::UIBase& uiBase;
    juce::AudioProcessorValueTreeState& parametersRef;

    kwgui::ImageToggleButton directionButton, autoAttackButton, autoReleaseButton;
    juce::OwnedArray<kwgui::ButtonAttachment> buttonAttachments;
    // Never placed: they hold the choices the buttons show, as seen by menus elsewhere.
    kwgui::CompactCombobox directionBox, autoAttackBox, autoReleaseBox;
    juce::OwnedArray<kwgui::ComboBoxAttachment> boxAttachments;
    kwgui::TwoValueRotarySlider ratioKnob, thresholdKnob, attackKnob, releaseKnob;
    juce::OwnedArray<kwgui::SliderAttachment> sliderAttachments;

    // Any thread.
    std::atomic<bool> toUpdateAttack{true}, toUpdateRelease{true};

    // Message thread: the bound band's bypass and automatic modes are heard from the first attachGroup on.
    BandParameterListener bandListener{
        parametersRef, *this, {kwp::bypass::ID, kwp::autoAttack::ID, kwp::autoRelease::ID}};
    bool isBound{false};
    kwstate::DeferredUpdate update{[this] { handleUpdate(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightControlPanel)
};
} // namespace kwpanel
