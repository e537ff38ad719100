#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Settings shared by every plugin instance of the process: the user settings file (the tooltip switch
    "tip"), the user preset folder and the names of the factory presets. Reach it only through
    juce::SharedResourcePointer<ApplicationSettings>, so that all holders share one live object.
    Message thread only (never the audio thread). */
class ApplicationSettings final
{
public:
    static constexpr int kNumFactoryPresets = 70;
    /** The first names of factoryPresetNames that have an embedded ".preset" file. */
    static constexpr int kNumEmbeddedFactoryPresets = 36;
    static constexpr const char* kTipKey = "tip";

    ApplicationSettings();
    ~ApplicationSettings();

    /** "Vantrel/Orvane" under the user's configuration folder, read from the environment on each call:
        the folder of the user settings file and of the preset folder "Presets". Any thread. */
    static juce::File getSettingsFolder();

    /** The storage options of the user settings file: Orvane.settings, XML, saved 3000 ms after a
        change, in Vantrel/Orvane under the user's configuration folder. Any thread. */
    static juce::PropertiesFile::Options makeStorageOptions();

    /** What every processor does on construction: sets the storage options, opens the user settings
        file (a missing, unreadable or malformed file loads as empty and is left as it is), caches it in
        userSettings and creates the preset folder "Presets" beside it. Failures to create folders are
        silent: the settings then simply are not saved. Message thread. */
    void configureStorage();

    /** True when the stored "tip" equals "1" ignoring case; any other value, no value or no open
        settings file means off. Message thread. */
    bool isTipOn() const;

    /** True when "tip" holds a value: an earlier session stored the tooltip choice. Message thread. */
    bool hasTipSetting() const;

    /** Stores "tip" as "1" or "0"; the file is written 3000 ms later or when the settings close.
        Does nothing before configureStorage. Message thread. */
    void setTipOn (bool on);

    // Message thread: the settings files, the user preset folder and the factory preset names.
    juce::ApplicationProperties applicationProperties;
    juce::PropertiesFile* userSettings = nullptr;
    juce::File presetDirectory;
    const juce::StringArray factoryPresetNames;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ApplicationSettings)
};
