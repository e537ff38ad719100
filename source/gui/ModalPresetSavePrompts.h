#pragma once

#include <memory>

#include "gui/CreatePresetWindow.h"
#include "state/PresetSavePrompts.h"

namespace kwgui
{
/** Puts a save's questions to the user with the preset dialogs, each run in its own modal loop. The name window
    stays open behind the refusal and confirmation windows until the name is settled. Message thread only;
    needs modal loops. */
class ModalPresetSavePrompts final : public kwstate::PresetSavePrompts
{
public:
    ModalPresetSavePrompts() = default;
    ~ModalPresetSavePrompts() override = default;

    juce::String askForName (const juce::String& currentName) override;
    void refuseFactoryName() override;
    void refuseName (const juce::String& reason) override;
    bool confirmOverwrite() override;
    void finishAsking() override;
    void reportFailure (const juce::String& reason) override;

private:
    // Message thread: the name window, alive from askForName until finishAsking.
    std::unique_ptr<CreatePresetWindow> nameWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalPresetSavePrompts)
};
} // namespace kwgui
