/*
 * Carries a settings import or export from the file dialog to the step that the page supplies, and
 * reports a failed step through notify. A load goes from chooseFileToImport to importFrom. A save
 * goes from chooseFileToExport to exportTo, which fixes the extension and may ask about replacing,
 * and then to write. Dialogs and questions can answer after this object is gone, so their
 * callbacks hold a weak reference. The static functions keep no state and handle the XML itself.
 */
#include "panel/SettingFileExchange.h"

#include "gui/NoticeWindow.h"
#include "parameters/SharedTables.h"

namespace kwpanel
{
namespace
{
constexpr const char* kPattern = "*.xml";
constexpr const char* kExtension = "xml";
} // namespace

SettingFileExchange::SettingFileExchange (juce::Component& ownerToUse, const juce::String& subjectName,
                                          const juce::String& defaultName)
    : owner (ownerToUse), subject (subjectName), defaultFileName (defaultName)
{
    notify = [] (const juce::String& title, const juce::String& message) { kwgui::showNotice (title, message); };
    confirmReplace = [this] (const juce::File&, std::function<void (bool)> answer)
    { kwgui::askToReplaceFile (&owner, std::move (answer)); };
}

SettingFileExchange::~SettingFileExchange() = default;

const juce::File& SettingFileExchange::getSettingDirectory()
{
    return kSettingDirectory;
}

juce::Result SettingFileExchange::readSettings (const juce::File& file, std::unique_ptr<juce::XmlElement>& root)
{
    // Cleared first, so after any failure root is null and cannot be mistaken for an earlier
    // document.
    root.reset();
    const auto name = "\"" + file.getFullPathName() + "\"";
    if (!file.existsAsFile())
        return juce::Result::fail (name + " does not exist.");
    // Checked before loading, so an oversized file never gets into memory. A file of exactly
    // 1,048,576 bytes still passes.
    if (file.getSize() > kMaxFileBytes)
        return juce::Result::fail (name + " is too large to be a settings file.");

    // Parsed from text, so the document cannot pull in other files through external entities.
    juce::XmlDocument document (file.loadFileAsString());
    auto element = document.getDocumentElement();
    if (element == nullptr)
        return juce::Result::fail (name + " could not be read: " + document.getLastParseError());
    if (!element->hasTagName (kRootTag))
        return juce::Result::fail (name + " is not a settings file: its root element is <" + element->getTagName() +
                                   ">.");
    // Handed over only after every check has passed, so a successful result means that root is not
    // null.
    root = std::move (element);
    return juce::Result::ok();
}

const juce::XmlElement* SettingFileExchange::findSetting (const juce::XmlElement& root, const char* tag)
{
    // Deeper levels are not searched, and the first of several matches wins. The returned pointer
    // belongs to root and must not be used after root is destroyed.
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

juce::Result SettingFileExchange::writeSettings (const juce::XmlElement& root, const juce::File& file)
{
    if (!root.writeTo (file))
        return juce::Result::fail ("\"" + file.getFullPathName() + "\" could not be written.");
    return juce::Result::ok();
}

void SettingFileExchange::chooseFileToImport (FileStep import)
{
    // launchAsync returns at once, so the chooser has to live in a member while its dialog is
    // open. Starting another import or export replaces it and thereby ends the earlier dialog.
    chooser = std::make_unique<juce::FileChooser> ("Load the " + subject + " settings...", getSettingDirectory(),
                                                   kPattern, true, false, nullptr);
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::WeakReference<SettingFileExchange> (this),
                           step = std::move (import)] (const juce::FileChooser& c)
                          {
                              // A cancelled dialog yields an empty File, which ends the import
                              // silently. The step was moved into the callback, so it outlives the
                              // call that opened the dialog.
                              if (safe != nullptr && c.getResult() != juce::File())
                                  safe->importFrom (c.getResult(), step);
                          });
}

void SettingFileExchange::chooseFileToExport (FileStep write)
{
    // The dialog does not ask about replacing: the extension may still change the name, so exportTo asks
    // about the file it really writes.
    chooser = std::make_unique<juce::FileChooser> ("Save the " + subject + " settings...",
                                                   getSettingDirectory().getChildFile (defaultFileName), kPattern,
                                                   true, false, nullptr);
    chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles,
                          [safe = juce::WeakReference<SettingFileExchange> (this),
                           step = std::move (write)] (const juce::FileChooser& c)
                          {
                              if (safe != nullptr && c.getResult() != juce::File())
                                  safe->exportTo (c.getResult(), step);
                          });
}

void SettingFileExchange::importFrom (const juce::File& file, const FileStep& import)
{
    // The step runs in any case; notify is called only on failure, and may be empty. Success is
    // not announced.
    if (const auto result = import (file); result.failed() && notify != nullptr)
        notify ("Can't load the " + subject + " settings", result.getErrorMessage());
}

void SettingFileExchange::exportTo (const juce::File& chosen, FileStep step)
{
    // Replaces an extension or adds a missing one: both "dark.txt" and "dark" become "dark.xml".
    // The existence check has to use this name, because the dialog only saw the one typed.
    const auto file = chosen.withFileExtension (kExtension);
    // A new file needs no question. Emptying confirmReplace turns the question off, and existing
    // files are then written straight away.
    if (!file.exists() || confirmReplace == nullptr)
    {
        write (file, step);
        return;
    }
    // The answer may come long after this function has returned, so the file and the step are
    // captured by value. A "no" ends the export without a message.
    confirmReplace (file, [safe = juce::WeakReference<SettingFileExchange> (this), file,
                           step = std::move (step)] (bool replace)
                    {
                        if (safe != nullptr && replace)
                            safe->write (file, step);
                    });
}

void SettingFileExchange::write (const juce::File& file, const FileStep& step)
{
    // Both routes out of exportTo, direct and confirmed, end here, so a failed write is reported
    // in one place.
    if (const auto result = step (file); result.failed() && notify != nullptr)
        notify ("Can't save the " + subject + " settings", result.getErrorMessage());
}
} // namespace kwpanel
