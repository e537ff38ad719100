#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/UIBase.h"

namespace kwpanel
{
/** Pixels a drag covers for a knob's full range: 500 / sensitivity, rounded, at least 1. A sensitivity that is
    not a positive number (from a hand-edited or imported settings file) never divides by zero or overflows:
    0 and below count as the smallest sensitivity the settings offer (0.01, the slowest knob), NaN as the
    default (1). Any thread. */
int knobDragDistance (float dragSensitivity);

/** The slider style of a rotary style choice; an index outside the table gives the default style. */
juce::Slider::SliderStyle knobStyleFor (size_t rotaryStyleIdx);

/** Gives a knob's inner slider the style and drag distance the interface state asks for. Message thread. */
void applyKnobSettings (juce::Slider& slider, const kwgui::UIBase& uiBase);
} // namespace kwpanel
