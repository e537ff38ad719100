#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

#include "PluginProcessor.h"
#include "gui/ButtonCusAttachment.h"
#include "gui/ClickButton.h"
#include "gui/ComboBoxAttachment.h"
#include "gui/CompactCombobox.h"
#include "gui/CompactLinearSlider.h"
#include "state/DeferredUpdate.h"
#include "gui/ImageToggleButton.h"
#include "gui/PresetBox.h"
#include "gui/SliderAttachment.h"
#include "gui/SvgToggleButton.h"
#include "gui/TooltipLookAndFeel.h"
#include "gui/TooltipWindow.h"
#include "gui/TwoValueRotarySlider.h"
#include "gui/UIBase.h"
#include "panel/BandButtonPanel.h"
#include "panel/ControlPanel.h"
#include "panel/CreditsPopup.h"
#include "panel/CurvePanel.h"
#include "panel/OldRightControlPanel.h"
#include "panel/ScalePanel.h"
#include "panel/UISettingPanel.h"

namespace kwpanel
{
/** The whole editor surface at its design size of 1000 x 700: owns and places every panel and global control,
    binds the global controls, paints the background and the logos, keeps the analyzers' display settings in
    line with the interface state, couples the collision display to the external side chain, switches tooltips
    and opens the credits window from its top-right corner. A few bound controls (look-ahead, RMS, gain scale,
    phase, filter structure) are built but never placed. While it exists the engine feeds the analyzers.
    Message thread, except `parameterChanged`. */
class MainPanel final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 700;
    /** Font size per unit of panel width. */
    static constexpr float kFontSizePerWidth = 0.014287762f;
    /** Side of the top-right square whose press toggles the credits window. */
    static constexpr int kCreditsCorner = 100;

    MainPanel (PluginProcessor& processor, kwgui::UIBase& base);
    ~MainPanel() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Pushes the analyzer display settings (extra tilt and speed, refresh rate) from the interface state
        into the engine's analyzers. */
    void updateFFTs();

    /** One display frame at `timeSeconds`: drives the response display and, once after each preset load,
        resyncs it. Called by the editor's frame callback. */
    void onDisplayFrame (double timeSeconds);
    /** Brings the display and the control strip back in line with the engine after a preset load. */
    void resyncAfterPresetLoad();
    /** Frames driven so far. */
    juce::int64 getDisplayFrameCount() const noexcept { return displayFrameCount; }
    /** Resyncs after preset loads so far. */
    juce::int64 getResyncCount() const noexcept { return resyncCount; }

    /** The open credits window, or null. */
    CreditsPopup* getCreditsWindow() const noexcept { return creditsWindow.getComponent(); }

    // Message thread: the global controls, public so the editor's tests can press and read them.
    kwgui::ImageToggleButton& getEffectButton() noexcept { return effectButton; }
    kwgui::SvgToggleButton& getSideChainButton() noexcept { return sideChainButton; }
    kwgui::ImageToggleButton& getCollisionButton() noexcept { return collisionButton; }
    kwgui::ImageToggleButton& getInfoButton() noexcept { return infoButton; }
    kwgui::TooltipWindow& getTooltipWindow() noexcept { return tooltipWindow; }
    ControlPanel& getControlPanel() noexcept { return controlPanel; }
    CurvePanel& getCurvePanel() noexcept { return curvePanel; }
    ScalePanel& getScalePanel() noexcept { return scalePanel; }
    OldRightControlPanel& getOldRightControlPanel() noexcept { return oldRightControlPanel; }
    kwgui::CompactLinearSlider& getLookaheadSlider() noexcept { return lookaheadSlider; }
    kwgui::CompactLinearSlider& getRmsSlider() noexcept { return rmsSlider; }
    kwgui::CompactLinearSlider& getScaleSlider() noexcept { return scaleSlider; }
    kwgui::ImageToggleButton& getPhaseButton() noexcept { return phaseButton; }
    kwgui::CompactCombobox& getStructureBox() noexcept { return structureBox; }
    BandButtonPanel& getBandButtonPanel() noexcept { return bandButtonPanel; }
    kwgui::PresetBox& getPresetBox() noexcept { return presetBox; }
    UISettingPanel& getSettingsPanel() noexcept { return uiSettingPanel; }
    juce::Button& getSettingsButton() noexcept { return settingsButton.getButton(); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** Applies what the listener and the side-chain switch flagged: analyzer settings, the collision coupling
        and the background of the selected band. Message thread. */
    void handleUpdate();

    /** Side-chain switch clicked (by the user or by its parameter): the side-chain spectrum follows it and
        the collision display is coupled to it at the next update. */
    void sideChainClicked();
    /** Collision switch changed (click or the coupling): the collision analyzer starts afresh in that state. */
    void collisionClicked();
    /** Info button clicked: its state becomes the tooltip switch, kept for later sessions too. */
    void tooltipButtonClicked();
    /** Sets the settings' tooltip switch ("tool_tip_on"), the one truth for the info button, the settings page
        and the tooltip window. */
    void writeTooltipSwitch (bool on);
    /** Shows the tooltip switch on the info button and in the tooltip window. */
    void showTooltipSwitch (bool on);
    /** Opens the settings overlay over the whole panel, or closes it. */
    void showSettings (bool show);
    /** Couples the collision switch to the side-chain switch: hidden and off without a side chain; shown with
        one, and switched on when the side chain has just been switched on. */
    void coupleCollisionToSideChain (bool sideChainJustChanged);
    /** Applies the stored renderer choice to the window and tells the display which branch to take. */
    void applyRenderer();
    /** Background picture and logos at the current physical pixel scale, drawn once per scale and picture. */
    const juce::Image& getBackgroundCache (bool noDynamic, float pixelScale);
    /** Draws the background (picture and logos of the selected band's kind) with this panel's origin at origin. */
    void paintBackground (juce::Graphics& g, juce::Point<int> origin);

    // Message thread: the processor's parts that the panel and its children use.
    PluginProcessor& processorRef;
    kwstate::PresetManager& presetManagerRef;
    juce::AudioProcessorValueTreeState& stateRef;
    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;

    // Message thread: the panels; the older dynamics panel is bound but never placed.
    ControlPanel controlPanel;
    CurvePanel curvePanel;
    ScalePanel scalePanel;
    UISettingPanel uiSettingPanel;
    OldRightControlPanel oldRightControlPanel;

    // Message thread: built but never placed, bound for automation.
    kwgui::CompactLinearSlider lookaheadSlider;
    kwgui::CompactLinearSlider rmsSlider;

    kwgui::TooltipLookAndFeel tooltipLAF;
    kwgui::TooltipWindow tooltipWindow;
    kwgui::ImageToggleButton infoButton;

    juce::Image backgroundImage, noDynamicBackgroundImage, logoImage, productImage;

    kwgui::SvgToggleButton sideChainButton;
    kwgui::ImageToggleButton effectButton;
    kwgui::ImageToggleButton phaseButton;
    kwgui::ImageToggleButton collisionButton;
    juce::OwnedArray<kwgui::ButtonAttachment> buttonAttachments;

    kwgui::CompactLinearSlider scaleSlider;
    kwgui::TwoValueRotarySlider outputGainKnob;
    kwgui::TwoValueRotarySlider mixKnob;
    juce::OwnedArray<kwgui::SliderAttachment> sliderAttachments;

    kwgui::CompactCombobox structureBox;
    juce::OwnedArray<kwgui::ComboBoxAttachment> boxAttachments;

    kwgui::PresetBox presetBox;
    BandButtonPanel bandButtonPanel;
    // Message thread: opens the settings overlay, which covers the whole panel until its close button.
    std::unique_ptr<juce::Drawable> settingsIcon;
    kwgui::ClickButton settingsButton;

    // Any thread: the selected band (written by the listener), and whether the side-chain switch changed
    // since the last update.
    std::atomic<size_t> selectedBandIdx{0};
    std::atomic<bool> isSideChainChanged{false};
    // The listener may run inside the audio callback, so it only flags this update.
    kwstate::DeferredUpdate update{[this] { handleUpdate(); }};

    juce::SharedResourcePointer<ApplicationSettings> appSettings;
    juce::Component::SafePointer<CreditsPopup> creditsWindow;

    // Message thread: composited backgrounds ([0] normal, [1] without the dynamics section) and their scale.
    std::array<juce::Image, 2> backgroundCaches;
    std::array<float, 2> backgroundCacheScales{0.0f, 0.0f};
    juce::int64 displayFrameCount = 0;
    juce::int64 resyncCount = 0;
    // Message thread: the settings' tooltip switch as last applied.
    bool lastTooltipOn = uiBase.isTooltipOn;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};
} // namespace kwpanel
