/*
 * Keeps the per-user settings file, the preset folder beside it and the list of factory preset
 * names. Construction fills only the names; configureStorage then sets the storage options, opens
 * the file and creates the folder. The tooltip methods work through the userSettings pointer set
 * there, and treat a null pointer as no stored choice.
 */
#include "state/ApplicationSettings.h"

#include "parameters/SharedTables.h"

namespace
{
// The order matters: the first 36 names, up to "Vocal Cleaner", are those with an embedded file.
// Too many names fail to compile, but too few leave null entries at the end.
constexpr const char* kFactoryPresetNames[ApplicationSettings::kNumFactoryPresets] = {
    "Default",
    "2 band soft transient shaper",
    "2 band transient shaper",
    "3 band Parallel Bus",
    "Acoustic Kick",
    "Brighten Hi-Hat",
    "Drum Buss",
    "Drum Buss 2",
    "Gated Drums",
    "Jazz Snare",
    "Low End Kick Boost",
    "Old School Drums",
    "Punchy Snare",
    "Snapy Snare",
    "Standard Kick",
    "Tight Kick",
    "Toms",
    "Toms 2",
    "Acoustic Balanced",
    "Acoustic Bright",
    "Electric Guitar Balanced",
    "Electric Guitar Bright",
    "Electric Guitar Clean",
    "Funky Bass Guitar",
    "Funky Guitar",
    "Balanced Piano",
    "Bright Piano",
    "Grand Piano 01",
    "Grand Piano 02",
    "Organ",
    "Vintage Piano",
    "De-ess",
    "Female Vocal",
    "High-End Boost",
    "Parallel Vocal Bus",
    "Vocal Cleaner",
    "4 Peak Boost Boomer",
    "4 Peak Boost Ducker",
    "4 Peak Cut Boomer",
    "4 Peak Cut Ducker",
    "4 Peak Flat Boomer",
    "4 Peak Flat Ducker",
    "Low Boost Boom - Mid Boost Duck",
    "Low Boost Boom - Mid Cut Boom",
    "Low Boost Boom - Mid Cut Duck",
    "Low Boost Boom - Mid Flat Boom",
    "Low Boost Boom - Mid Flat Duck",
    "Low Boost Duck - Mid Boost Boom",
    "Low Boost Duck - Mid Cut Boom",
    "Low Boost Duck - Mid Cut Duck",
    "Low Boost Duck - Mid Flat Boom",
    "Low Boost Duck - Mid Flat Duck",
    "Low Cut Boom - Mid Boost Boom",
    "Low Cut Boom - Mid Boost Duck",
    "Low Cut Boom - Mid Cut Duck",
    "Low Cut Boom - Mid Flat Boom",
    "Low Cut Boom - Mid Flat Duck",
    "Low Cut Duck - Mid Boost Boom",
    "Low Cut Duck - Mid Boost Duck",
    "Low Cut Duck - Mid Cut Boom",
    "Low Cut Duck - Mid Flat Boom",
    "Low Cut Duck - Mid Flat Duck",
    "Low Flat Boom - Mid Boost Boom",
    "Low Flat Boom - Mid Boost Duck",
    "Low Flat Boom - Mid Cut Boom",
    "Low Flat Boom - Mid Cut Duck",
    "Low Flat Boom - Mid Flat Duck",
    "Low Flat Duck - Mid Boost Boom",
    "Low Flat Duck - Mid Boost Duck",
    "Low Flat Duck - Mid Flat Boom",
};

// Adds in table order, so index i is the same preset in both lists.
juce::StringArray makeFactoryPresetNames()
{
    juce::StringArray names;

    for (const auto* name : kFactoryPresetNames)
        names.add (name);

    return names;
}
} // namespace

ApplicationSettings::ApplicationSettings()
    : factoryPresetNames (makeFactoryPresetNames())
{
}

// Destroying applicationProperties closes the file, which first writes a change still waiting for
// its delay.
ApplicationSettings::~ApplicationSettings() = default;

// Not the folder of kwstate::kPropertyPath, which lies under Audio/Presets.
juce::File ApplicationSettings::getSettingsFolder()
{
    return kwstate::getUserConfigDirectory().getChildFile ("Vantrel").getChildFile ("Orvane");
}

juce::PropertiesFile::Options ApplicationSettings::makeStorageOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Orvane";
    options.filenameSuffix = "settings";
    // On Linux the framework resolves a relative folder name against the home folder itself; an
    // absolute one keeps the file under the user's configuration folder.
    options.folderName = getSettingsFolder().getFullPathName();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    // Keys are case-sensitive: "Tip" would not find "tip".
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // A further change restarts the delay, so a burst ends in one write.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

// A repeated call gets the file already open, since ApplicationProperties opens it once.
void ApplicationSettings::configureStorage()
{
    applicationProperties.setStorageParameters (makeStorageOptions());
    // The options must be set before this call, which opens the file. applicationProperties keeps
    // ownership, so closing its files would leave this pointer dangling.
    userSettings = applicationProperties.getUserSettings();

    if (userSettings != nullptr)
    {
        presetDirectory = userSettings->getFile().getParentDirectory().getChildFile ("Presets");
        presetDirectory.createDirectory();
    }
}

bool ApplicationSettings::isTipOn() const
{
    if (userSettings == nullptr)
        return false;

    // A missing key reads as an empty string and so counts as off.
    return userSettings->getValue (kTipKey).equalsIgnoreCase ("1");
}

// Separates a stored "0" from no choice at all; isTipOn returns false for both.
bool ApplicationSettings::hasTipSetting() const
{
    return userSettings != nullptr && userSettings->getValue (kTipKey).isNotEmpty();
}

void ApplicationSettings::setTipOn (bool on)
{
    if (userSettings != nullptr)
        userSettings->setValue (kTipKey, on ? "1" : "0");
}
