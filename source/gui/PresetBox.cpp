#include "gui/PresetBox.h"

#include "gui/ModalPresetSavePrompts.h"
#include "gui/NoticeWindow.h"

namespace kwgui
{
namespace
{
struct FactoryGroup
{
    const char* name;
    int size;
};

// The factory presets after "Default", in the order of the settings' factory names, split into sub-menus.
constexpr FactoryGroup kFactoryGroups[] = {{"Drums", 17}, {"Guitar", 7}, {"Keyboards", 6}, {"Voice", 5}};

constexpr const char* kSavePresetText = "Save Preset";
constexpr const char* kOpenFolderText = "Open Preset Folder";
constexpr const char* kRefreshFolderText = "Refresh Preset Folder";

// Sub-folders deeper than this are not listed, so a link that loops back cannot recurse for ever.
constexpr int kMaxFolderDepth = 8;

// Box, buttons and the menu's minimum width, in the bar's own 925 x 57 space.
constexpr float kLabelFontSize = 46.0f;
constexpr int kPopupWidth = 280;
const juce::Rectangle<int> kBoxBounds (70, 3, 780, 50);
const juce::Rectangle<int> kPrevBounds (5, 5, 50, 50);
const juce::Rectangle<int> kNextBounds (865, 5, 50, 50);

juce::StringArray naturallySortedPaths (const juce::Array<juce::File>& files)
{
    juce::StringArray paths;
    for (const auto& f : files)
        paths.add (f.getFullPathName());
    paths.sortNatural();
    return paths;
}
} // namespace

PresetBox::PresetBox (kwstate::PresetManager& manager, UIBase& uiBase)
    : presetManager (manager), box ({}, uiBase, multilingual::kNoTooltip),
      presetFolder (settings->presetDirectory)
{
    openFolder = [this] (const juce::File& folder) { return folderOpener.open (folder); };
    notify = [] (const juce::String& title, const juce::String& message) { showNotice (title, message); };

    laf.labelFontSize = kLabelFontSize;
    laf.popupWidth = kPopupWidth;
    getComboBox().setLookAndFeel (&laf);

    addAndMakeVisible (box);
    addAndMakeVisible (prevButton);
    addAndMakeVisible (nextButton);
    addAndMakeVisible (saveButton); // never given bounds: the menu's "Save Preset" clicks it

    getComboBox().onChange = [this] { handleBoxChange(); };
    saveButton.onClick = [this] { savePreset(); };
    nextButton.onClick = [this] { selectNext(); };
    prevButton.onClick = [this] { selectPrevious(); };
    saveButton.setTooltip ("Save Current Preset");

    loadPresetList();
}

PresetBox::~PresetBox()
{
    getComboBox().setLookAndFeel (nullptr);
}

void PresetBox::resized()
{
    box.setBounds (kBoxBounds);
    prevButton.setBounds (kPrevBounds);
    nextButton.setBounds (kNextBounds);
}

bool PresetBox::isCommandId (int id) const
{
    return id == kSavePresetId || id == openFolderId || id == refreshFolderId;
}

juce::PopupMenu::Item PresetBox::makePresetItem (const juce::String& text, int id)
{
    juce::PopupMenu::Item item (text);
    item.itemID = id;
    item.action = [safe = SafePointer<PresetBox> (this), id]
    {
        if (safe == nullptr)
            return;
        // A menu choice loads here, once, even when it is the preset already shown.
        safe->isStepPending = false;
        safe->getComboBox().setSelectedId (id, juce::dontSendNotification);
        safe->loadSelection (id);
    };
    return item;
}

juce::PopupMenu::Item PresetBox::makeCommandItem (const juce::String& text, int id, std::function<void()> command)
{
    juce::PopupMenu::Item item (text);
    item.itemID = id;
    item.action = [safe = SafePointer<PresetBox> (this), command = std::move (command)]
    {
        if (safe == nullptr)
            return;
        safe->restoreSelection();
        command();
    };
    return item;
}

void PresetBox::loadPresetList()
{
    auto& combo = getComboBox();
    combo.clear (juce::dontSendNotification);

    juce::PopupMenu menu;
    menu.addSectionHeader ("Presets");

    const auto& factoryNames = settings->factoryPresetNames;
    int nextId = 1;
    menu.addItem (makePresetItem (factoryNames[0], nextId++));
    int nameIndex = 1;
    for (const auto& group : kFactoryGroups)
    {
        juce::PopupMenu sub;
        for (int i = 0; i < group.size; ++i)
            sub.addItem (makePresetItem (factoryNames[nameIndex++], nextId++));
        menu.addSubMenu (group.name, sub);
    }

    jassert (nextId == kSavePresetId);
    menu.addSeparator();
    menu.addItem (makeCommandItem (kSavePresetText, kSavePresetId,
                                   [safe = SafePointer<PresetBox> (this)]
                                   {
                                       if (safe != nullptr)
                                           safe->saveButton.triggerClick();
                                   }));
    menu.addSeparator();

    nextId = kSavePresetId + 1;
    populate (presetFolder, menu, nextId, 0);

    menu.addSeparator();
    openFolderId = nextId;
    refreshFolderId = nextId + 1;
    menu.addItem (makeCommandItem (kOpenFolderText, openFolderId, [this] { openPresetFolder(); }));
    menu.addItem (makeCommandItem (kRefreshFolderText, refreshFolderId, [this] { refreshPresetFolder(); }));

    *combo.getRootMenu() = std::move (menu);
    selectCurrentPreset();
}

bool PresetBox::populate (const juce::File& folder, juce::PopupMenu& menu, int& nextId, int depth)
{
    if (!folder.isDirectory())
        return false;

    if (depth < kMaxFolderDepth)
    {
        for (const auto& path : naturallySortedPaths (folder.findChildFiles (juce::File::findDirectories, false, "*")))
        {
            // Ids are taken only for what is really listed, so they stay consecutive in menu order.
            juce::PopupMenu sub;
            auto subId = nextId;
            if (populate (juce::File (path), sub, subId, depth + 1))
            {
                menu.addSubMenu (path, sub);
                nextId = subId;
            }
        }
    }

    if (folder == presetFolder)
        menu.addSeparator();

    const auto files = naturallySortedPaths (folder.findChildFiles (juce::File::findFiles, false, presetPattern));
    for (const auto& path : files)
        menu.addItem (makePresetItem (path, nextId++));
    return !files.isEmpty();
}

void PresetBox::selectCurrentPreset()
{
    auto& combo = getComboBox();
    // One read of the pair: a host may restore another preset on its own thread meanwhile.
    const auto current = presetManager.getCurrentPreset();
    const auto& currentPath = current.path;
    const auto currentName =
        juce::File::getCurrentWorkingDirectory().getChildFile (currentPath).getFileNameWithoutExtension();

    // A user preset is found by its full path, so a file named like a factory preset is selected as the file;
    // a factory preset by its exact name among the factory entries.
    const auto findIndex = [&] (bool userEntries)
    {
        for (int index = 0; index < combo.getNumItems(); ++index)
        {
            const auto id = combo.getItemId (index);
            if (isCommandId (id) || (id < kSavePresetId) == userEntries)
                continue;
            if (combo.getItemText (index) == (userEntries ? currentPath : currentName))
                return index;
        }
        return -1;
    };

    auto index = findIndex (true);
    if (index < 0 && current.isFactory)
        index = findIndex (false);

    // A preset that is not listed (a file elsewhere, or gone) shows nothing and leaves nothing to fall back to.
    lastSelectedId = index >= 0 ? combo.getItemId (index) : 0;
    combo.setSelectedId (lastSelectedId, juce::dontSendNotification);
}

void PresetBox::restoreSelection()
{
    getComboBox().setSelectedId (lastSelectedId, juce::dontSendNotification);
}

juce::Result PresetBox::loadPreset (const juce::String& nameOrPath)
{
    return presetManager.loadMainPreset (nameOrPath);
}

void PresetBox::loadSelection (int id)
{
    auto& combo = getComboBox();
    const auto text = combo.getItemText (combo.indexOfItemId (id));
    if (const auto result = loadPreset (text); result.failed())
    {
        restoreSelection();
        if (notify != nullptr)
            notify ("Can't load preset", result.getErrorMessage());
        return;
    }
    lastSelectedId = id;
}

void PresetBox::handleBoxChange()
{
    const auto id = getComboBox().getSelectedId();
    if (isCommandId (id))
    {
        // A command was chosen; its own action runs it and shows the current preset again.
        restoreSelection();
        return;
    }
    if (!isStepPending || id == 0)
        return;
    isStepPending = false;
    loadSelection (id);
}

void PresetBox::step (int direction)
{
    auto& combo = getComboBox();
    std::vector<int> presetIndices;
    for (int index = 0; index < combo.getNumItems(); ++index)
        if (!isCommandId (combo.getItemId (index)))
            presetIndices.push_back (index);
    if (presetIndices.empty())
        return;

    const auto current = std::find (presetIndices.begin(), presetIndices.end(), combo.getSelectedItemIndex());
    const auto count = static_cast<int> (presetIndices.size());
    int position = 0;
    if (current == presetIndices.end())
        position = direction > 0 ? 0 : count - 1;
    else
        position = (static_cast<int> (current - presetIndices.begin()) + direction + count) % count;

    const auto targetId = combo.getItemId (presetIndices[static_cast<size_t> (position)]);
    if (targetId == combo.getSelectedId())
        return;
    isStepPending = true;
    combo.setSelectedId (targetId, juce::sendNotificationAsync);
}

void PresetBox::selectNext()
{
    step (1);
}

void PresetBox::selectPrevious()
{
    step (-1);
}

void PresetBox::savePreset()
{
    // The dialogs run modal loops, in which the editor, and this bar with it, may be closed.
    const SafePointer<PresetBox> safe (this);
    auto& manager = presetManager;
    if (savePrompts != nullptr)
    {
        manager.saveMainPreset (*savePrompts);
    }
    else
    {
        ModalPresetSavePrompts prompts;
        manager.saveMainPreset (prompts);
    }
    if (safe != nullptr)
        loadPresetList();
}

void PresetBox::openPresetFolder()
{
    if (openFolder != nullptr && !openFolder (presetFolder) && notify != nullptr)
        notify ("Can't open preset folder",
                    "The preset folder \"" + presetFolder.getFullPathName() + "\" could not be opened.");
}

void PresetBox::refreshPresetFolder()
{
    loadPresetList();
    sendChangeMessage();
}
} // namespace kwgui
