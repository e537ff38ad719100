/*
 * Finds the plug-in editor that encloses a component, or null without one.
 */
#include "gui/PopupMenuParent.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kwgui
{
juce::Component* findPopupMenuParent (juce::Component& target)
{
    return target.findParentComponentOfClass<juce::AudioProcessorEditor>();
}
} // namespace kwgui
