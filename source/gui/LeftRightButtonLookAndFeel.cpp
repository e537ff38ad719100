/*
 * Paints a button as one filled triangle. The stored direction picks the shape in getArrowPath,
 * and drawDrawableButton fills it in the first interface colour, at half alpha unless the button
 * is held down.
 */
#include "gui/LeftRightButtonLookAndFeel.h"

namespace kwgui
{
namespace
{
constexpr float kRightBelow = 0.1f;
constexpr float kLeftAbove = 0.45f;
constexpr float kLeftBelow = 0.55f;
constexpr float kScale = 0.7f;
constexpr float kShiftX = 2.0f;
constexpr float kShiftY = 1.5f;
constexpr juce::uint8 kReleasedAlpha = 0x80;
} // namespace

LeftRightButtonLookAndFeel::LeftRightButtonLookAndFeel (UIBase& base) : uiBase (base) {}

LeftRightButtonLookAndFeel::~LeftRightButtonLookAndFeel() = default;

juce::Path LeftRightButtonLookAndFeel::getArrowPath (float w, float h) const
{
    juce::Path path;
    if (direction < kRightBelow)
        path.addTriangle (0.0f, 0.0f, 0.0f, h, w, h * 0.5f);
    else if (direction > kLeftAbove && direction < kLeftBelow)
        path.addTriangle (w, 0.0f, w, h, 0.0f, h * 0.5f);
    // Scales about the origin first, then shifts. In a 20 by 20 button the right-pointing corners
    // (0, 0), (0, 20) and (20, 10) become (2, 1.5), (2, 15.5) and (16, 8.5).
    path.applyTransform (juce::AffineTransform (kScale, 0.0f, kShiftX, 0.0f, kScale, kShiftY));
    return path;
}

void LeftRightButtonLookAndFeel::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool,
                                                     bool shouldDrawButtonAsDown)
{
    const auto textColour = uiBase.colours[0];
    g.setColour (shouldDrawButtonAsDown ? textColour : textColour.withAlpha (kReleasedAlpha));
    const auto path = getArrowPath (static_cast<float> (button.getWidth()), static_cast<float> (button.getHeight()));
    if (!path.isEmpty())
        g.fillPath (path);
}
} // namespace kwgui
