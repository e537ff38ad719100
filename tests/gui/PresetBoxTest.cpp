/*
 * Drives the preset bar against a real processor and preset manager: listing, stepping, menu
 * choices, saving, refreshing and failed loads. The fixture points the shared folder setting at a
 * scratch folder, swaps the bar's messages, folder opener and save questions for recorders, and
 * counts loads. Loads and menu actions run as posted messages, so a test acts, lets the message
 * loop run through settle(), then compares the box's text, the manager's current preset and the
 * load count. The last test does this with real clicks in a window and needs a display.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "gui/PresetBox.h"
#include "panel/PanelTestSupport.h"
#include "state/PresetTestSupport.h"
#include "state/ScopedConfigHome.h"

namespace
{
using kwgui::PresetBox;
using orvane_test::runMessages;

/** Lets the bar's posted work (menu actions, loads and what they post) run. */
void settle()
{
    // A failed ASSERT leaves only this function; the calling test carries on.
    ASSERT_TRUE (orvane_test::runMessagesPastPostedWork());
}

/** A real processor with a preset bar over a user preset folder of the test's own. The folder is set on the
    shared settings before the bar is built and restored afterwards. */
struct PresetBoxFixture : orvane_test::ProcessorUIFixture
{
    PresetBoxFixture() : previousFolder (settings->presetDirectory)
    {
        settings->presetDirectory = userFolder;
        // Wraps the existing callback instead of replacing it, so the handler that was there
        // before still runs after the count.
        processor.presetManager.onPresetLoaded = [this, previous = processor.presetManager.onPresetLoaded]
        {
            ++loads;
            if (previous != nullptr)
                previous();
        };
    }

    ~PresetBoxFixture()
    {
        // The bar's callbacks write to notices and openedFolders, which are declared after it and
        // would be destroyed before it, so the bar is removed by hand first.
        bar.reset();
        settings->presetDirectory = previousFolder;
    }

    // Kept apart from the constructor so that a test can put files into the user folder before the
    // bar lists it.
    PresetBox& build()
    {
        bar = std::make_unique<PresetBox> (processor.presetManager, ui);
        // Only the title is recorded; the message text is not checked.
        bar->notify = [this] (const juce::String& title, const juce::String&) { notices.add (title); };
        bar->openFolder = [this] (const juce::File& folder)
        {
            openedFolders.add (folder.getFullPathName());
            // Read at the time of the call, so a test can make the opener fail after the bar is
            // built.
            return openerWorks;
        };
        bar->savePrompts = &prompts;
        return *bar;
    }

    /** A valid preset file (a copy of a factory preset) at path below the user folder. */
    juce::File addPreset (const juce::String& relativePath)
    {
        const auto file = userFolder.getChildFile (relativePath);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        EXPECT_TRUE (file.replaceWithText (processor.presetManager.getEmbeddedText ("Toms.preset")));
        return file;
    }

    juce::ComboBox& combo() { return bar->getComboBox(); }

    /** What the box's menu does when an entry is chosen: select it with a queued notification, then run its
        action as a posted message. */
    void choose (int id)
    {
        const auto* item = findItem (id);
        ASSERT_NE (item, nullptr) << id;
        combo().setSelectedId (id);
        // callAsync() gets its own copy of the action, so the item may go away if the menu is
        // rebuilt while settle() runs.
        if (item->action != nullptr)
            juce::MessageManager::callAsync (item->action);
        settle();
    }

    // Searches the sub-menus too. The pointer leads into the combo box's menu and holds only until
    // that menu is rebuilt; an unknown id gives nullptr.
    const juce::PopupMenu::Item* findItem (int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (*combo().getRootMenu(), true); it.next();)
            if (it.getItem().itemID == id)
                return &it.getItem();
        return nullptr;
    }

    // Compares the full item text, which for a user preset is its whole path. Ids start at 1, so 0
    // can mean "not listed".
    int idOfText (const juce::String& text)
    {
        for (int i = 0; i < combo().getNumItems(); ++i)
            if (combo().getItemText (i) == text)
                return combo().getItemId (i);
        return 0;
    }

    // Drops the folder and extension, so a user file named like a factory preset gives the same
    // result; tests that must tell them apart compare the path.
    juce::String currentPresetName() const
    {
        return juce::File (processor.presetManager.getCurrentPreset().path).getFileNameWithoutExtension();
    }

    // Selecting only posts the load, so the current preset may be read once settle() has returned.
    void stepNext()
    {
        bar->selectNext();
        settle();
    }

    void stepPrevious()
    {
        bar->selectPrevious();
        settle();
    }

    // Must stay ahead of previousFolder, whose initialiser reads the old setting through it before
    // the constructor body overwrites it.
    juce::SharedResourcePointer<ApplicationSettings> settings;
    kwstate::test::ScratchFolder scratch{"preset-box"};
    // Only the path is formed here. The folder appears when addPreset() or a test creates it,
    // which lets a test run with it missing.
    const juce::File userFolder = scratch.folder.getChildFile ("Presets");
    const juce::File previousFolder;
    orvane_test::ScriptedPrompts prompts;
    std::unique_ptr<PresetBox> bar;
    juce::StringArray notices, openedFolders;
    bool openerWorks = true;
    int loads = 0;
};

/** The root menu as text: "#" before a section header, "[name]" for a sub-menu, "---" for a separator, else
    the entry's display name. */
juce::StringArray describeRootMenu (juce::ComboBox& combo)
{
    juce::StringArray lines;
    // Without the recursive flag the iterator stays in the root menu, so a sub-menu gives one line
    // and its entries none.
    for (juce::PopupMenu::MenuItemIterator it (*combo.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        const auto name = kwgui::PresetBoxLookAndFeel::getDisplayName (item.text);
        if (item.isSectionHeader)
            lines.add ("#" + name);
        else if (item.isSeparator)
            lines.add ("---");
        else if (item.subMenu != nullptr)
            lines.add ("[" + name + "]");
        else
            lines.add (name);
    }
    return lines;
}

TEST (PresetBox, WithoutUserPresetsListsTheFactoryPresetsAndTheCommands)
{
    for (const bool folderExists : {true, false})
    {
        SCOPED_TRACE (folderExists ? "empty folder" : "missing folder");
        PresetBoxFixture f;
        if (folderExists)
        {
            ASSERT_TRUE (f.userFolder.createDirectory().wasOk());
        }
        auto& combo = f.build().getComboBox();

        // 36 factory presets and three commands make 39.
        ASSERT_EQ (combo.getNumItems(), 39);
        for (int index = 0; index < 39; ++index)
            EXPECT_EQ (combo.getItemId (index), index + 1);

        const std::pair<int, const char*> entries[] = {
            {1, "Default"},          {2, "2 band soft transient shaper"}, {18, "Toms 2"},
            {19, "Acoustic Balanced"}, {25, "Funky Guitar"},               {26, "Balanced Piano"},
            {31, "Vintage Piano"},   {32, "De-ess"},                       {36, "Vocal Cleaner"},
            {37, "Save Preset"},     {38, "Open Preset Folder"},           {39, "Refresh Preset Folder"}};
        for (const auto& [id, text] : entries)
            EXPECT_EQ (combo.getItemText (id - 1), text) << id;

        EXPECT_EQ (describeRootMenu (combo),
                   (juce::StringArray{"#Presets", "Default", "[Drums]", "[Guitar]", "[Keyboards]", "[Voice]", "---",
                                      "Save Preset", "---", "Open Preset Folder", "Refresh Preset Folder"}));

        // The processor loaded "Default" when it was built.
        EXPECT_EQ (combo.getSelectedId(), 1);
        EXPECT_EQ (combo.getText(), "Default");
    }
}

TEST (PresetBox, StepsWrapAroundTheFactoryPresets)
{
    PresetBoxFixture f;
    auto& combo = f.build().getComboBox();

    // Selected without a notification, so nothing loads and the count at the end covers the steps
    // alone. Id 36 is the last factory preset.
    combo.setSelectedId (36, juce::dontSendNotification);
    f.stepNext();
    EXPECT_EQ (combo.getSelectedId(), 1);
    EXPECT_EQ (f.currentPresetName(), "Default");

    f.stepPrevious();
    EXPECT_EQ (combo.getText(), "Vocal Cleaner");
    EXPECT_EQ (f.currentPresetName(), "Vocal Cleaner");

    f.stepPrevious();
    EXPECT_EQ (combo.getText(), "Parallel Vocal Bus");
    EXPECT_EQ (f.currentPresetName(), "Parallel Vocal Bus");

    // Id 0 is JUCE's "nothing selected": from there the next step goes to the first preset and the
    // previous step to the last.
    combo.setSelectedId (0, juce::dontSendNotification);
    f.stepNext();
    EXPECT_EQ (combo.getSelectedId(), 1);
    EXPECT_EQ (f.currentPresetName(), "Default");

    combo.setSelectedId (0, juce::dontSendNotification);
    f.stepPrevious();
    EXPECT_EQ (combo.getText(), "Vocal Cleaner");
    EXPECT_EQ (f.loads, 5) << "one load per step";
}

TEST (PresetBox, QuickStepsLoadOnlyTheLastTarget)
{
    PresetBoxFixture f;
    auto& bar = f.build();

    // Both steps come before any message runs. The selection moves from id 1 over id 2 to id 3,
    // and the preset passed on the way must not be loaded.
    bar.selectNext();
    bar.selectNext();
    settle();
    EXPECT_EQ (bar.getComboBox().getText(), "2 band transient shaper");
    EXPECT_EQ (f.currentPresetName(), "2 band transient shaper");
    EXPECT_EQ (f.loads, 1);
}

// Adds its files before building the bar, and not in menu order, so the order the tests expect has
// to come from the bar's sorting.
struct UserFolderFixture : PresetBoxFixture
{
    UserFolderFixture()
    {
        // "Take 10" against "Take 2" tells natural order from plain text order, which would put
        // "Take 10" first.
        b = addPreset ("Take 10/b.preset");
        a = addPreset ("Take 2/a.preset");
        // Two folders deep, where the menu does not look.
        c = addPreset ("Only/Deeper/c.preset");
        d = addPreset ("Live.2024/d.preset");
        lead = addPreset ("Lead.old.preset");
        build();
    }

    juce::File a, b, c, d, lead;
};

TEST (PresetBox, UserPresetsFollowInFolderSubMenusAndNaturalOrder)
{
    UserFolderFixture f;
    auto& combo = f.combo();

    EXPECT_EQ (describeRootMenu (combo),
               (juce::StringArray{"#Presets", "Default", "[Drums]", "[Guitar]", "[Keyboards]", "[Voice]", "---",
                                  "Save Preset", "---", "[Live]", "[Take 2]", "[Take 10]", "---", "Lead.old", "---",
                                  "Open Preset Folder", "Refresh Preset Folder"}));

    // Ids stay consecutive in menu order: the unlisted deeper preset takes none.
    ASSERT_EQ (combo.getNumItems(), 43);
    for (int index = 0; index < 43; ++index)
        EXPECT_EQ (combo.getItemId (index), index + 1);
    // "Save Preset" holds index 36, so the four user presets take indexes 37 to 40 and the two
    // folder commands move to 41 and 42. Together that is 36 + 1 + 4 + 2 = 43 entries.
    const juce::File expected[] = {f.d, f.a, f.b, f.lead};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (combo.getItemText (37 + i), expected[i].getFullPathName());
    EXPECT_EQ (f.idOfText (f.c.getFullPathName()), 0);
    EXPECT_EQ (combo.getItemText (41), "Open Preset Folder");
    EXPECT_EQ (combo.getItemText (42), "Refresh Preset Folder");
}

TEST (PresetBox, StepsReachAndLoadEveryUserPreset)
{
    UserFolderFixture f;
    auto& combo = f.combo();

    // The next id, 37, is "Save Preset"; a step has to pass over it and land on id 38, the first
    // user preset.
    combo.setSelectedId (36, juce::dontSendNotification);
    for (const auto& file : {f.d, f.a, f.b, f.lead})
    {
        f.stepNext();
        EXPECT_EQ (combo.getText(), file.getFullPathName());
        EXPECT_EQ (f.processor.presetManager.getCurrentPreset().path, file.getFullPathName());
        EXPECT_FALSE (f.processor.presetManager.getCurrentPreset().isFactory);
    }
    f.stepNext();
    EXPECT_EQ (combo.getSelectedId(), 1);
    EXPECT_EQ (f.currentPresetName(), "Default");

    f.stepPrevious();
    EXPECT_EQ (f.processor.presetManager.getCurrentPreset().path, f.lead.getFullPathName());

    // The same jump backwards: from the first user preset over "Save Preset" to the last factory
    // preset.
    combo.setSelectedId (f.idOfText (f.d.getFullPathName()), juce::dontSendNotification);
    f.stepPrevious();
    EXPECT_EQ (combo.getText(), "Vocal Cleaner");
    // Four loads in the loop, then one each for the wrap to "Default", the way back to the last
    // user preset and the step to "Vocal Cleaner".
    EXPECT_EQ (f.loads, 7);
    EXPECT_TRUE (f.notices.isEmpty());
}

TEST (PresetBox, TheCurrentPresetIsFoundByItsExactPath)
{
    PresetBoxFixture f;
    const auto userDefault = f.addPreset ("Default.preset");
    const auto upper = f.addPreset ("Lead.preset");
    auto& bar = f.build();
    auto& combo = bar.getComboBox();

    // A user file named like a factory preset is shown and stepped as the user's file.
    ASSERT_TRUE (bar.loadPreset (userDefault.getFullPathName()).wasOk());
    // Rebuilds the list and selects the entry that belongs to the manager's current preset.
    bar.loadPresetList();
    EXPECT_EQ (combo.getText(), userDefault.getFullPathName());
    // Had the factory "Default" been taken for the current one, this step would lead to the second
    // factory preset instead of the user's next file.
    f.stepNext();
    EXPECT_EQ (f.processor.presetManager.getCurrentPreset().path, upper.getFullPathName());

    // Names are compared exactly: "lead" is not "Lead".
    f.processor.presetManager.setCurrentPreset (f.userFolder.getChildFile ("lead.preset").getFullPathName(), false);
    bar.loadPresetList();
    // Without an exact match the box shows no selection at all, not the nearest name.
    EXPECT_EQ (combo.getSelectedId(), 0);
    EXPECT_TRUE (combo.getText().isEmpty());
}

/** Counts the host parameter changes, and those the listeners see as a load's own. */
struct LoadingFlagProbe final : juce::AudioProcessorValueTreeState::Listener
{
    LoadingFlagProbe (juce::AudioProcessorValueTreeState& tree, kwstate::PresetManager& manager)
        : parameters (tree), presetManager (manager)
    {
        // Listeners are registered by parameter id, which only ranged parameters offer here; the
        // ids are kept so that the destructor can remove the same ones.
        for (auto* p : tree.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                ids.add (ranged->paramID);
        for (const auto& id : ids)
            parameters.addParameterListener (id, this);
    }

    ~LoadingFlagProbe() override
    {
        for (const auto& id : ids)
            parameters.removeParameterListener (id, this);
    }

    // Runs on the thread that changes the parameter, during the change, so the flag is asked at
    // the moment that matters.
    void parameterChanged (const juce::String&, float) override
    {
        ++changes;
        changesWhileLoading += presetManager.access.isThisThreadLoading() ? 1 : 0;
    }

    juce::AudioProcessorValueTreeState& parameters;
    kwstate::PresetManager& presetManager;
    juce::StringArray ids;
    int changes = 0, changesWhileLoading = 0;
};

TEST (PresetBox, LoadsRaiseTheLoadingFlagThroughout)
{
    PresetBoxFixture f;
    auto& bar = f.build();
    // Declared after the fixture and so destroyed first, while the parameters it listens to still
    // exist.
    LoadingFlagProbe probe (f.processor.parameters, f.processor.presetManager);

    f.choose (36);
    // Makes sure that the load changed something; otherwise the next check could pass as 0 equals
    // 0.
    EXPECT_GT (probe.changes, 10);
    EXPECT_EQ (probe.changesWhileLoading, probe.changes);
    EXPECT_FALSE (f.processor.presetManager.access.isLoading());

    const auto before = probe.changes;
    bar.selectNext();
    settle();
    EXPECT_GT (probe.changes, before);
    EXPECT_EQ (probe.changesWhileLoading, probe.changes);
    EXPECT_FALSE (f.processor.presetManager.access.isLoading());
}

TEST (PresetBox, EveryMenuChoiceLoadsOnce)
{
    UserFolderFixture f;
    auto& combo = f.combo();

    // The choice both changes the selection and runs the entry's action, yet must end in a single
    // load.
    f.choose (32);
    EXPECT_EQ (f.loads, 1) << "a different preset";
    EXPECT_EQ (f.currentPresetName(), "De-ess");

    // The selected id stays the same this time, so JUCE sends no change notification and the
    // reload has to come from the entry's action.
    f.choose (32);
    EXPECT_EQ (f.loads, 2) << "the selected preset is loaded again";

    const auto userId = f.idOfText (f.a.getFullPathName());
    f.choose (userId);
    EXPECT_EQ (f.loads, 3);
    EXPECT_EQ (f.processor.presetManager.getCurrentPreset().path, f.a.getFullPathName());
    EXPECT_EQ (combo.getSelectedId(), userId);
}

TEST (PresetBox, CommandsLoadNothingAndShowTheCurrentPresetAgain)
{
    UserFolderFixture f;
    auto& bar = *f.bar;
    auto& combo = f.combo();
    f.choose (32);
    // Starts the count afresh, so the zero at the end covers all the commands below.
    f.loads = 0;

    // "Save Preset", cancelled.
    f.prompts.nameToType = {};
    f.choose (PresetBox::kSavePresetId);
    EXPECT_EQ (f.prompts.nameAsked, 1);
    EXPECT_EQ (combo.getText(), "De-ess");

    // "Open Preset Folder": the opener gets the user folder; a failure says so.
    f.choose (bar.getOpenFolderId());
    EXPECT_EQ (f.openedFolders, juce::StringArray{f.userFolder.getFullPathName()});
    EXPECT_TRUE (f.notices.isEmpty());
    EXPECT_EQ (combo.getText(), "De-ess");
    f.openerWorks = false;
    // Asked for again and not stored, as the id depends on how many user presets are listed.
    f.choose (bar.getOpenFolderId());
    EXPECT_EQ (f.notices, juce::StringArray{"Can't open preset folder"});

    // "Refresh Preset Folder" lists a file added since.
    const auto added = f.addPreset ("Added.preset");
    // The new file is not listed yet, so this command still has id 43; once the list is refreshed
    // it moves to 44.
    f.choose (bar.getRefreshFolderId());
    EXPECT_NE (f.idOfText (added.getFullPathName()), 0);
    EXPECT_EQ (combo.getText(), "De-ess");
    EXPECT_EQ (f.currentPresetName(), "De-ess");
    EXPECT_EQ (f.loads, 0);
}

TEST (PresetBox, AFailedLoadSaysSoAndKeepsThePreviousSelection)
{
    UserFolderFixture f;
    auto& combo = f.combo();
    f.choose (19);
    // The id is taken before the file is deleted, and the list keeps the entry because nothing
    // refreshes it.
    const auto goneId = f.idOfText (f.b.getFullPathName());
    ASSERT_TRUE (f.b.deleteFile());

    f.choose (goneId);
    EXPECT_EQ (f.notices, juce::StringArray{"Can't load preset"});
    EXPECT_EQ (combo.getText(), "Acoustic Balanced");
    EXPECT_EQ (f.currentPresetName(), "Acoustic Balanced");

    // Stepping onto it fails the same way; the next step goes on from the last loaded preset.
    combo.setSelectedId (f.idOfText (f.a.getFullPathName()), juce::dontSendNotification);
    // In natural order "Take 10/b" follows "Take 2/a", so this step meets the deleted file.
    f.stepNext();
    EXPECT_EQ (f.notices.size(), 2);
    EXPECT_EQ (combo.getText(), "Acoustic Balanced");
}

TEST (PresetBox, ASavedPresetIsListedAndSelected)
{
    PresetBoxFixture f;
    ASSERT_TRUE (f.userFolder.createDirectory().wasOk());
    auto& combo = f.build().getComboBox();
    f.prompts.nameToType = "My Mix";

    f.choose (PresetBox::kSavePresetId);
    const auto saved = f.userFolder.getChildFile ("My Mix.preset");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_EQ (combo.getText(), saved.getFullPathName());
    // The 39 entries of an empty folder and the new preset, listed without a refresh command.
    EXPECT_EQ (combo.getNumItems(), 40);
    // The saved preset is selected without being loaded, since the processor already holds its
    // state.
    EXPECT_EQ (f.loads, 0);
}

/** Save questions whose name question runs a given action first (such as closing the editor). */
struct ActingPrompts final : kwstate::PresetSavePrompts
{
    // Must be set before the question is asked, as calling an empty std::function throws.
    std::function<void()> whileAsking;
    juce::String askForName (const juce::String&) override
    {
        whileAsking();
        return "Saved While Closing";
    }
    void refuseFactoryName() override {}
    void refuseName (const juce::String&) override {}
    bool confirmOverwrite() override { return true; }
    void reportFailure (const juce::String&) override {}
};

TEST (PresetBox, ClosingTheBarDuringTheSaveDialogIsSafe)
{
    PresetBoxFixture f;
    ASSERT_TRUE (f.userFolder.createDirectory().wasOk());
    ActingPrompts prompts;
    prompts.whileAsking = [&f] { f.bar.reset(); };
    f.build().savePrompts = &prompts;

    // The question destroys the bar while this call is still on the stack, so what follows the
    // question must not use the bar's members. The file found below shows that the save was still
    // completed.
    f.bar->savePreset();
    EXPECT_EQ (f.bar, nullptr);
    EXPECT_TRUE (f.userFolder.getChildFile ("Saved While Closing.preset").existsAsFile());
}

/** The bar where the main panel puts it, in a real window of the design size: at (540, 33, 925, 57) under a
    0.5 scale. Outside an editor its menu opens as a window of its own. */
struct OnScreenBar : orvane_test::OnScreenWindow
{
    explicit OnScreenBar (PresetBox& bar)
    {
        content.addAndMakeVisible (bar);
        // The scale applies to position and size alike, so on screen the bar starts at x = 270 and
        // is 462.5 wide.
        bar.setBounds (540, 33, PresetBox::kWidth, PresetBox::kHeight);
        bar.setTransform (juce::AffineTransform::scale (0.5f));
        show();
    }

    // Looks among the window's own children first and then among the desktop's windows, as the
    // menu may be either. Hidden ones are passed over, so a closed menu gives nullptr.
    juce::Component* findMenu()
    {
        for (auto* child : content.getChildren())
            if (child->getName() == "menu" && child->isVisible())
                return child;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* menuWindow = desktop.getComponent (i); menuWindow->getName() == "menu" && menuWindow->isVisible())
                return menuWindow;
        return nullptr;
    }

    void press (juce::Component& target) { ASSERT_TRUE (click (target)); }
};

TEST (PresetBoxOnScreen, RealClicksChooseFromTheMenuAndStep)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";

    PresetBoxFixture f;
    const auto lead = f.addPreset ("Lead.preset");
    f.addPreset ("Take 2/a.preset");
    auto& bar = f.build();
    OnScreenBar screen (bar);
    orvane_test::savePng (screen.snapshot(), "preset-bar-window");

    // The menu's entries are its children in menu order.
    int leadIndex = -1, index = 0;
    // The index counts headers, separators and sub-menus too, because each of them is also a child
    // of the open menu.
    for (juce::PopupMenu::MenuItemIterator it (*f.combo().getRootMenu()); it.next(); ++index)
        if (it.getItem().text == lead.getFullPathName())
            leadIndex = index;
    ASSERT_GE (leadIndex, 0);

    // The second round picks the preset that is already selected.
    for (int round = 1; round <= 2; ++round)
    {
        screen.press (f.combo());
        auto* menu = screen.findMenu();
        ASSERT_NE (menu, nullptr) << "a press on the box opens its menu inside the window";
        EXPECT_GE (menu->getWidth(), 280);
        if (round == 1)
            orvane_test::savePng (screen.snapshot(), "preset-bar-menu");
        // Stops the test before a child that does not exist is dereferenced.
        ASSERT_LT (leadIndex, menu->getNumChildComponents());
        screen.press (*menu->getChildComponent (leadIndex));
        EXPECT_EQ (screen.findMenu(), nullptr);
        EXPECT_EQ (f.processor.presetManager.getCurrentPreset().path, lead.getFullPathName());
        EXPECT_EQ (f.loads, round) << "each choice loads once, the second one as a reload";
    }

    // Next after the last user preset wraps to "Default"; previous goes back.
    screen.press (bar.getNextButton());
    EXPECT_EQ (f.currentPresetName(), "Default");
    screen.press (bar.getPrevButton());
    EXPECT_EQ (f.processor.presetManager.getCurrentPreset().path, lead.getFullPathName());
    // Two menu choices and two button steps.
    EXPECT_EQ (f.loads, 4);
    orvane_test::savePng (screen.snapshot(), "preset-bar-window");
}
} // namespace
