#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace kwpanel
{
/** The file side of a settings page's import and export: the load and save dialogs, the ".xml" extension,
    the question before a file is replaced and the message when a file cannot be read or written. The page
    supplies what reads or writes one file. Message thread. */
class SettingFileExchange final
{
public:
    /** What one file step does; a failure carries the message shown to the user. */
    using FileStep = std::function<juce::Result (const juce::File&)>;

    /** `owner` is the page (a pending question is dropped when it goes); `subject` names the settings in the
        dialogs' titles ("colour" gives "Load the colour settings..."); `defaultFileName` is where the save
        dialog starts, in the shared settings folder. */
    SettingFileExchange (juce::Component& owner, const juce::String& subject, const juce::String& defaultFileName);
    ~SettingFileExchange();

    /** Opens the load dialog at the shared settings folder; a chosen file goes to importFrom. */
    void chooseFileToImport (FileStep import);

    /** Opens the save dialog at the default file; a chosen file goes to exportTo. */
    void chooseFileToExport (FileStep write);

    /** Runs an import of file and tells the user when it fails. */
    void importFrom (const juce::File& file, const FileStep& import);

    /** Writes to the chosen file with its extension set to ".xml", after asking when that file exists already,
        and tells the user when the write fails. */
    void exportTo (const juce::File& chosen, FileStep write);

    /** The folder the dialogs start in, shared by the settings pages of all products of the maker. */
    static const juce::File& getSettingDirectory();

    /** Root element of both settings files (colours and controls). */
    static constexpr const char* kRootTag = "colour_setting";
    /** Larger files are refused unread. */
    static constexpr juce::int64 kMaxFileBytes = 1024 * 1024;

    /** Parses a settings file into root; fails, saying why, unless it is XML with the root element kRootTag. */
    static juce::Result readSettings (const juce::File& file, std::unique_ptr<juce::XmlElement>& root);

    /** The first direct child of root named tag in any letter case, or null. */
    static const juce::XmlElement* findSetting (const juce::XmlElement& root, const char* tag);

    /** Writes root to file (UTF-8 declaration, CR LF line ends), replacing it whole or not at all. */
    static juce::Result writeSettings (const juce::XmlElement& root, const juce::File& file);

    // Message thread, replaceable (tests stub them). How a failure is told (title, message); by default a
    // window with an "OK" button.
    std::function<void (const juce::String&, const juce::String&)> notify;
    // Asks whether an existing file may be replaced and answers through the callback, now or later.
    std::function<void (const juce::File&, std::function<void (bool)>)> confirmReplace;

private:
    void write (const juce::File& file, const FileStep& step);

    juce::Component& owner;
    const juce::String subject;
    const juce::String defaultFileName;
    // Message thread: the dialog of the last import or export, alive while it is open.
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SettingFileExchange)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingFileExchange)
};
} // namespace kwpanel
