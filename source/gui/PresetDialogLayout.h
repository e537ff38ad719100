#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kwgui
{
/** Gives a preset dialog its black background, white outline and the given text colour. Message thread. */
void setPresetDialogColours (juce::AlertWindow& window, juce::Colour textColour);

/** The window's buttons in the order they were added. Message thread. */
juce::Array<juce::TextButton*> getDialogButtons (const juce::AlertWindow& window);

/** Re-places the buttons by the framework's own rule (centred, bottoms at 95 % of the height) after the window
    was given a fixed size, so they stay inside it. Message thread. */
void placeButtonsAtBottom (juce::AlertWindow& window);
} // namespace kwgui
