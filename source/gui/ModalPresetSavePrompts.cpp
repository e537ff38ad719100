/*
 * Runs each question of a preset save as a blocking dialog. The name window outlives its call,
 * from askForName to finishAsking, while the other windows live on the stack and vanish when their
 * loop ends.
 */
#include "gui/ModalPresetSavePrompts.h"

#include "gui/CantSaveAlertWindow.h"
#include "gui/CreateAlertWindow.h"

namespace kwgui
{
namespace
{
const juce::String kCantSaveTitle ("Can't save preset");
}

juce::String ModalPresetSavePrompts::askForName (const juce::String& currentName)
{
    nameWindow = std::make_unique<CreatePresetWindow>();
    nameWindow->getNameEditor().setText (currentName, true);
    // Any result but 1 gives an empty name. The window is kept even then, until finishAsking or
    // another askForName replaces it.
    if (nameWindow->runModalLoop() != 1)
        return {};
    return nameWindow->getTextEditorContents (CreatePresetWindow::kEditorName);
}

void ModalPresetSavePrompts::refuseFactoryName()
{
    CantSaveAlertWindow window;
    window.runModalLoop();
}

void ModalPresetSavePrompts::refuseName (const juce::String& reason)
{
    CantSaveAlertWindow window (kCantSaveTitle, reason);
    window.runModalLoop();
}

bool ModalPresetSavePrompts::confirmOverwrite()
{
    CreateAlertWindow window;
    return window.runModalLoop() == 1;
}

void ModalPresetSavePrompts::finishAsking()
{
    nameWindow.reset();
}

void ModalPresetSavePrompts::reportFailure (const juce::String& reason)
{
    CantSaveAlertWindow window (kCantSaveTitle, reason);
    window.runModalLoop();
}
} // namespace kwgui
