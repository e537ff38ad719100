#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

#include "dsp/analyzer/PrePostFFTAnalyzer.h"
#include "gui/UIBase.h"
#include "panel/ResponseCurve.h"

namespace kwpanel
{
/**
    The input ("pre"), output ("post") and side-chain spectra as filled areas over the whole curve area, with the
    output outlined. The display worker builds the areas from the analyzer's results in updateSpectra; paint only
    fills what was handed over. While the layer is visible the analyzer runs; hiding or destroying the layer
    switches analysis off.

    Threads: updateSpectra on the display worker; everything else on the message thread, which never waits for
    the worker.
*/
class FFTPanel final : public juce::Component
{
public:
    /** Fixed colour of the side-chain spectrum, whatever the interface's side colour. */
    static constexpr juce::uint32 kSideColour = 0x66E18040;

    FFTPanel (kwdsp::analyzer::PrePostFFTAnalyzer<double>& analyzer, kwgui::UIBase& uiBase);
    /** Switches analysis off; the analyzer stops its thread on the message thread. */
    ~FFTPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;

    /** One worker step: when the analyzer published new spectra, rebuilds their closed areas; wakes the analyzer
        for the next frame; outlines the output spectrum for the software renderer (pixelScale: physical pixels per
        unit) and hands everything to paint. Does nothing while every spectrum is off. Display worker thread. */
    void updateSpectra (float pixelScale);

    // Any thread: the level at the bottom edge of the area, in dB (negative), from NA "minimum_fft_db".
    std::atomic<float> minimumDB{-72.0f};

private:
    enum PathIndex : size_t
    {
        pre,
        post,
        postOutline,
        side
    };

    kwdsp::analyzer::PrePostFFTAnalyzer<double>& analyzer;
    kwgui::UIBase& uiBase;

    // Display worker: the areas as built, and when the outline was last made.
    std::array<juce::Path, 4> curvePaths;
    float outlineScale = 0.0f, outlineThickness = 0.0f;
    bool isOutlineStale = true;

    // Handed over under pathLock; paint only tries it.
    std::array<juce::Path, 4> recentCurvePaths;
    juce::SpinLock pathLock;

    // Any thread: written by resized.
    AtomicArea area;
    std::atomic<float> bottom{0.0f}, right{0.0f};
    std::atomic<float> curveThickness{0.0f};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFTPanel)
};
} // namespace kwpanel
