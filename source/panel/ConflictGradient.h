#pragma once

#include "dsp/analyzer/ConflictAnalyzer.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace kwpanel
{
/** Turns the collision analyzer's values into the horizontal colour gradient of the collision layer. */
class ConflictGradient final
{
public:
    static constexpr size_t kConflictNum = kwdsp::analyzer::ConflictAnalyzer<double>::kConflictNum;

    /** Makes gradient a linear gradient from (left, 0) to (right, 0) of colour, each group's shown value (-1 for
        none, else an opacity) as its alpha: stops at both ends and at the centre of every inner group with a
        visible neighbour (a lone group between two empty ones gets no stop of its own). Any thread. */
    static void fill (juce::ColourGradient& gradient, float left, float right, juce::Colour colour,
                      const std::array<float, kConflictNum>& shown);

    /** The parts of the area (x from 0 to width, given height) where gradient is not fully transparent, in whole
        pixels: a fill there paints the same pixels as one over the whole area, without blending the rest. */
    static juce::RectangleList<int> visibleSpans (const juce::ColourGradient& gradient, int width, int height);

    /** Rebuilds gradient in red from the analyzer's last shown values and its extent, and clears its
        isConflictReady. Message thread. */
    template <typename FloatType>
    static void update (kwdsp::analyzer::ConflictAnalyzer<FloatType>& analyzer, juce::ColourGradient& gradient)
    {
        std::array<float, kConflictNum> shown{};
        analyzer.takeConflicts (shown);
        fill (gradient, analyzer.getLeft(), analyzer.getRight(), juce::Colours::red, shown);
    }
};
} // namespace kwpanel
