/*
 * Returns an empty tip while the switch is off, which leaves the framework's tooltip window with
 * nothing to show.
 */
#include "gui/TooltipWindow.h"

namespace kwgui
{
TooltipWindow::TooltipWindow (juce::Component* parent, int delayMs) : juce::TooltipWindow (parent, delayMs) {}

TooltipWindow::~TooltipWindow() = default;

juce::String TooltipWindow::getTipFor (juce::Component& component)
{
    if (!isShowingTips)
        return {};
    return juce::TooltipWindow::getTipFor (component);
}
} // namespace kwgui
