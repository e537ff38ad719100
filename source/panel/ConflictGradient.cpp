/*
 * Converts per-group opacities into gradient stops, then works out from those stops which pixel
 * columns need painting. visibleSpans relies on the stops being in ascending position, with the
 * first and last at the ends of the gradient.
 */
#include "panel/ConflictGradient.h"

#include <algorithm>
#include <cmath>

namespace kwpanel
{
void ConflictGradient::fill (juce::ColourGradient& gradient, float left, float right, juce::Colour colour,
                             const std::array<float, kConflictNum>& shown)
{
    gradient.point1 = {left, 0.0f};
    gradient.point2 = {right, 0.0f};
    gradient.isRadial = false;
    gradient.clearColours();

    // Raises the -1 of an empty group to 0, which makes its stop fully transparent.
    const auto colourFor = [&] (size_t k) { return colour.withMultipliedAlpha (std::max (0.0f, shown[k])); };

    gradient.addColour (0.0, colourFor (0));
    gradient.addColour (1.0, colourFor (kConflictNum - 1));
    // The end groups sit at 0 and 1, inner ones at their centres: with 10 groups, group 3 would
    // lie at 0.35.
    for (size_t k = 1; k + 1 < kConflictNum; ++k)
        if (shown[k - 1] > 0.0f || shown[k + 1] > 0.0f)
            gradient.addColour ((static_cast<double> (k) + 0.5) / static_cast<double> (kConflictNum), colourFor (k));
}
juce::RectangleList<int> ConflictGradient::visibleSpans (const juce::ColourGradient& gradient, int width, int height)
{
    juce::RectangleList<int> spans;
    const auto n = gradient.getNumColours();
    if (n < 2)
        return spans;
    const auto x0 = gradient.point1.x, span = gradient.point2.x - gradient.point1.x;
    const auto xOf = [&] (int i) { return x0 + span * static_cast<float> (gradient.getColourPosition (i)); };
    // Beyond the end stops the fill keeps their colours.
    if (gradient.getColour (0).getAlpha() > 0)
        spans.add (0, 0, juce::roundToInt (std::ceil (xOf (0))), height);
    if (gradient.getColour (n - 1).getAlpha() > 0)
    {
        const auto left = static_cast<int> (std::floor (xOf (n - 1)));
        spans.add (left, 0, width - left, height);
    }
    for (int i = 0; i + 1 < n; ++i)
    {
        // A segment with one visible end still fades across its whole length, so only those
        // transparent at both ends are skipped.
        if (gradient.getColour (i).getAlpha() == 0 && gradient.getColour (i + 1).getAlpha() == 0)
            continue;
        // Rounds outwards to cover partly touched pixels: 10.4 to 20.2 becomes 10 to 21.
        // Neighbouring spans may then overlap, but the list removes overlaps as it adds, so no
        // pixel is blended twice.
        const auto left = static_cast<int> (std::floor (xOf (i)));
        const auto right = static_cast<int> (std::ceil (xOf (i + 1)));
        spans.add (left, 0, right - left, height);
    }
    spans.clipTo (juce::Rectangle<int> (0, 0, width, height));
    return spans;
}
} // namespace kwpanel
