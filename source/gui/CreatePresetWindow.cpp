/*
 * Builds the name dialog, then polls on a timer until its editor has the keyboard focus. The
 * constructor adds the editor before fetching it to place and style it, and starts the timer last.
 * From then on timerCallback() checks and grabs until it succeeds or runs out of attempts.
 */
#include "gui/CreatePresetWindow.h"

#include "gui/PresetDialogLayout.h"

namespace kwgui
{
CreatePresetWindow::CreatePresetWindow() : juce::AlertWindow ("Save Preset", {}, juce::MessageBoxIconType::NoIcon)
{
    // Colours go first so that every layout pass below builds the title in the window's text colour.
    setPresetDialogColours (*this, juce::Colours::white);

    addTextEditor (kEditorName, {}, {});
    addButton ("Save", 1);
    addButton ("Cancel", 0);

    setLookAndFeel (&lookAndFeel);

    auto& editor = getNameEditor();
    editor.setBounds (kEditorX, kEditorY, kEditorWidth, kEditorHeight);
    editor.setFont (juce::Font (AlertWindowLookAndFeel::kTextFontHeight, juce::Font::plain));
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff000000));
    editor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x33ffff00));
    editor.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff808080));
    // The button is looked up by its text, so this must match the "Save" added above; Return then
    // gives result 1.
    editor.onReturnKey = [this] { triggerButtonClick ("Save"); };

    setSize (kWidth, kHeight);
    placeButtonsAtBottom (*this);

    startTimer (kFocusDelayMs);
}

CreatePresetWindow::~CreatePresetWindow()
{
    stopTimer();
    setLookAndFeel (nullptr);
}

void CreatePresetWindow::timerCallback()
{
    auto& editor = getNameEditor();
    const bool windowFocused = getPeer() != nullptr && getPeer()->isFocused();
    // Checked before grabbing, so a grab is confirmed one tick later; 30 failed ticks at 100 ms
    // end it after about 3 s.
    if (windowFocused && editor.hasKeyboardFocus (false))
    {
        stopTimer();
        return;
    }
    editor.grabKeyboardFocus();
    if (--focusAttemptsLeft <= 0)
        stopTimer();
}

juce::TextEditor& CreatePresetWindow::getNameEditor() const
{
    auto* editor = getTextEditor (kEditorName);
    jassert (editor != nullptr);
    return *editor;
}
} // namespace kwgui
