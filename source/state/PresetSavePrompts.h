#pragma once

#include <juce_core/juce_core.h>

namespace kwstate
{
/** The questions a preset save puts to the user. PresetManager takes the decisions; an implementation only asks
    and answers, so the decisions can run without a display. Message thread only. */
class PresetSavePrompts
{
public:
    virtual ~PresetSavePrompts() = default;

    /** Asks for the preset's name, starting from currentName. Returns the text the user confirmed, or an empty
        string when the user cancelled. */
    virtual juce::String askForName (const juce::String& currentName) = 0;

    /** Tells the user that a factory preset cannot be overwritten. */
    virtual void refuseFactoryName() = 0;

    /** Tells the user why the typed name cannot be used as a preset name. */
    virtual void refuseName (const juce::String& reason) = 0;

    /** Asks whether an existing preset of the same name may be replaced; true means replace. */
    virtual bool confirmOverwrite() = 0;

    /** Called once the name is settled (accepted, refused or cancelled), before anything is written. */
    virtual void finishAsking() {}

    /** Tells the user that the preset could not be written, and why. */
    virtual void reportFailure (const juce::String& reason) = 0;
};
} // namespace kwstate
