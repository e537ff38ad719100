/*
 * Builds a fixed-size alert with one button, skinning that button alone through the window's own
 * look-and-feel.
 */
#include "gui/CantSaveAlertWindow.h"

#include "gui/PresetDialogLayout.h"

namespace kwgui
{
CantSaveAlertWindow::CantSaveAlertWindow() : CantSaveAlertWindow ("Can't overwrite factory preset", {}) {}

CantSaveAlertWindow::CantSaveAlertWindow (const juce::String& title, const juce::String& message)
    : juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon)
{
    setPresetDialogColours (*this, juce::Colour (kTextColour));
    addButton ("OK", 1);

    // Must follow addButton, as only buttons that already exist receive the skin.
    for (auto* button : getDialogButtons (*this))
        button->setLookAndFeel (&lookAndFeel);

    setSize (kWidth, kHeight);
    placeButtonsAtBottom (*this);
}

CantSaveAlertWindow::~CantSaveAlertWindow()
{
    // The base class still holds the button after the lookAndFeel member is destroyed, so the
    // pointer is cleared first.
    for (auto* button : getDialogButtons (*this))
        button->setLookAndFeel (nullptr);
}
} // namespace kwgui
