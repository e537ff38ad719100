#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace orvane_test
{
/** The WCAG 2 contrast ratio of two opaque colours, from 1 (same luminance) to 21 (black on white). */
inline double contrastRatio (juce::Colour a, juce::Colour b)
{
    const auto luminance = [] (juce::Colour c)
    {
        const auto channel = [] (juce::uint8 v)
        {
            const auto x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow ((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel (c.getRed()) + 0.7152 * channel (c.getGreen()) + 0.0722 * channel (c.getBlue());
    };
    const auto la = luminance (a), lb = luminance (b);
    return (std::max (la, lb) + 0.05) / (std::min (la, lb) + 0.05);
}

/** The most frequent colour of an area: the ground that text or a glyph is drawn on. */
inline juce::Colour groundColour (const juce::Image& image, juce::Rectangle<int> area)
{
    std::map<juce::uint32, int> counts;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            ++counts[image.getPixelAt (x, y).getARGB()];
    const auto most = std::max_element (counts.begin(), counts.end(),
                                        [] (const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? juce::Colour() : juce::Colour (most->first);
}

/** What is drawn on a ground in an area: the rows that hold ink (pixels at least `inkContrast` from the
    ground), grouped into runs of consecutive rows, and the strongest contrast of any pixel with the ground. */
struct Ink
{
    std::vector<juce::Range<int>> rowRuns; // in image rows
    double strongestContrast = 1.0;

    int height() const { return rowRuns.empty() ? 0 : rowRuns.back().getEnd() - rowRuns.front().getStart(); }
};

inline Ink inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour ground, double inkContrast = 2.0)
{
    Ink ink;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        bool rowHasInk = false;
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto contrast = contrastRatio (image.getPixelAt (x, y), ground);
            ink.strongestContrast = std::max (ink.strongestContrast, contrast);
            rowHasInk = rowHasInk || contrast >= inkContrast;
        }
        if (!rowHasInk)
            continue;
        if (!ink.rowRuns.empty() && ink.rowRuns.back().getEnd() == y)
            ink.rowRuns.back() = ink.rowRuns.back().withEnd (y + 1);
        else
            ink.rowRuns.push_back ({y, y + 1});
    }
    return ink;
}
} // namespace orvane_test
