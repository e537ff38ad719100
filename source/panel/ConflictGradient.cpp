#include "panel/ConflictGradient.h"

#include <algorithm>

namespace kwpanel
{
void ConflictGradient::fill (juce::ColourGradient& gradient, float left, float right, juce::Colour colour,
                             const std::array<float, kConflictNum>& shown)
{
    gradient.point1 = {left, 0.0f};
    gradient.point2 = {right, 0.0f};
    gradient.isRadial = false;
    gradient.clearColours();

    const auto colourFor = [&] (size_t k) { return colour.withMultipliedAlpha (std::max (0.0f, shown[k])); };

    gradient.addColour (0.0, colourFor (0));
    gradient.addColour (1.0, colourFor (kConflictNum - 1));
    for (size_t k = 1; k + 1 < kConflictNum; ++k)
        if (shown[k - 1] > 0.0f || shown[k + 1] > 0.0f)
            gradient.addColour ((static_cast<double> (k) + 0.5) / static_cast<double> (kConflictNum), colourFor (k));
}
} // namespace kwpanel
