#include "gui/FadeOut.h"

namespace kwgui
{
void fadeOut (juce::ComponentAnimator& animator, juce::Component& component, int milliseconds)
{
    // The animator's stand-in takes its scale from the display this query names; it has one unless none exists.
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.getDisplayForRect (component.getScreenBounds()) != nullptr)
        animator.animateComponent (&component, component.getBounds(), 0.0f, milliseconds, true, 1.0, 1.0);
    component.setVisible (false);
}
} // namespace kwgui
