/*
 * Passes each wheel event through scaleWheel before the framework slider sees it, so the user's
 * sensitivity settings apply while stepping and snapping stay with JUCE.
 */
#include "gui/SnappingSlider.h"

#include <cmath>

namespace kwgui
{
SnappingSlider::SnappingSlider (UIBase& base, const juce::String& name) : juce::Slider (name), uiBase (base) {}

juce::MouseWheelDetails SnappingSlider::scaleWheel (const UIBase& base, const juce::MouseEvent& e,
                                                    const juce::MouseWheelDetails& wheel)
{
    float factor = base.wheelSensitivity;

    // Without Shift only the main factor counts. With sensitivity 1 and fine 0.1, a delta of 0.5
    // becomes 0.05 under Shift, or -0.05 when reversed.
    if (e.mods.isShiftDown())
        factor *= base.isWheelShiftReverse.load() ? -base.wheelFineSensitivity : base.wheelFineSensitivity;

    // Copying first keeps the event's other fields, such as the smooth and inertial flags; only
    // the two deltas change.
    auto scaled = wheel;
    const auto safe = [] (float v) { return std::isfinite (v) ? v : 0.0f; };
    scaled.deltaX = safe (wheel.deltaX * factor);
    scaled.deltaY = safe (wheel.deltaY * factor);
    return scaled;
}

void SnappingSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    juce::Slider::mouseWheelMove (e, scaleWheel (uiBase, e, wheel));
}
} // namespace kwgui
