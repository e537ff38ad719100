#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/UIBase.h"

namespace kwgui
{
/** The framework slider inside the value controls, with the user's wheel settings applied: deltas are
    scaled by `wheelSensitivity`, and with Shift also by `wheelFineSensitivity` (negated when
    `isWheelShiftReverse`). Values snap to the slider's interval as in any framework slider. Message thread. */
class SnappingSlider final : public juce::Slider
{
public:
    SnappingSlider (UIBase& base, const juce::String& name = {});

    /** The wheel details with the user's sensitivity rule applied; non-finite products become 0 so a
        broken setting cannot push a NaN into the value. Message thread. */
    static juce::MouseWheelDetails scaleWheel (const UIBase& base, const juce::MouseEvent& e,
                                               const juce::MouseWheelDetails& wheel);

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    // Message thread.
    UIBase& uiBase;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnappingSlider)
};
} // namespace kwgui
