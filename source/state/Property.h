#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace kwstate
{
/** The per-instance properties file "ui.xml" in the firm's product preset folder. Construction
    creates the folder when it is missing and loads the file when it exists; nothing reads or writes
    a key of it, so the file itself is never written. Message thread (processor construction). */
class Property final
{
public:
    /** "Audio/Presets/Vantrel/Orvane" under the user's configuration folder; fixed at first use. */
    static const juce::File kPath;
    /** kPath's child "ui.xml". */
    static const juce::File kUIPath;

    /** Opens kPath's "ui.xml". */
    Property();

    /** Opens "ui.xml" in another folder (used by tests to exercise unwritable locations). When the
        folder is missing and cannot be made, propertiesFile stays null; nothing is reported. */
    explicit Property (const juce::File& folder);

    ~Property();

    /** The options of "ui.xml": XML, case-sensitive keys, saved 3000 ms after a change. Any thread. */
    static juce::PropertiesFile::Options makeOptions();

    // Message thread: null when the folder could not be made.
    std::unique_ptr<juce::PropertiesFile> propertiesFile;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Property)
};
} // namespace kwstate
