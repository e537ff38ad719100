#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "PluginProcessor.h"
#include "gui/CompactLinearSlider.h"
#include "gui/ImageToggleButton.h"
#include "gui/ParameterAttachment.h"
#include "gui/SliderAttachment.h"
#include "gui/SvgToggleButton.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"

namespace kwpanel
{
/** The older, larger dynamics panel: every dynamics setting of a band (side-chain filter, threshold, knee,
    ratio and its parts, manual and automatic attack and release with their smoothing and mix) on linear sliders
    and knobs over its background picture. The main panel builds it and re-binds it on band changes but gives it
    no place, so it is neither drawn nor reachable. Message thread. */
class OldRightControlPanel final : public juce::Component
{
public:
    OldRightControlPanel (PluginProcessor& processor, kwgui::UIBase& base);
    ~OldRightControlPanel() override;

    /** Binds every control to `band` (0 to 7). */
    void attachGroup (size_t band);

    /** Gives the knobs the interface's style and drag distance, and the main time sliders their 500-pixel drag. */
    void updateMouseDragSensitivity();

    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    size_t getBand() const { return bandIdx; }
    kwgui::TwoValueRotarySlider& getSideFreqKnob() { return sideFreqKnob; }
    kwgui::TwoValueRotarySlider& getSideQKnob() { return sideQKnob; }
    kwgui::TwoValueRotarySlider& getThresholdKnob() { return thresholdKnob; }
    kwgui::CompactLinearSlider& getAttackSlider() { return attackSlider; }
    kwgui::CompactLinearSlider& getAutoAttackSlider() { return autoAttackSlider; }
    kwgui::CompactLinearSlider& getAutoReleaseSlider() { return autoReleaseSlider; }

private:
    /** Wires an automatic-time slider to its handler's own copy of the time parameter. */
    void setUpAutoSlider (kwgui::CompactLinearSlider& slider, bool attack);
    /** The engine's automatic attack (or release) of the bound band. */
    kwp::OrvaneParaHandler& timeHandler (bool attack) const;
    /** The handler's copy of the band's attack (or release) time, or null before the engine made it. */
    juce::AudioParameterFloat* autoTimeParameter (bool attack) const { return timeHandler (attack).getMainParameter(); }
    void writeAutoTime (kwgui::CompactLinearSlider& slider, bool attack);

    // Message thread.
    PluginProcessor& processorRef;
    kwgui::UIBase& uiBase;
    kwgui::ImageToggleButton sideSoloButton;
    kwgui::TwoValueRotarySlider sideFreqKnob, sideQKnob, thresholdKnob;
    kwgui::CompactLinearSlider kneeSlider, attackSlider, targetAttackSlider, releaseSlider, targetReleaseSlider,
        ratioSlider, deltaSlider, fluxSlider, attackPeakSlider, attackRmsSlider, releasePeakSlider, releaseRmsSlider,
        attackMixSlider, releaseMixSlider, autoAttackSlider, autoReleaseSlider;
    kwgui::SvgToggleButton settingsButton;
    juce::OwnedArray<kwgui::SliderAttachment> sliderAttachments;
    std::unique_ptr<kwgui::ParameterAttachment> linkAttachment;
    juce::Image background;
    size_t bandIdx{0};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OldRightControlPanel)
};
} // namespace kwpanel
