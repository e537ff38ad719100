#pragma once

#include <BinaryData.h>
#include <juce_data_structures/juce_data_structures.h>

namespace kwtest
{
/** Text of an embedded file by its original file name (exact match), empty when absent.
    Reads the table the build generates, so a missing resource shows up as an empty text. */
inline juce::String embeddedText (const juce::String& originalName)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (originalName != BinaryData::originalFilenames[i])
            continue;

        int size = 0;
        const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        return data != nullptr && size > 0 ? juce::String::fromUTF8 (data, size) : juce::String();
    }
    return {};
}

/** The embedded file parsed as a value tree; invalid when absent or unparsable. */
inline juce::ValueTree embeddedTree (const juce::String& originalName)
{
    return juce::ValueTree::fromXml (embeddedText (originalName));
}
} // namespace kwtest
