#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** A momentary image button of the preset bar: one embedded picture at rest and under the pointer, another
    while pressed; the click fires on mouse-down, so stepping through presets answers at once. Message thread. */
class TriggerButton final : public juce::DrawableButton
{
public:
    enum Type : int
    {
        save = 0,
        prev = 1,
        next = 2,
        del = 3
    };

    /** Builds the button with the pictures of `type`; an unknown type shows nothing. */
    explicit TriggerButton (Type type);
    ~TriggerButton() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TriggerButton)
};
} // namespace kwgui
