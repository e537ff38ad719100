#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <vector>

#include "engine/Controller.h"
#include "gui/UIBase.h"
#include "panel/ListenedParameters.h"
#include "panel/ResponseCurve.h"

namespace kwpanel
{
/**
    The summed response of each stereo mode that has a band switched on ("Stereo", "Left", "Right", "Mid", "Side",
    in "lr_type" order), one curve per mode in that mode's colour of the second colour map. The display worker
    builds the sums in run from the display's band filters, with each band's live gain and Q taken from the
    engine; paint only draws what run handed over.

    Threads: parameterChanged on whichever thread changed the parameter (atomics only); run on the display worker;
    paint, resized and lookAndFeelChanged on the message thread, which never waits for the worker.
*/
class SumPanel final : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    using Filter = ResponseCurve::Filter;
    static constexpr size_t kNumModes = 5;

    /** mainFilters are the display's band filters that the band curves draw (the worker's to update); they and
        the controller must outlive the layer. Reads every band's bypass and stereo mode, then listens to them.
        Message thread. */
    SumPanel (juce::AudioProcessorValueTreeState& parameters, kwgui::UIBase& uiBase,
              kwp::Controller<double>& controller, std::array<Filter, 8>& mainFilters);
    ~SumPanel() override;

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The worker's sum step: for each stereo mode with a band switched on, brings each of its bands' filter to
        the engine's live gain and Q, refreshes its response when that changed, adds the responses up and builds
        the thinned curve; then hands every mode's curve over to paint (empty for a mode without bands), as its
        stroke outline for the software renderer (pixelScale: physical pixels per unit). Display worker thread. */
    void run (float pixelScale);

    /** A copy of what paint draws for mode m: the curve (hardware renderer) or its outline (software). Message
        thread; waits for the worker. */
    juce::Path getShownCurve (size_t mode) const;

    // Any thread: the display's gain limit in dB (6, 12 or 30), written by the curve panel on "maximum_db".
    std::atomic<float> maximumDB{0.0f};

    // Any thread: each band's "bypass" and "lr_type" as last heard; the worker sums by them.
    std::array<std::atomic<bool>, 8> isBypassed{};
    std::array<std::atomic<int>, 8> lrTypes{};

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateLook();

    // Display worker: built and used by run only.
    std::array<juce::Path, kNumModes> curvePaths, strokedCurvePaths;
    std::vector<double> sumDBs;
    // Handed over under pathLocks[m]; paint only tries them.
    std::array<juce::Path, kNumModes> recentCurvePaths;
    mutable std::array<juce::SpinLock, kNumModes> pathLocks;

    kwgui::UIBase& uiBase;
    kwp::Controller<double>& controllerRef;
    std::array<Filter, 8>& mainFiltersRef;

    // Any thread: the dB area and the stroke width, written by resized and lookAndFeelChanged.
    AtomicArea curveBound;
    std::atomic<float> curveThickness{0.0f};

    // Message thread.
    std::array<juce::Colour, kNumModes> curveColours;
    ListenedParameters listened{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SumPanel)
};
} // namespace kwpanel
