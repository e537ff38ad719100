/*
 * Turns an array of dB levels into one open path, with straight segments at first and cubic groups
 * of three points after them.
 */
#include "panel/SpectrumPath.h"

#include <cmath>

namespace kwpanel
{
void SpectrumPath::build (const float* levels, size_t numPoints, juce::Path& path, juce::Rectangle<float> bound,
                          float minimumDB)
{
    path.clear();
    // Testing the size first keeps the unsigned subtraction from wrapping. With 41 linear points,
    // 44 points make one cubic group, while 41 or 45 are refused and leave the path empty.
    if (levels == nullptr || numPoints <= kLinearPoints || (numPoints - kLinearPoints) % 3 != 0)
    {
        jassertfalse;
        return;
    }

    // Far below any bounds, so a level that is not a number never shows.
    constexpr float kOffScreenY = 100000.0f;
    const auto step = 1.0f / static_cast<float> (numPoints - 1);
    const auto width = bound.getWidth(), height = bound.getHeight(), top = bound.getY();
    const auto point = [&] (size_t j)
    {
        // Both values are negative, so their ratio is positive: -50 dB with a minimum of -100
        // lands halfway down.
        auto y = top + height * levels[j] / minimumDB;
        if (!std::isfinite (y))
            y = kOffScreenY;
        return juce::Point<float> (width * static_cast<float> (j) * step, y);
    };

    path.startNewSubPath (bound.getX(), top + height + 10.0f);
    for (size_t j = 0; j < kLinearPoints; ++j)
        path.lineTo (point (j));
    for (auto j = kLinearPoints; j + 2 < numPoints; j += 3)
        path.cubicTo (point (j), point (j + 1), point (j + 2));
}
} // namespace kwpanel
