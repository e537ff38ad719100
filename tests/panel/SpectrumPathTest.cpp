/*
 * Builds three spectrum paths from hand-filled analyzer channels and compares their points with
 * positions worked out by hand. The channels cover a fresh result, an older display copy and a
 * switched-off spectrum. elementsOf() flattens a path into a list so that points can be checked by
 * index.
 */
#include <gtest/gtest.h>

#include "dsp/analyzer/PrePostFFTAnalyzer.h"
#include "panel/SpectrumPath.h"

#include <limits>
#include <vector>

namespace
{
struct Element
{
    juce::Path::Iterator::PathElementType type;
    float x, y;
};

std::vector<Element> elementsOf (const juce::Path& path)
{
    std::vector<Element> list;
    juce::Path::Iterator it (path);
    while (it.next())
    {
        // A cubic carries two control points before its end point, so the end is x3/y3; a start or
        // a line has its point in x1/y1.
        const auto isCubic = it.elementType == juce::Path::Iterator::cubicTo;
        list.push_back ({ it.elementType, isCubic ? it.x3 : it.x1, isCubic ? it.y3 : it.y1 });
    }
    return list;
}
} // namespace

// 251 levels: a start below the area, 41 straight segments, then 70 Bézier groups of three; x spreads the points
// evenly over the width, y puts 0 dB at the top and the minimum at the bottom.
TEST (SpectrumPath, MapsLevelsOntoTheBounds)
{
    kwdsp::analyzer::PrePostFFTAnalyzer<double> analyzer (12);
    auto& engine = analyzer.fftAnalyzer;
    engine.isChannelON[0] = true;
    engine.isChannelON[1] = true;
    engine.isChannelON[2] = false;
    engine.resultDBs[0].fill (-36.0f);
    // Index 250 is the last level, so the NaN lands on the end point of the last cubic.
    engine.resultDBs[0][250] = std::numeric_limits<float>::quiet_NaN();
    engine.isResultReady[0] = true;
    engine.displayDBs[1].fill (-72.0f); // not ready: the previous display copy is drawn
    analyzer.isPathReady = true;

    juce::Path pre, post, side;
    // Filled beforehand, so an empty path afterwards shows that create() cleared it.
    side.addRectangle (0, 0, 1, 1);
    kwpanel::SpectrumPath::create (analyzer, pre, post, side, { 0.0f, 0.0f, 500.0f, 200.0f }, -72.0f);

    EXPECT_FALSE (analyzer.isPathReady.load());
    EXPECT_FALSE (engine.isResultReady[0].load());
    EXPECT_TRUE (side.isEmpty()) << "a switched-off spectrum is not drawn";

    const auto preElements = elementsOf (pre);
    ASSERT_EQ (preElements.size(), 1u + 41u + 70u);
    EXPECT_EQ (preElements[0].type, juce::Path::Iterator::startNewSubPath);
    EXPECT_FLOAT_EQ (preElements[0].y, 210.0f);
    EXPECT_EQ (preElements[41].type, juce::Path::Iterator::lineTo);
    // Element 0 is the extra start, so element 41 holds level 40: x = 500 * 40 / 250 = 80. Its -36
    // dB is halfway to -72, hence y = 100.
    EXPECT_FLOAT_EQ (preElements[41].x, 500.0f * 40.0f / 250.0f);
    EXPECT_FLOAT_EQ (preElements[41].y, 100.0f);
    EXPECT_EQ (preElements.back().type, juce::Path::Iterator::cubicTo);
    EXPECT_FLOAT_EQ (preElements.back().x, 500.0f);
    EXPECT_FLOAT_EQ (preElements.back().y, 100000.0f) << "non-finite levels go far below the bounds";

    const auto postElements = elementsOf (post);
    ASSERT_EQ (postElements.size(), preElements.size());
    EXPECT_FLOAT_EQ (postElements[20].y, 200.0f);
}
