#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <vector>

#include "gui/CompactCombobox.h"
#include "gui/FolderOpener.h"
#include "gui/PresetBoxLookAndFeel.h"
#include "gui/TriggerButton.h"
#include "gui/UIBase.h"
#include "state/ApplicationSettings.h"
#include "state/PresetManager.h"
#include "state/PresetSavePrompts.h"

namespace kwgui
{
/** The preset bar: a menu of the factory presets, the user's preset files (one sub-menu per sub-folder of the
    user preset folder) and the commands "Save Preset", "Open Preset Folder" and "Refresh Preset Folder", with a
    previous and a next button that step through every listed preset. The box shows the current preset.

    Every choice loads exactly once: a menu entry loads through its own action (so choosing the shown preset
    again reloads it), the buttons through the box's change notification (so quick clicks coalesce into one
    load of the last target). A failed load says why and keeps the previous selection.

    Laid out in its own 925 x 57 space; the owner scales it. Message thread only. */
class PresetBox final : public juce::Component, public juce::ChangeBroadcaster
{
public:
    using PresetBoxLookAndFeel = kwgui::PresetBoxLookAndFeel;

    /** Builds the bar on the processor's preset manager and lists the user preset folder of the shared application
        settings as it is now. Both references must outlive the bar. */
    PresetBox (kwstate::PresetManager& presetManager, UIBase& uiBase);
    ~PresetBox() override;

    void paint (juce::Graphics&) override {}
    void resized() override;

    /** Rebuilds the menu from the factory list and the user preset folder, and selects the current preset
        without notification. */
    void loadPresetList();

    /** Loads a factory preset by name or a preset file by full path. */
    juce::Result loadPreset (const juce::String& nameOrPath);

    /** Selects the next (previous) preset in menu order, wrapping around and skipping the commands; the load
        follows asynchronously. With nothing selected, next selects "Default" and previous the last preset. */
    void selectNext();
    void selectPrevious();

    /** Asks for a name and saves the current state as a user preset, then rebuilds the menu. */
    void savePreset();

    juce::ComboBox& getComboBox() { return box.getBox(); }
    TriggerButton& getNextButton() { return nextButton; }
    TriggerButton& getPrevButton() { return prevButton; }
    TriggerButton& getSaveButton() { return saveButton; }
    PresetBoxLookAndFeel& getLookAndFeelOfBox() { return laf; }
    const juce::File& getPresetFolder() const { return presetFolder; }

    /** Item ids of the three commands in the current menu. */
    static constexpr int kSavePresetId = 37;
    int getOpenFolderId() const { return openFolderId; }
    int getRefreshFolderId() const { return refreshFolderId; }

    // Message thread, replaceable (tests stub them). How "Open Preset Folder" shows the folder; false when it
    // could not. By default the desktop's file browser.
    std::function<bool (const juce::File&)> openFolder;
    // How a failure is told to the user (title, message). By default a window with an "OK" button.
    std::function<void (const juce::String&, const juce::String&)> notify;
    // The questions a save asks; null means the modal preset dialogs.
    kwstate::PresetSavePrompts* savePrompts = nullptr;

    static constexpr int kWidth = 925;
    static constexpr int kHeight = 57;

private:
    bool isCommandId (int id) const;
    /** Adds the preset files of folder and, recursively, its sub-folders; true when folder itself holds one. */
    bool populate (const juce::File& folder, juce::PopupMenu& menu, int& nextId, int depth);
    juce::PopupMenu::Item makePresetItem (const juce::String& text, int id);
    juce::PopupMenu::Item makeCommandItem (const juce::String& text, int id, std::function<void()> command);
    void selectCurrentPreset();
    void restoreSelection();
    void step (int direction);
    void loadSelection (int id);
    void handleBoxChange();
    void openPresetFolder();
    void refreshPresetFolder();

    // Message thread: what the bar works on.
    kwstate::PresetManager& presetManager;

    CompactCombobox box;
    TriggerButton nextButton{TriggerButton::next};
    TriggerButton prevButton{TriggerButton::prev};
    TriggerButton saveButton{TriggerButton::save};
    PresetBoxLookAndFeel laf;
    juce::SharedResourcePointer<ApplicationSettings> settings;
    FolderOpener folderOpener;

    const juce::String presetPattern{"*.preset"};
    const juce::File presetFolder;
    // Id of the preset loaded last through the bar; the selection falls back to it when a choice loads nothing.
    int lastSelectedId{1};
    int openFolderId{0}, refreshFolderId{0};
    // Set by the buttons: the box's next change notification loads its selection.
    bool isStepPending{false};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};
} // namespace kwgui
