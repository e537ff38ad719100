/*
 * Opens a settings file inside a folder, making the folder first; the default constructor
 * delegates to the other one, so both share a single failure path.
 */
#include "state/Property.h"

#include "parameters/SharedTables.h"

namespace kwstate
{
// The shared constant tables define both; they are initialised before these (included above).
const juce::File Property::kPath = kPropertyPath;
const juce::File Property::kUIPath = kPropertyUIPath;

Property::Property()
    : Property (kPath)
{
}

Property::Property (const juce::File& folder)
{
    // An existing folder short-circuits the creation. createDirectory also makes missing parents,
    // so a return here means the path really could not be made.
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return;

    propertiesFile = std::make_unique<juce::PropertiesFile> (folder.getChildFile ("ui.xml"), makeOptions());
}

Property::~Property() = default;

juce::PropertiesFile::Options Property::makeOptions()
{
    juce::PropertiesFile::Options options;
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}
} // namespace kwstate
