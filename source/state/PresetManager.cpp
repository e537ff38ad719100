/*
 * Loads presets from embedded resources or user files and saves the current state as a user
 * preset. A load goes from text to XML, then through sanitisedState, and reaches the two live
 * parameter trees once both sections have been found; the current path changes in the same step. A
 * save runs the other way: the prompts settle a name, snapshot copies both trees under the lock,
 * and the live tree and path are updated after the file is written. Failures come back as a
 * juce::Result whose text is meant for the user.
 */
#include "state/PresetManager.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <set>

#include "BinaryData.h"
#include "state/TreeValues.h"

namespace kwstate
{
namespace
{
const juce::Identifier kParamTag ("PARAM");
const juce::Identifier kIdProperty ("id");
const juce::Identifier kValueProperty ("value");

// The parameter reports its default on the normalised 0 to 1 scale, while the trees store plain
// values, so it is converted: on a linear range of 0 to 10, 0.5 becomes 5.
float plainDefaultOf (const juce::RangedAudioParameter& p)
{
    return p.convertFrom0to1 (p.getDefaultValue());
}

/** A stored value as a finite number, or nothing when it is not one (text, "nan", "inf", trailing junk). */
std::optional<double> parseNumber (const juce::var& v)
{
    // Values set in code can arrive as numbers, and a bool counts as 0 or 1. Values read from
    // preset XML arrive as text and take the branch below.
    if (v.isInt() || v.isInt64() || v.isDouble() || v.isBool())
    {
        const auto d = static_cast<double> (v);
        return std::isfinite (d) ? std::optional<double> (d) : std::nullopt;
    }
    if (!v.isString())
        return std::nullopt;

    const auto text = v.toString().trim().toStdString();
    if (text.empty())
        return std::nullopt;

    double d = 0.0;
    const auto* first = text.data();
    const auto* last = first + text.size();
    // std::from_chars skips no leading spaces and rejects a plus sign, hence the trim above and
    // this step.
    if (*first == '+')
        ++first;
    // The whole text must be consumed: "1.5dB" stops at the "d", so end differs from last and
    // nothing is returned. The parse ignores the locale, so the decimal separator is a point on
    // every system.
    const auto [end, error] = std::from_chars (first, last, d);
    if (error != std::errc() || end != last || !std::isfinite (d))
        return std::nullopt;
    return d;
}

/** The state a tree takes from a preset section: every known parameter gets exactly one PARAM with a value
    inside its range (a missing value means the default, an unreadable one keeps the current value, a
    parameter without a PARAM keeps its current value); unknown elements are carried along untouched. */
juce::ValueTree sanitisedState (const juce::AudioProcessorValueTreeState& apvts, const juce::ValueTree& section)
{
    juce::ValueTree result (apvts.state.getType());
    result.copyPropertiesFrom (section, nullptr);

    // IDs already given a PARAM. The first occurrence in the section wins, and the loop at the end
    // uses the set to find the parameters that are still missing.
    std::set<juce::String> seen;
    for (const auto& child : section)
    {
        auto* p = child.hasType (kParamTag) ? apvts.getParameter (child[kIdProperty].toString()) : nullptr;
        if (p == nullptr)
        {
            result.appendChild (child.createCopy(), nullptr);
            continue;
        }
        if (!seen.insert (p->paramID).second)
            continue; // a later duplicate would silently take over the parameter

        // Works on a copy, since a ValueTree is a reference and the section itself would otherwise
        // change.
        auto copy = child.createCopy();
        if (!copy.hasProperty (kValueProperty))
            copy.setProperty (kValueProperty, plainDefaultOf (*p), nullptr);
        else if (const auto number = parseNumber (copy[kValueProperty]))
            copy.setProperty (kValueProperty, p->getNormalisableRange().snapToLegalValue ((float)*number), nullptr);
        else
            copy.setProperty (kValueProperty, TreeValues::plainValueOf (*p), nullptr);
        result.appendChild (copy, nullptr);
    }

    // Fills the gaps with current values, so a preset that does not mention a parameter leaves it
    // where it is.
    for (auto* p : TreeValues::parametersOf (apvts))
    {
        if (seen.count (p->paramID) != 0)
            continue;
        juce::ValueTree param (kParamTag);
        param.setProperty (kIdProperty, p->paramID, nullptr);
        param.setProperty (kValueProperty, TreeValues::plainValueOf (*p), nullptr);
        result.appendChild (param, nullptr);
    }
    return result;
}

/** The preset name in a path: its file name without the extension. */
juce::String presetNameOfPath (const juce::String& path)
{
    // Text without a slash is taken whole, and only the last extension goes: "/a/Bass.v2.xml"
    // gives "Bass.v2".
    const auto fileName = path.fromLastOccurrenceOf ("/", false, false);
    return fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
}

// Covers the characters below the space, then 0x7f to 0x9f; the no-break space 0xa0 is not
// counted.
bool isControlCharacter (juce::juce_wchar c)
{
    return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// A common file system limit for one name, counted in UTF-8 bytes with the extension included, so
// an accented letter may take two.
constexpr size_t kMaxFileNameBytes = 255;
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parametersToUse,
                              juce::AudioProcessorValueTreeState& parametersNAToUse)
    : parameters (parametersToUse), parametersNA (parametersNAToUse)
{
    fillEntries();
}

PresetManager::~PresetManager() = default;

// The identifier and file name lists run in parallel by index. An entry keeps a pointer to the
// embedded bytes, which live as long as the program, so no preset text is copied here.
void PresetManager::fillEntries()
{
    entries.reserve ((size_t)BinaryData::namedResourceListSize);
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const char* identifier = BinaryData::namedResourceList[i];
        const char* fileName = BinaryData::originalFilenames[i];
        int size = 0;
        const char* data = BinaryData::getNamedResource (identifier, size);
        entries.push_back ({identifier != nullptr ? juce::String::fromUTF8 (identifier) : juce::String(),
                            fileName != nullptr ? juce::String::fromUTF8 (fileName) : juce::String(), data,
                            (juce::int64)size});
    }
}

// An unknown name, missing data and an empty resource all give an empty string, which
// loadMainPreset reports as an unavailable preset.
juce::String PresetManager::getEmbeddedText (const juce::String& fileName) const
{
    for (const auto& entry : entries)
    {
        if (entry.originalFilename != fileName)
            continue;
        if (entry.data == nullptr || entry.size <= 0 || entry.data[0] == 0)
            return {};

        // Each byte is one character (Latin-1), read up to the first NUL.
        std::vector<juce::juce_wchar> characters;
        // One extra place for the closing zero, which CharPointer_UTF32 needs to find the end. The
        // cast through unsigned char below keeps byte 0xE9 as 233 where a signed char would give a
        // negative number.
        characters.reserve ((size_t)entry.size + 1);
        for (juce::int64 i = 0; i < entry.size && entry.data[i] != 0; ++i)
            characters.push_back ((juce::juce_wchar) (unsigned char)entry.data[i]);
        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }
    return {};
}

// Ignores case and outer spaces, so a user preset cannot differ from a factory one by those alone.
bool PresetManager::isFactoryName (const juce::String& name) const
{
    const auto trimmed = name.trim();
    for (const auto& factoryName : appSettings->factoryPresetNames)
        if (trimmed.equalsIgnoreCase (factoryName))
            return true;
    return false;
}

// Returns the first rule broken. Control characters are tested before outer spaces, so a trailing
// tab or newline is reported as a control character.
juce::Result PresetManager::checkPresetName (const juce::String& name)
{
    if (name.isEmpty())
        return juce::Result::fail ("The preset name is empty.");
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
        if (isControlCharacter (*p))
            return juce::Result::fail ("A preset name cannot contain control characters.");
    if (name != name.trim())
        return juce::Result::fail ("A preset name cannot begin or end with a space.");
    // With separators refused here and ".." below, the name cannot lead out of the folder it is
    // saved in.
    if (name.containsAnyOf ("/\\"))
        return juce::Result::fail ("A preset name cannot contain \"/\" or \"\\\".");
    if (name.contains (".."))
        return juce::Result::fail ("A preset name cannot contain \"..\".");
    if ((name + kExtension).getNumBytesAsUTF8() > kMaxFileNameBytes)
        return juce::Result::fail ("The preset name is too long.");
    return juce::Result::ok();
}

// A user preset loaded from a subfolder of the preset folder is saved beside its source; in all
// other cases the preset folder itself is used. The path must be absolute before a juce::File is
// built from it.
juce::File PresetManager::getSaveFolder() const
{
    const auto presetFolder = appSettings->presetDirectory;
    const auto current = getCurrentPreset();
    if (current.isFactory || presetFolder == juce::File() || !juce::File::isAbsolutePath (current.path))
        return presetFolder;

    const auto folder = juce::File (current.path).getParentDirectory();
    return (folder == presetFolder || folder.isAChildOf (presetFolder)) ? folder : presetFolder;
}

// The name is either a factory preset name, which is tried first, or the absolute path of a file.
juce::Result PresetManager::loadMainPreset (const juce::String& name)
{
    if (name.isEmpty())
        return juce::Result::fail ("No preset was given.");

    std::unique_ptr<juce::XmlElement> xml;
    juce::String path;
    const bool isFactory = appSettings->factoryPresetNames.contains (name);
    const auto description = isFactory ? "The factory preset \"" + name + "\"" : "The preset file \"" + name + "\"";

    if (isFactory)
    {
        const auto text = getEmbeddedText (name + kExtension);
        if (text.isEmpty())
            return juce::Result::fail (description + " is not available.");
        juce::XmlDocument document (text);
        xml = document.getDocumentElement();
        if (xml == nullptr)
            return juce::Result::fail (description + " is damaged: " + document.getLastParseError());
        // No file is opened at this path. It gives the factory preset the same form as a user
        // preset, so presetNameOfPath works on both, and the isFactory flag keeps getSaveFolder
        // from using its folder.
        path = juce::File::getCurrentWorkingDirectory().getChildFile (name + kExtension).getFullPathName();
    }
    else
    {
        if (!juce::File::isAbsolutePath (name))
            return juce::Result::fail ("\"" + name + "\" is neither a factory preset nor a preset file path.");
        const juce::File file (name);
        if (!file.existsAsFile())
            return juce::Result::fail (description + " does not exist.");
        // Checked before reading, so an oversized file is never brought into memory.
        if (file.getSize() > kMaxPresetFileBytes)
            return juce::Result::fail (description + " is too large to be a preset.");

        // Parsed from text, so the document cannot pull in other files through external entities.
        juce::XmlDocument document (file.loadFileAsString());
        xml = document.getDocumentElement();
        if (xml == nullptr)
            return juce::Result::fail (description + " is not a valid preset: " + document.getLastParseError());
        path = file.getFullPathName();
    }

    // The callback runs only if the preset was accepted, while the load scope is still open, so
    // the path changes along with the trees. onPresetLoaded therefore runs before isPresetLoaded
    // is set.
    if (const auto applied = applyPresetXml (*xml, [&] {
            setCurrentPreset (path, isFactory);
            if (onPresetLoaded != nullptr)
                onPresetLoaded();
        });
        applied.failed())
        return juce::Result::fail (description + " " + applied.getErrorMessage());

    isPresetLoaded.store (true);
    return juce::Result::ok();
}

// Both trees and the path are taken under one lock, so they belong to the same moment. The
// optional hook then works on the snapshot's trees.
PresetManager::Snapshot PresetManager::snapshot()
{
    const StateAccess::ScopedLock lock (access.getLock());
    Snapshot copy{TreeValues::completeCopyOf (parameters), TreeValues::completeCopyOf (parametersNA),
                  currentPresetPath};
    if (addPendingValues != nullptr)
        addPendingValues (copy.parameters, copy.parametersNA);
    return copy;
}

PresetManager::CurrentPreset PresetManager::getCurrentPreset() const
{
    const StateAccess::ScopedLock lock (access.getLock());
    return {currentPresetPath, isFactoryPreset};
}

void PresetManager::setCurrentPreset (const juce::String& path, bool isFactory)
{
    const StateAccess::ScopedLock lock (access.getLock());
    currentPresetPath = path;
    isFactoryPreset = isFactory;
}

// Error texts start with a verb because loadMainPreset puts the preset's description in front:
// "The preset file "x" is incomplete: ...". If both sections are missing, the one for the host
// parameters is named.
juce::Result PresetManager::applyPresetXml (const juce::XmlElement& xml, const std::function<void()>& whenApplied)
{
    if (!xml.hasTagName (kRootTag))
        return juce::Result::fail ("is not a preset: its root element is <" + xml.getTagName() + ">.");

    const auto tree = juce::ValueTree::fromXml (xml);
    const auto hostSection = tree.getChildWithName (parameters.state.getType());
    const auto naSection = tree.getChildWithName (parametersNA.state.getType());
    if (!hostSection.isValid() || !naSection.isValid())
        return juce::Result::fail ("is incomplete: it lacks the <" +
                                   (hostSection.isValid() ? parametersNA : parameters).state.getType().toString() +
                                   "> section.");

    // Both sections are checked before either tree changes, so a bad preset leaves both trees as they were.
    auto hostState = sanitisedState (parameters, hostSection);
    auto naState = sanitisedState (parametersNA, naSection);
    // Opened after the checks and held until return, so it spans both replacements and the
    // callback.
    const StateAccess::ScopedLoad load (access);
    TreeValues::replaceState (parameters, hostState);
    TreeValues::replaceState (parametersNA, naState);
    whenApplied();
    return juce::Result::ok();
}

juce::Result PresetManager::saveMainPreset()
{
    const auto prompts = createSavePrompts != nullptr ? createSavePrompts() : nullptr;
    if (prompts == nullptr)
        return juce::Result::fail ("There is no way to ask for the preset's name.");
    return saveMainPreset (*prompts);
}

juce::Result PresetManager::saveMainPreset (PresetSavePrompts& prompts)
{
    const auto name = prompts.askForName (presetNameOfPath (getCurrentPreset().path));

    // Closes the prompts and returns the reason; used for the exits taken while the user is still
    // being asked.
    const auto stop = [&prompts] (const juce::String& reason)
    {
        prompts.finishAsking();
        return juce::Result::fail (reason);
    };

    if (name.isEmpty())
        return stop ("Saving was cancelled.");

    // Comes before the general name check, so a factory name with stray outer spaces is refused as
    // a factory name and not for its spaces.
    if (isFactoryName (name))
    {
        prompts.refuseFactoryName();
        return stop ("\"" + name.trim() + "\" is a factory preset and cannot be overwritten.");
    }

    if (const auto check = checkPresetName (name); check.failed())
    {
        prompts.refuseName (check.getErrorMessage());
        return stop (check.getErrorMessage());
    }

    const auto folder = getSaveFolder();
    // Reports failures of the save itself. The prompts have to be told that asking is finished
    // first, as both paths below do.
    const auto fail = [&prompts] (const juce::String& reason)
    {
        prompts.reportFailure (reason);
        return juce::Result::fail (reason);
    };

    if (folder == juce::File())
    {
        prompts.finishAsking();
        return fail ("The user preset folder is not set.");
    }

    const auto file = folder.getChildFile (name + kExtension);
    if (file.existsAsFile() && !prompts.confirmOverwrite())
        return stop ("Saving was cancelled.");
    prompts.finishAsking();

    // existsAsFile is false for a folder, so one with this name gets past the overwrite question
    // and is caught here.
    if (file.isDirectory())
        return fail ("\"" + file.getFullPathName() + "\" is a folder.");
    if (const auto created = folder.createDirectory(); created.failed())
        return fail ("The preset folder could not be created: " + created.getErrorMessage());

    juce::ValueTree root (kRootTag);
    auto copy = snapshot();
    root.appendChild (copy.parameters, nullptr);
    // The name goes into the copy first; the live tree receives it after a successful write, so a
    // failed save leaves the live property and the current path as they were.
    copy.parametersNA.setProperty (kPresetProperty, name, nullptr);
    root.appendChild (copy.parametersNA, nullptr);

    const auto xml = root.createXml();
    if (xml == nullptr || !xml->writeTo (file))
        return fail ("The preset could not be written to \"" + file.getFullPathName() + "\".");

    // A host may copy the state (and the current preset) on another thread meanwhile.
    const StateAccess::ScopedLock lock (access.getLock());
    parametersNA.state.setProperty (kPresetProperty, name, nullptr);
    currentPresetPath = file.getFullPathName();
    return juce::Result::ok();
}
} // namespace kwstate
