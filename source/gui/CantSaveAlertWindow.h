#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/AlertWindowLookAndFeel.h"

namespace kwgui
{
/** A refusal with one "OK" button (result 1): by default "Can't overwrite factory preset". The box and title keep
    the framework's look; only the button wears the preset skin. Message thread only. */
class CantSaveAlertWindow final : public juce::AlertWindow
{
public:
    /** Builds the factory-name refusal at 350 x 210. */
    CantSaveAlertWindow();

    /** Builds the same window with another title and an explanatory message, for saves that cannot go ahead for
        other reasons (an unusable name, a failed write). */
    CantSaveAlertWindow (const juce::String& title, const juce::String& message);

    ~CantSaveAlertWindow() override;

    static constexpr int kWidth = 350;
    static constexpr int kHeight = 210;
    static constexpr juce::uint32 kTextColour = 0xff9682e6;

private:
    // Message thread: the button's skin, cleared in the destructor.
    AlertWindowLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CantSaveAlertWindow)
};
} // namespace kwgui
