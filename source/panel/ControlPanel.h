#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>

#include "PluginProcessor.h"
#include "state/DeferredUpdate.h"
#include "gui/UIBase.h"
#include "panel/LeftControlPanel.h"
#include "panel/RightControlPanel.h"
#include "parameters/HostParameters.h"

namespace kwpanel
{
/** The strip under the display that edits the band named by NA "selected_band_idx": static controls on the
    left, always shown; dynamics controls on the right, shown (faded in) only while the band's "dynamic_on" is
    set. Every change of the selected band re-binds both halves and calls `func1` with the band. Draws nothing
    of its own. Message thread; its parameter callbacks may run on any thread. */
class ControlPanel final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Binds to the selected band at the first message after construction. */
    ControlPanel (PluginProcessor& processor, kwgui::UIBase& base);
    ~ControlPanel() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** Called with the band after every re-binding; the owner may replace it. Message thread. */
    std::function<void (size_t)> func1 = [] (size_t) {};

    LeftControlPanel& getLeftPanel() { return leftControlPanel; }
    RightControlPanel& getRightPanel() { return rightControlPanel; }

    /** Duration of the dynamics controls' fade-in. */
    static constexpr int kFadeInMs = 100;

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleUpdate();
    void showRightPanel (bool show);

    // Message thread.
    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;

    // Any thread: stored by the parameter callbacks.
    std::atomic<size_t> selectedBandIdx{0};
    std::array<std::atomic<bool>, kwp::kNumBands> isDynamicOn{};

    // Message thread.
    LeftControlPanel leftControlPanel;
    RightControlPanel rightControlPanel;
    kwstate::DeferredUpdate update{[this] { handleUpdate(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControlPanel)
};
} // namespace kwpanel
