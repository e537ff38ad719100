#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** Hides `component` now and lets `animator` show it fading out over `milliseconds` through a stand-in, as
    juce::ComponentAnimator does with a proxy. Where no display exists (a run without an X server) the stand-in
    would ask the desktop for the display under it, get none and crash, so the component is only hidden. Message
    thread. */
void fadeOut (juce::ComponentAnimator& animator, juce::Component& component, int milliseconds);
} // namespace kwgui
