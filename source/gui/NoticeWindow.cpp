/*
 * Opens message windows without blocking the caller; the modal manager owns and deletes them, so
 * no pointer is kept here.
 */
#include "gui/NoticeWindow.h"

#include "gui/CantSaveAlertWindow.h"
#include "gui/CreateAlertWindow.h"

namespace kwgui
{
void showNotice (const juce::String& title, const juce::String& message)
{
    // Owned by the modal manager, which deletes it when it is dismissed.
    auto* window = new CantSaveAlertWindow (title, message);
    window->enterModalState (true, nullptr, true);
}

void askToReplaceFile (juce::Component* owner, std::function<void (bool)> onAnswer)
{
    auto* window = new CreateAlertWindow();
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [safeOwner = juce::Component::SafePointer<juce::Component> (owner),
                                  answer = std::move (onAnswer)] (int result)
                                 {
                                     // The safe pointer turns null if the owner is deleted while
                                     // the window is open, and the answer is then dropped. Any
                                     // result but 1 is passed on as false.
                                     if (safeOwner != nullptr && answer != nullptr)
                                         answer (result == 1);
                                 }),
                             true);
}
} // namespace kwgui
