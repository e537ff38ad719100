#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

#include "gui/UIBase.h"
#include "panel/BandFlags.h"
#include "panel/ListenedParameters.h"
#include "panel/ResponseCurve.h"

namespace kwpanel
{
/**
    One band's response curve over the whole curve area, plus a thin line at the band's threshold while the band
    is selected. The band's settings reach three display filters (base: the static settings, target: the dynamic
    target, main: what is drawn); the display worker calls run once per cycle to redesign the main filter when it
    changed, build the thinned curve, hand it to paint and publish where the band's handles belong.

    Threads: parameter callbacks on whichever thread changed the parameter (they store atomics only); run on the
    display worker; paint, resized and lookAndFeelChanged on the message thread, which never waits for the worker.
*/
class SinglePanel final : public juce::Component, public BandFlags, private juce::AudioProcessorValueTreeState::Listener
{
public:
    using Filter = ResponseCurve::Filter;

    /** Band stems whose changes reach the filters. */
    static constexpr std::array<const char*, 8> kParaIDs{"f_type", "slope",       "freq",     "gain",
                                                         "Q",      "target_gain", "target_Q", "threshold"};

    /** Reads the band's current settings into the three filters, then listens to them. Message thread. */
    SinglePanel (size_t bandIdx, juce::AudioProcessorValueTreeState& parameters,
                 juce::AudioProcessorValueTreeState& parametersNA, kwgui::UIBase& uiBase, Filter& baseFilter,
                 Filter& targetFilter, Filter& mainFilter);
    ~SinglePanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    /** Applies the global gain scale (the "scale" parameter as a factor) to the base and target gains. Any thread. */
    void setScale (double scale);

    /** One worker cycle: refreshes the main filter's response when flagged, rebuilds and hands over the curve and
        the threshold line, and publishes the handle positions. pixelScale: physical pixels per unit. Display
        worker thread. */
    void run (float pixelScale);

    /** Where the band's main and target handles belong, in panel coordinates, as of the last run. Any thread. */
    juce::Point<float> getButtonPos() const noexcept { return {buttonPosX.load(), buttonPosY.load()}; }
    juce::Point<float> getTargetButtonPos() const noexcept
    {
        return {targetButtonPosX.load(), targetButtonPosY.load()};
    }

    /** A copy of what paint draws: the stroke outline (software renderer) or the curve (hardware). Message thread;
        waits for the worker. */
    juce::Path getShownCurve() const;

    /** The stroke width of the curve now: twice as wide for the selected band. Any thread. */
    float getCurveThickness() const noexcept;

    const size_t bandIdx;

    // Any thread: the band's bypass as last heard (its other flags are BandFlags'), read by the curve panel's frame
    // driver and the worker.
    std::atomic<bool> isBypassed{false};
    // Any thread: the display's gain limit in dB (6, 12 or 30), written by the curve panel.
    std::atomic<float> maximumDB{0.0f};
    // Any thread: paint does nothing while set; cleared by the first response refresh, set by the frame driver.
    std::atomic<bool> skipPaint{true};

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void updateLook();

    // Display worker: built and used by run only.
    juce::Path curvePath, strokedCurvePath, thresholdPath;
    // Handed over under pathLock; paint only tries it.
    juce::Path recentCurvePath, recentThresholdPath;
    mutable juce::SpinLock pathLock;

    juce::AudioProcessorValueTreeState& parametersRef;
    juce::AudioProcessorValueTreeState& parametersNARef;
    kwgui::UIBase& uiBase;
    Filter &baseFilter, &targetFilter, &mainFilter;

    // Any thread: the dB area and the unselected stroke width's base (thickness setting x font size).
    AtomicArea curveBound;
    std::atomic<float> thicknessBase{0.0f};
    // Worker writes, any thread reads.
    std::atomic<float> buttonPosX{0.0f}, buttonPosY{0.0f}, targetButtonPosX{0.0f}, targetButtonPosY{0.0f};
    // Any thread: the plain gains as last heard and the factor applied to them.
    std::atomic<double> gainValue{0.0}, targetGainValue{0.0}, gainScale{1.0};
    juce::RangedAudioParameter* thresholdParameter = nullptr;

    // Message thread.
    juce::Colour curveColour;
    ListenedParameters listened{*this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SinglePanel)
};
} // namespace kwpanel
