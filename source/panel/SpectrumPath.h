#pragma once

#include "dsp/analyzer/PrePostFFTAnalyzer.h"

#include <juce_graphics/juce_graphics.h>

namespace kwpanel
{
/** Draws the analyzers' spectra as paths for the spectrum layer. */
class SpectrumPath final
{
public:
    /** Points drawn as straight lines before the Bézier groups of three take over. */
    static constexpr size_t kLinearPoints = 41;

    /** Replaces path with one spectrum of numPoints levels in dB on a logarithmic axis: x across bound's width,
        0 dB at bound's top, minimumDB (negative) at its bottom, starting 10 units below the bottom-left corner;
        a non-finite level is drawn far below the bounds. numPoints - kLinearPoints must be a positive multiple of
        three. Any thread. */
    static void build (const float* levels, size_t numPoints, juce::Path& path, juce::Rectangle<float> bound,
                       float minimumDB);

    /** Takes the pre/post analyzer's latest results and draws the pre, post and side spectra; a switched-off
        spectrum's path is left empty. Clears the analyzer's isPathReady. Display worker thread. */
    template <typename FloatType>
    static void create (kwdsp::analyzer::PrePostFFTAnalyzer<FloatType>& analyzer, juce::Path& prePath,
                        juce::Path& postPath, juce::Path& sidePath, juce::Rectangle<float> bound, float minimumDB)
    {
        analyzer.takeResults();
        auto& engine = analyzer.fftAnalyzer;
        juce::Path* const paths[] = {&prePath, &postPath, &sidePath};
        for (size_t c = 0; c < 3; ++c)
        {
            paths[c]->clear();
            if (engine.isChannelON[c].load())
                build (engine.displayDBs[c].data(), engine.displayDBs[c].size(), *paths[c], bound, minimumDB);
        }
    }
};
} // namespace kwpanel
