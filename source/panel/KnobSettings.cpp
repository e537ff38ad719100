/*
 * Turns the interface state's rotary style index and drag sensitivity into settings of a JUCE
 * slider, replacing values outside the usable range before they reach it.
 */
#include "panel/KnobSettings.h"

#include <cmath>

#include "parameters/StateParameters.h"

namespace kwpanel
{
namespace
{
constexpr double kFullRangeDragAtUnitSensitivity = 500.0;
constexpr float kSlowestSensitivity = 0.01f;
constexpr float kDefaultSensitivity = kwstate::dragSensitivity::defaultV;
} // namespace

int knobDragDistance (float s)
{
    // NaN has to be caught first: std::max below compares false with it and would hand it on
    // unchanged.
    if (std::isnan (s))
        s = kDefaultSensitivity;
    s = std::max (s, kSlowestSensitivity);
    return std::max (1, juce::roundToInt (kFullRangeDragAtUnitSensitivity / (double)s));
}

juce::Slider::SliderStyle knobStyleFor (size_t idx)
{
    const auto& styles = kwstate::rotaryStyle::styles;
    return idx < styles.size() ? styles[idx] : styles[(size_t)kwstate::rotaryStyle::defaultV];
}

void applyKnobSettings (juce::Slider& slider, const kwgui::UIBase& uiBase)
{
    slider.setSliderStyle (knobStyleFor (uiBase.rotaryStyleIdx));
    slider.setMouseDragSensitivity (knobDragDistance (uiBase.dragSensitivity));
}
} // namespace kwpanel
