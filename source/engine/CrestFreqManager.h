#pragma once

#include "engine/OneParaVals.h"

#include <juce_data_structures/juce_data_structures.h>

#include <utility>
#include <vector>

namespace kwp
{
/**
    Holds the automatic attack and release tables: the tree "CrestFreqParams" with one group
    per table ("Attack", "Release"), each with "Bands" (n "Vals": main, target, peak, rms, mix)
    and "CrossPoints" (n - 1 "Cross": val, fade), and one OneParaVals per group.
    Message thread; the groups' values may be read on any thread.
*/
class CrestFreqManager final
{
public:
    CrestFreqManager();
    ~CrestFreqManager();

    /** Rebuilds the tree and the groups: one group per (name, number of regions). Message thread. */
    void setGroups (const std::vector<std::pair<juce::String, int>>& groupList);

    /** Copies a table file's tree ("Bands" first, "CrossPoints" second, matched by position)
        into group groupIndex; values missing from the file read as 0. Message thread. */
    void loadPreset (juce::ValueTree preset, int groupIndex);

    /** Parses table text (as read from an embedded file) and loads it into a group; an empty or
        unparsable text gives zeros for the group. Message thread. */
    void loadPresetText (const juce::String& xmlText, int groupIndex);

    juce::OwnedArray<OneParaVals>& getGroups() noexcept { return groups; }
    juce::ValueTree getTree() const { return tree; }

private:
    juce::ValueTree tree{"CrestFreqParams"};
    juce::OwnedArray<OneParaVals> groups;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CrestFreqManager)
};
} // namespace kwp
