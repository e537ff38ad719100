/*
 * Assembles a two-button confirmation dialog, gives the window and its buttons one shared skin,
 * and detaches both before that skin goes.
 */
#include "gui/CreateAlertWindow.h"

#include "gui/PresetDialogLayout.h"

namespace kwgui
{
CreateAlertWindow::CreateAlertWindow() : juce::AlertWindow ("Confirm overwrite", {}, juce::MessageBoxIconType::NoIcon)
{
    setPresetDialogColours (*this, juce::Colour (0xffffffff));
    addButton ("Save", 1);
    addButton ("Cancel", 0);

    setLookAndFeel (&lookAndFeel);
    for (auto* button : getDialogButtons (*this))
        button->setLookAndFeel (&lookAndFeel);

    setSize (kWidth, kHeight);
    placeButtonsAtBottom (*this);
}

CreateAlertWindow::~CreateAlertWindow()
{
    // The base class owns the buttons and is destroyed after `lookAndFeel`, so they must let go of
    // it here.
    for (auto* button : getDialogButtons (*this))
        button->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}
} // namespace kwgui
