#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** The component a drop-down menu opened from `target` lives in: the plugin editor that holds `target`, so the
    menu is drawn inside the editor whichever window the editor sits in (a host's plug-in window, the Standalone
    app's window with its title bar and banner above the editor, a test window). Null for a `target` outside any
    editor: the menu then opens as a window of its own, which is always visible. Message thread. */
juce::Component* findPopupMenuParent (juce::Component& target);
} // namespace kwgui
