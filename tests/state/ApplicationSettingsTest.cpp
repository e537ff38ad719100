/*
 * Exercises the shared settings object and its files on disk: how long it lives, where it stores
 * things, when it writes and how it copes with unusable paths or contents.
 * juce::SharedResourcePointer keeps one object per type alive while anyone holds it, so tests that
 * inspect the saved file or open another instance first drop the last hold by ending a block.
 * XDG_CONFIG_HOME or HOME must be redirected before configureStorage() runs, since the folders
 * depend on them.
 */
#include "ThreadedTest.h"
#include "state/ApplicationSettings.h"
#include "state/Property.h"
#include "parameters/SharedTables.h"

#include "state/ScopedConfigHome.h"

#include <gtest/gtest.h>

#include <vector>

#include <thread>

namespace
{
using kwstate::test::ScopedEnvironment;
using kwstate::test::ScratchFolder;
using Settings = juce::SharedResourcePointer<ApplicationSettings>;

// Works out the path on each call, so the result follows the environment in force at that moment;
// call it after redirecting the variables.
juce::File productPresetFolder()
{
    return kwstate::getUserConfigDirectory().getChildFile ("Audio/Presets/Vantrel/Orvane");
}

// The settings file sits in Vantrel/Orvane directly below the config folder, apart from the
// Audio/Presets tree used for the property file.
juce::File settingsFileIn (const juce::File& configHome)
{
    return configHome.getChildFile ("Vantrel/Orvane/Orvane.settings");
}

/** Builds the one live settings object as a processor would; the test owns the only hold. */
std::unique_ptr<Settings> openSettings()
{
    auto settings = std::make_unique<Settings>();
    // A leftover holder could hand back an object already configured for another test's folder.
    EXPECT_EQ ((*settings).getReferenceCount(), 1) << "another holder kept the settings alive";
    (*settings)->configureStorage();
    return settings;
}
} // namespace

TEST (ApplicationSettings, HoldersShareOneObjectAndANewOneAfterTheLastIsGone)
{
    ScratchFolder scratch ("share");
    ScopedEnvironment env;
    ScopedEnvironment::set ("XDG_CONFIG_HOME", scratch.folder.getFullPathName());

    {
        Settings a;
        Settings b;
        EXPECT_EQ (&a.get(), &b.get());
        EXPECT_EQ (a.getReferenceCount(), 2);
        a->configureStorage();
        b->configureStorage(); // the second processor sets the same options and gets the same file
        EXPECT_EQ (a->userSettings, b->userSettings);
    }
    Settings later; // the last hold was dropped: a fresh object
    EXPECT_EQ (later.getReferenceCount(), 1);
    // Storage stays null until configureStorage() has been called on the new object.
    EXPECT_EQ (later->userSettings, nullptr);
}

ORVANE_THREADED_TEST (ApplicationSettings, HoldersOnTwoThreadsGetTheSameObject)
{
    std::unique_ptr<Settings> onOtherThread;
    // The worker creates its hold while this thread creates another, so either may be the one that
    // constructs the object. The hold lives outside the lambda and survives the thread.
    std::thread worker ([&] { onOtherThread = std::make_unique<Settings>(); });
    Settings here;
    // Joining first makes onOtherThread readable here without a data race.
    worker.join();
    EXPECT_EQ (&here.get(), &onOtherThread->get());
    // Declared first, this hold would otherwise be released after the local one; resetting it
    // leaves the local one as the last.
    onOtherThread.reset();
}

TEST (ApplicationSettings, FactoryPresetNames)
{
    Settings settings;
    const auto& names = settings->factoryPresetNames;
    ASSERT_EQ (names.size(), 70);
    EXPECT_EQ (names[0], "Default");
    EXPECT_EQ (names[5], "Brighten Hi-Hat");
    EXPECT_EQ (names[31], "De-ess");
    EXPECT_EQ (names[35], "Vocal Cleaner");
    EXPECT_EQ (names[36], "4 Peak Boost Boomer");
    EXPECT_EQ (names[69], "Low Flat Duck - Mid Flat Boom");

    // Works on a copy, and false makes the comparison case-sensitive, so names differing only in
    // case count as distinct.
    juce::StringArray unique (names);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), names.size());
}

TEST (ApplicationSettings, FirstConfigurationCreatesFoldersButNoFiles)
{
    ScratchFolder scratch ("folders");
    ScopedEnvironment env;
    ScopedEnvironment::set ("XDG_CONFIG_HOME", scratch.folder.getFullPathName());

    {
        auto settings = openSettings();
        EXPECT_EQ ((*settings)->presetDirectory, scratch.folder.getChildFile ("Vantrel/Orvane/Presets"));
        EXPECT_TRUE ((*settings)->presetDirectory.isDirectory());
        ASSERT_NE ((*settings)->userSettings, nullptr);
        EXPECT_EQ ((*settings)->userSettings->getFile(), settingsFileIn (scratch.folder));

        kwstate::Property property (productPresetFolder());
        EXPECT_NE (property.propertiesFile, nullptr);
        EXPECT_TRUE (scratch.folder.getChildFile ("Audio/Presets/Vantrel/Orvane").isDirectory());
    }

    // Looked at only after both objects have closed, so a write made on closing would be caught
    // too.
    EXPECT_FALSE (settingsFileIn (scratch.folder).exists());
    EXPECT_FALSE (scratch.folder.getChildFile ("Audio/Presets/Vantrel/Orvane/ui.xml").exists());
}

TEST (ApplicationSettings, ConfigFolderFollowsXdgThenHome)
{
    ScratchFolder scratch ("xdg");
    ScopedEnvironment env;

    ScopedEnvironment::set ("XDG_CONFIG_HOME", scratch.folder.getFullPathName());
    EXPECT_EQ (kwstate::getUserConfigDirectory(), scratch.folder);

    ScopedEnvironment::set ("HOME", scratch.folder.getFullPathName());
    // An empty or relative value counts as no value, and HOME decides instead.
    for (const char* unusable : { "", "relative/path" })
    {
        ScopedEnvironment::set ("XDG_CONFIG_HOME", unusable);
        EXPECT_EQ (kwstate::getUserConfigDirectory(), scratch.folder.getChildFile (".config")) << unusable;
    }
    ScopedEnvironment::unset ("XDG_CONFIG_HOME");
    EXPECT_EQ (kwstate::getUserConfigDirectory(), scratch.folder.getChildFile (".config"));
    EXPECT_EQ (ApplicationSettings::getSettingsFolder(), scratch.folder.getChildFile (".config/Vantrel/Orvane"));
}

TEST (ApplicationSettings, OnlyTipOneMeansOn)
{
    struct Case
    {
        const char* stored; // nullptr: key absent
        bool on;
    };
    // The stored text must be exactly 1. The entries true and 01 rule out reading it as a boolean
    // word or as a number.
    const Case cases[] = { { "1", true }, { "0", false }, { "true", false }, { "", false }, { nullptr, false }, { "01", false } };

    for (const auto& c : cases)
    {
        // A new folder per case keeps one case's file from reaching the next.
        ScratchFolder scratch ("tip");
        ScopedEnvironment env;
        ScopedEnvironment::set ("XDG_CONFIG_HOME", scratch.folder.getFullPathName());

        auto file = settingsFileIn (scratch.folder);
        file.getParentDirectory().createDirectory();
        // Written by hand in the properties-file XML format, and before openSettings() so that the
        // values are there to load. The absent case leaves the root element empty.
        juce::String xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n";
        if (c.stored != nullptr)
            xml << "  <VALUE name=\"tip\" val=\"" << c.stored << "\"/>\n";
        xml << "</PROPERTIES>\n";
        ASSERT_TRUE (file.replaceWithText (xml));

        auto settings = openSettings();
        EXPECT_EQ ((*settings)->isTipOn(), c.on) << (c.stored == nullptr ? "<absent>" : c.stored);
    }
}

TEST (ApplicationSettings, TipIsWrittenOnCloseAndReadBackByTheNextInstance)
{
    ScratchFolder scratch ("roundtrip");
    ScopedEnvironment env;
    ScopedEnvironment::set ("XDG_CONFIG_HOME", scratch.folder.getFullPathName());

    {
        auto settings = openSettings();
        EXPECT_FALSE ((*settings)->isTipOn());
        (*settings)->setTipOn (true);
        EXPECT_EQ ((*settings)->userSettings->getValue ("tip"), "1");
    }
    // The block above has dropped the last hold, so the change must be on disk by now.
    ASSERT_TRUE (settingsFileIn (scratch.folder).existsAsFile());
    {
        auto settings = openSettings();
        EXPECT_TRUE ((*settings)->isTipOn());
        (*settings)->setTipOn (false);
    }
    auto settings = openSettings();
    EXPECT_FALSE ((*settings)->isTipOn());
    // Off is stored as 0 rather than by removing the key.
    EXPECT_EQ ((*settings)->userSettings->getValue ("tip"), "0");
}

TEST (ApplicationSettings, UnusableHomeLeavesSettingsWorkingButUnsaved)
{
    ScratchFolder scratch ("readonly");
    // A plain file where a folder is needed makes folder creation fail whatever the user's
    // permissions, even for root.
    const auto blocker = scratch.folder.getChildFile ("not-a-folder");
    ASSERT_TRUE (blocker.replaceWithText ("x"));

    struct Case
    {
        const char* what;
        bool useXdg;
    };
    for (const auto& c : { Case { "XDG_CONFIG_HOME below a file", true }, Case { "HOME is a file", false } })
    {
        ScopedEnvironment env;
        // Both routes end at .config below the blocking file: directly through XDG_CONFIG_HOME,
        // which is absolute and so accepted, or through HOME once XDG_CONFIG_HOME is unset.
        if (c.useXdg)
        {
            ScopedEnvironment::set ("XDG_CONFIG_HOME", blocker.getChildFile (".config").getFullPathName());
        }
        else
        {
            ScopedEnvironment::unset ("XDG_CONFIG_HOME");
            ScopedEnvironment::set ("HOME", blocker.getFullPathName());
        }

        {
            auto settings = openSettings();
            EXPECT_FALSE ((*settings)->presetDirectory.isDirectory()) << c.what;
            EXPECT_FALSE ((*settings)->isTipOn()) << c.what;
            (*settings)->setTipOn (true);
            EXPECT_TRUE ((*settings)->isTipOn()) << c.what; // kept in memory for this session

            kwstate::Property property (productPresetFolder());
            EXPECT_EQ (property.propertiesFile, nullptr) << c.what;
        }
        EXPECT_TRUE (blocker.existsAsFile());
        EXPECT_EQ (blocker.loadFileAsString(), "x");
    }
}

TEST (ApplicationSettings, BadSettingsFileIsIgnoredAndKeptUntilASettingChanges)
{
    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
    };

    juce::MemoryBlock binaryGarbage;
    {
        // The inner block ends the stream before the bytes are used; its destructor trims the
        // memory block to what was written.
        juce::MemoryOutputStream out (binaryGarbage, false);
        out.writeInt (0x1234); // the framework's binary-format magic, then a huge count and no data
        out.writeInt (0x7fffffff);
        out.writeString ("tip");
    }

    // The sizes 37 and 42 are the literals' lengths without their terminating zero. Both texts
    // hold a tip of 1, so accepting broken XML or another root would show up as the tip being on.
    const Case cases[] = {
        { "empty", {} },
        { "malformed XML", juce::MemoryBlock ("<PROPERTIES><VALUE name=\"tip\" val=\"1\"", 37) },
        { "other XML root", juce::MemoryBlock ("<OTHER><VALUE name=\"tip\" val=\"1\"/></OTHER>", 42) },
        { "binary garbage", binaryGarbage },
        { "bytes 0xFF", juce::MemoryBlock (64, false) },
    };

    for (const auto& c : cases)
    {
        ScratchFolder scratch ("bad");
        ScopedEnvironment env;
        ScopedEnvironment::set ("XDG_CONFIG_HOME", scratch.folder.getFullPathName());

        auto file = settingsFileIn (scratch.folder);
        file.getParentDirectory().createDirectory();
        // The table is const, so the 0xFF fill is applied to a copy; MemoryBlock (64, false)
        // leaves its bytes uninitialised until then.
        auto bytes = c.bytes;
        if (juce::String (c.what) == "bytes 0xFF")
            bytes.fillWith (0xff);
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

        {
            auto settings = openSettings();
            EXPECT_FALSE ((*settings)->isTipOn()) << c.what;
            EXPECT_TRUE ((*settings)->presetDirectory.isDirectory()) << c.what;
        }
        // Reading waits until the instance has closed, so that a write on close is seen as well.
        juce::MemoryBlock after;
        file.loadFileAsData (after);
        // Compared as byte vectors: MemoryBlock's own comparison hands a null pointer to memcmp when empty.
        const auto asVector = [] (const juce::MemoryBlock& m)
        { return std::vector<char> (m.begin(), m.end()); };
        EXPECT_EQ (asVector (after), asVector (bytes)) << c.what << ": rewritten although nothing changed";

        {
            auto settings = openSettings();
            (*settings)->setTipOn (true);
        }
        auto settings = openSettings();
        EXPECT_TRUE ((*settings)->isTipOn()) << c.what << ": a changed setting replaces the bad file";
    }
}

TEST (ApplicationSettings, SettingsPathTakenByAFolderIsIgnored)
{
    ScratchFolder scratch ("folder-in-the-way");
    ScopedEnvironment env;
    ScopedEnvironment::set ("XDG_CONFIG_HOME", scratch.folder.getFullPathName());

    const auto file = settingsFileIn (scratch.folder);
    // Creates a folder, parents included, at the exact path the settings file needs.
    ASSERT_TRUE (file.createDirectory().wasOk());

    {
        auto settings = openSettings();
        EXPECT_FALSE ((*settings)->isTipOn());
        (*settings)->setTipOn (true); // cannot be saved: the path is a folder
    }
    EXPECT_TRUE (file.isDirectory());
}
