#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** Tells the user something went wrong, in a window with one "OK" button that deletes itself when closed.
    Returns at once. Message thread. */
void showNotice (const juce::String& title, const juce::String& message);

/** Asks whether an existing file may be replaced ("Save" or "Cancel") without blocking; `onAnswer` runs later
    with true for "Save", unless `owner` is gone by then. Message thread. */
void askToReplaceFile (juce::Component* owner, std::function<void (bool)> onAnswer);
} // namespace kwgui
