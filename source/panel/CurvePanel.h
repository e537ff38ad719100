#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "PluginProcessor.h"
#include "gui/UIBase.h"
#include "panel/BackgroundPanel.h"
#include "panel/ButtonPanel.h"
#include "panel/ConflictPanel.h"
#include "panel/FFTPanel.h"
#include "panel/HandleRefresh.h"
#include "panel/ListenedParameters.h"
#include "panel/ResponseCurve.h"
#include "panel/SidePanel.h"
#include "panel/SinglePanel.h"
#include "panel/SoloPanel.h"
#include "panel/SumPanel.h"

namespace kwpanel
{
/**
    The response display: grid, spectra, collision gradient, the eight band curves, side-chain bars, summed
    curves, solo dimming and the band-handle layer, stacked in that order (the side bars of bands 1 to 6 end up
    above the handles; every layer but the handle layer ignores the mouse).

    Two drivers move it. The editor's display-frame callback calls repaintCallBack once per screen frame; it acts at
    most once per period of the chosen refresh rate: applies pending handle, band and visibility changes and asks
    for one repaint. That paint wakes the worker thread "curve panel", which recomputes the spectra, the active
    bands' curves and the sums and hands each finished path to its layer; the next paint shows them. So the worker
    runs at most once per painted frame, and not at all while the display is not painted (editor closed or
    hidden).

    Threads: parameterChanged on whichever thread changed the parameter (atomics only); the worker on its own
    thread; everything else on the message thread, which never waits for the worker while the panel lives.
*/
class CurvePanel final : public juce::Component,
                         private juce::AudioProcessorValueTreeState::Listener,
                         private juce::ActionListener,
                         private juce::Thread
{
public:
    using Filters = std::array<ResponseCurve::Filter, 8>;

    /** Builds and stacks every layer, then starts the worker, which sleeps until the first painted frame.
        Message thread. */
    CurvePanel (PluginProcessor& processor, kwgui::UIBase& uiBase);
    /** Stops the worker before any layer goes: wakes it and waits, however long, for a cycle in progress to reach
        its next exit check (one before each band's curve). The worker is never killed, since it allocates and
        could die holding the allocator's lock. Message thread. */
    ~CurvePanel() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    /** The display-frame driver; t is the frame's time in seconds. Does nothing until more than one refresh period
        has passed since the last repaint request; then refreshes the handles, the collision gradient and the
        layers' visibility and, unless a requested repaint has not been painted yet, asks for a repaint. Message
        thread. */
    void repaintCallBack (double t);

    /** The display's live band filters (the curves draw them, the sums add them up); after a preset load the
        editor brings them to the engine's values and flags them, and the next worker cycle redraws them. */
    Filters& getMainFilters() noexcept { return mainFilters; }
    /** The band-handle layer (its band handles' target bindings are rebuilt after a preset load). */
    ButtonPanel& getButtonPanel() noexcept { return buttonPanel; }
    kwp::Controller<double>& getController() noexcept { return controllerRef; }

    // Message thread: the layers, for the editor and tests.
    BackgroundPanel& getBackgroundPanel() noexcept { return backgroundPanel; }
    SumPanel& getSumPanel() noexcept { return sumPanel; }
    SoloPanel& getSoloPanel() noexcept { return soloPanel; }
    ConflictPanel& getConflictPanel() noexcept { return conflictPanel; }
    FFTPanel& getFFTPanel() noexcept { return fftPanel; }
    SinglePanel& getSinglePanel (size_t band) noexcept { return *singlePanels[band]; }
    SidePanel& getSidePanel (size_t band) noexcept { return *sidePanels[band]; }
    juce::Component& getSinglePanelContainer() noexcept { return singlePanelContainer; }

    /** Whether a repaint was requested and not yet painted. Message thread. */
    bool isRepaintPending() const noexcept { return repaintPending; }
    /** The frame time (seconds) of the last repaint request. Message thread. */
    double getLastRepaintTime() const noexcept { return lastRepaintTime; }
    /** Worker cycles completed so far. Any thread. */
    std::uint64_t getCycleCount() const noexcept { return cycleCount.load(); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void actionListenerCallback (const juce::String& message) override;
    void run() override;
    /** One worker cycle: spectra, active band curves, sums; each hands its paths over. Returns early, without
        counting the cycle, once the thread is asked to exit. Worker thread. */
    void runCycle();

    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;
    kwp::Controller<double>& controllerRef;

    // Written by the band curves, the worker's sum step and the preset resync; fields are atomics.
    Filters baseFilters, targetFilters, mainFilters;

    BackgroundPanel backgroundPanel;
    FFTPanel fftPanel;
    ConflictPanel conflictPanel;
    SumPanel sumPanel;
    ButtonPanel buttonPanel;
    SoloPanel soloPanel;
    std::array<std::unique_ptr<SinglePanel>, 8> singlePanels;
    std::array<std::unique_ptr<SidePanel>, 8> sidePanels;
    // Parent of the band curves alone, so they can be reordered among themselves inside one layer.
    juce::Component singlePanelContainer;

    // Message thread: pop-up and link placement of the selected band, carried from frame to frame.
    HandleRefresh handleRefresh;

    // Any thread.
    std::atomic<size_t> selectedBandIdx{0};
    std::atomic<float> pixelScale{1.0f};
    std::atomic<std::uint64_t> cycleCount{0};

    // Message thread.
    double lastRepaintTime{0.0};
    bool repaintPending{false};
    // Declared last, so the parameters are left before the layers the callbacks touch go.
    ListenedParameters listened{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CurvePanel)
};
} // namespace kwpanel
