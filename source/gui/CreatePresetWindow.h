#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/AlertWindowLookAndFeel.h"

namespace kwgui
{
/** The "Save Preset" window: asks for a preset name in its text editor "PresetName". Run it once with
    runModalLoop(); the result is 1 for "Save" (or Return in the editor) and 0 for "Cancel" or a dismissal.
    Message thread only. */
class CreatePresetWindow final : public juce::AlertWindow,
                                 private juce::Timer
{
public:
    /** Builds the complete window at 350 x 210 and asks for the keyboard focus to move into the editor
        100 ms later. */
    CreatePresetWindow();
    ~CreatePresetWindow() override;

    /** The name editor; never null while the window exists. */
    juce::TextEditor& getNameEditor() const;

    static constexpr const char* kEditorName = "PresetName";
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 210;
    static constexpr int kEditorX = 45;
    static constexpr int kEditorY = 75;
    static constexpr int kEditorWidth = 250;
    static constexpr int kEditorHeight = 30;
    static constexpr int kFocusDelayMs = 100;

private:
    // Moves the focus into the editor. The display may focus the window only later and then hand the focus
    // back to whichever child held it before, so the timer keeps at it until the focused window's editor has
    // it (for a few seconds at most). A member timer dies with the window, so nothing outlives it.
    void timerCallback() override;

    int focusAttemptsLeft = kFocusAttempts; // message thread
    static constexpr int kFocusAttempts = 30;

    // Message thread: the skin outlives the window's use of it (cleared in the destructor).
    AlertWindowLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreatePresetWindow)
};
} // namespace kwgui
