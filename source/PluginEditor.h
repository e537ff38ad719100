#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

#include "PluginProcessor.h"
#include "gui/DefaultTypefaceScope.h"
#include "state/DeferredUpdate.h"
#include "gui/UIBase.h"
#include "panel/MainPanel.h"

/** The plugin window: owns the interface state and the main panel, lays the panel out at its design size of
    1000 x 700 and scales it with the window width, keeps the window size in the interface settings tree,
    restyles every widget when a saved interface setting changes and, while it is showing, drives the response
    display once per display frame. The processor runs the same whether or not an editor exists. Message
    thread, except where a member says otherwise. */
class PluginEditor final : public juce::AudioProcessorEditor,
                           private juce::Timer,
                           private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Returns the user's preferred language as a tag such as "ja-JP" (empty when unknown). */
    using LanguageSource = std::function<juce::String()>;

    static constexpr int kDesignWidth = 1000;
    static constexpr int kDesignHeight = 700;
    /** Width over height of the window, 1000 / 700 in single precision, widened. */
    static constexpr double kAspectRatio = static_cast<double> (1000.0f / 700.0f);
    static constexpr int kMinimumWidth = 500;
    static constexpr int kMinimumHeight = 350;
    /** Period of the check that picks up visibility changes no callback reports. */
    static constexpr int kVisibilityCheckMs = 500;

    /** Opens on `p` with the tooltip language taken from the environment when the setting is
        "System". */
    explicit PluginEditor (PluginProcessor& p);
    /** The same with the source of the user's preferred language given. */
    PluginEditor (PluginProcessor& p, const LanguageSource& preferredLanguage);
    ~PluginEditor() override;

    void paint (juce::Graphics&) override {}
    void resized() override;
    void visibilityChanged() override { updateIsShowing(); }
    void minimisationStateChanged (bool) override { updateIsShowing(); }
    void parentHierarchyChanged() override { updateIsShowing(); }

    /** One display frame at `timeSeconds` (a steady clock): drives the response display and, after a preset
        load, brings the display's band copies back in line with the engine. The frame callback calls it while
        the editor is showing. */
    void onDisplayFrame (double timeSeconds);

    /** Whether the display-refresh callback exists, i.e. the editor is showing. */
    bool isFrameCallbackAttached() const noexcept { return vblank != nullptr; }

    /** The interface-settings keys whose change restyles the editor: every key of the tree but the
        window size. */
    const juce::StringArray& getRestyleIDs() const noexcept { return restyleIDs; }

    kwgui::UIBase& getUIBase() noexcept { return uiBase; }
    kwpanel::MainPanel& getMainPanel() noexcept { return mainPanel; }

private:
    void timerCallback() override { updateIsShowing(); }
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Creates the frame callback when the editor starts showing and drops it when it stops. */
    void updateIsShowing();

    PluginProcessor& processorRef;
    // Before the panels, so their fonts find it, and gone after them.
    kwgui::DefaultTypefaceScope typefaceScope;
    kwgui::UIBase uiBase;
    kwpanel::MainPanel mainPanel;
    juce::ComponentBoundsConstrainer constrainer;
    std::unique_ptr<juce::VBlankAttachment> vblank;
    juce::Value windowW, windowH;
    const juce::StringArray restyleIDs;
    // Any thread may flag it; a burst of setting changes restyles once.
    kwstate::DeferredUpdate restyle{[this] { sendLookAndFeelChange(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEditor)
};
