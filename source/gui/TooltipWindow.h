#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** The editor's tooltip window, with a switch that suppresses every tip. Message thread. */
class TooltipWindow final : public juce::TooltipWindow
{
public:
    /** Shows tips inside `parent` after the mouse has rested for `delayMs` milliseconds. */
    explicit TooltipWindow (juce::Component* parent, int delayMs = 700);
    ~TooltipWindow() override;

    /** The framework's tip for the component while `isShowingTips` is set, otherwise empty. */
    juce::String getTipFor (juce::Component& component) override;

    // Message thread: written by the main panel.
    bool isShowingTips{true};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipWindow)
};
} // namespace kwgui
