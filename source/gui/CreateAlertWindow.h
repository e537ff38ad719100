#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/AlertWindowLookAndFeel.h"

namespace kwgui
{
/** The "Confirm overwrite" window: result 1 for "Save", 0 for "Cancel" or a dismissal. Message thread only. */
class CreateAlertWindow final : public juce::AlertWindow
{
public:
    /** Builds the complete window at 350 x 150. */
    CreateAlertWindow();
    ~CreateAlertWindow() override;

    static constexpr int kWidth = 350;
    static constexpr int kHeight = 150;

private:
    // Message thread: the skin outlives the window's and buttons' use of it (cleared in the destructor).
    AlertWindowLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreateAlertWindow)
};
} // namespace kwgui
