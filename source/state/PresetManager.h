#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "state/ApplicationSettings.h"
#include "state/PresetSavePrompts.h"
#include "state/StateAccess.h"

namespace kwstate
{
/** Loads and saves presets (the "OrvaneParameters" and "OrvaneParametersNA" trees), keeps which preset is current
    and holds the plugin's copy of the embedded resource table. Factory presets are embedded and addressed by name;
    user presets are ".preset" files addressed by full path and written only inside the user preset folder.
    Message thread, except access, snapshot, the current preset and isPresetLoaded, which any thread may use. */
class PresetManager final
{
public:
    /** One embedded resource: identifier, original file name, its read-only bytes (followed by a NUL that the size
        does not count) and its size in bytes. */
    struct Entry
    {
        juce::String resourceName;
        juce::String originalFilename;
        const char* data = nullptr;
        juce::int64 size = 0;
    };

    /** Copies the embedded resource table; the preset folder and factory names come from the shared application
        settings. Message thread. */
    PresetManager (juce::AudioProcessorValueTreeState& parameters, juce::AudioProcessorValueTreeState& parametersNA);
    ~PresetManager();

    /** Loads a factory preset by its exact name, or a user preset by absolute file path, into both trees. On
        success sets the current preset, runs onPresetLoaded and raises isPresetLoaded. On failure nothing changes
        (trees, current preset, isFactoryPreset and isPresetLoaded) and the result says why. An empty name does
        nothing and fails. Message thread. */
    juce::Result loadMainPreset (const juce::String& name);

    /** What a save stores: complete copies of both trees (TreeValues::completeCopyOf) with what addPendingValues
        adds, and the current preset's path. */
    struct Snapshot
    {
        juce::ValueTree parameters, parametersNA;
        juce::String presetPath;
    };

    /** Takes a Snapshot in one hold of the state lock, so no load is half done in it and its preset path is the
        one its values came with: what a save stores is what plays. Any thread but the audio thread. */
    Snapshot snapshot();

    /** The current preset: its path and whether it counts as a factory preset. For a factory preset the path is
        name + ".preset" in the working directory; only its file name is used. */
    struct CurrentPreset
    {
        juce::String path;
        bool isFactory = true;
    };

    /** The current preset, read under the state lock: a host may restore a state, and with it another current
        preset, on a thread of its own. Any thread but the audio thread. */
    CurrentPreset getCurrentPreset() const;

    /** Makes path the current preset, under the state lock. Any thread but the audio thread. */
    void setCurrentPreset (const juce::String& path, bool isFactory);

    /** Asks for a name through the prompts that createSavePrompts makes (the owner installs the preset dialogs,
        which run modal loops) and writes the preset file; fails when no prompts can be made. Message thread. */
    juce::Result saveMainPreset();

    /** The save decisions with the questions put through prompts; fails when nothing was written (cancelled,
        refused or a failed write). Message thread. */
    juce::Result saveMainPreset (PresetSavePrompts& prompts);

    /** Text of the embedded file whose original file name is exactly fileName (case-sensitive), read up to its
        NUL with each byte one character; empty when there is no such file or it is empty. Any thread once
        constructed (the table never changes). */
    juce::String getEmbeddedText (const juce::String& fileName) const;

    /** Why name cannot be a user preset's name, or ok. A name is a plain file name: not empty, no path
        separators, no "..", no control characters, no leading or trailing spaces. */
    static juce::Result checkPresetName (const juce::String& name);

    /** True when name is one of the factory preset names, ignoring letter case and surrounding white space. */
    bool isFactoryName (const juce::String& name) const;

    /** The folder a save writes into: the user preset folder for a factory preset, otherwise the current user
        preset's folder when it lies inside the user preset folder, else the user preset folder itself. */
    juce::File getSaveFolder() const;

    /** Preset files larger than this are refused unread. */
    static constexpr juce::int64 kMaxPresetFileBytes = 4 * 1024 * 1024;

    static constexpr const char* kRootTag = "OrvaneParaState";
    static constexpr const char* kPresetProperty = "Preset";
    static constexpr const char* kExtension = ".preset";

    // Any thread: raised after every successful load; the editor's display refresh takes it (true -> false).
    std::atomic<bool> isPresetLoaded{false};
    // Orders the loads and copies of the processor's state and tells listeners which thread runs a load. Any thread.
    StateAccess access;

    // Read-only after construction.
    std::vector<Entry> entries;

private:
    // Message thread: the processor's trees, which outlive this manager.
    juce::AudioProcessorValueTreeState& parameters;
    juce::AudioProcessorValueTreeState& parametersNA;

    // Under the state lock (access): the current preset, which loads, saves and a host's restore set.
    juce::String currentPresetPath;
    bool isFactoryPreset = true;

public:
    // Message thread: the process-wide settings (user preset folder, factory preset names).
    juce::SharedResourcePointer<ApplicationSettings> appSettings;

    // Message thread: run after a successful load has replaced both trees, before isPresetLoaded is raised.
    std::function<void()> onPresetLoaded;

    // Set by the owner: adds to copies of both trees the values decided and not written yet. Runs under the state
    // lock on the thread that asks for a snapshot.
    std::function<void (juce::ValueTree& parameters, juce::ValueTree& parametersNA)> addPendingValues;

    // Message thread: makes the questions a save without explicit prompts puts to the user.
    std::function<std::unique_ptr<PresetSavePrompts>()> createSavePrompts;

private:
    /** Checks a preset and, when it is sound, sets both trees from it inside one load, then runs whenApplied still
        inside it. */
    juce::Result applyPresetXml (const juce::XmlElement& xml, const std::function<void()>& whenApplied);
    void fillEntries();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace kwstate
