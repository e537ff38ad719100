/*
 * Builds the tree that holds the automatic time tables, along with the objects that watch it, and
 * fills it from table files. setGroups lays out the zero-filled structure first. loadPreset then
 * writes values into that structure without changing its shape, and loadPresetText does the same
 * starting from XML text. The groups must exist before a table is loaded, since a load into an
 * index without a group does nothing.
 */
#include "engine/CrestFreqManager.h"

namespace kwp
{
CrestFreqManager::CrestFreqManager() = default;

CrestFreqManager::~CrestFreqManager()
{
    // the groups listen to the tree: delete them (last first) before the tree goes
    while (!groups.isEmpty())
        groups.removeLast();
}

void CrestFreqManager::setGroups (const std::vector<std::pair<juce::String, int>>& groupList)
{
    tree.removeAllChildren (nullptr);
    groups.clear();

    for (const auto& [name, regionCount] : groupList)
    {
        // A count below 1 becomes 1, so a group has at least one region; 3 regions give 3 "Vals"
        // and 2 "Cross".
        const auto regions = std::max (1, regionCount);
        juce::ValueTree group (name);
        juce::ValueTree bands ("Bands");
        for (int i = 0; i < regions; ++i)
        {
            juce::ValueTree vals ("Vals");
            for (const auto* property : {"main", "target", "peak", "rms", "mix"})
                vals.setProperty (property, 0, nullptr);
            bands.appendChild (vals, nullptr);
        }
        juce::ValueTree crossPoints ("CrossPoints");
        for (int i = 0; i + 1 < regions; ++i)
            crossPoints.appendChild (
                juce::ValueTree ("Cross").setProperty ("val", 0, nullptr).setProperty ("fade", 0, nullptr), nullptr);
        // "Bands" must stay child 0 and "CrossPoints" child 1, because loadPreset pairs them with
        // the file's children by position.
        group.appendChild (bands, nullptr);
        group.appendChild (crossPoints, nullptr);

        tree.appendChild (group, nullptr);
        groups.add (new OneParaVals (group, name));
    }
}

void CrestFreqManager::loadPreset (juce::ValueTree preset, int groupIndex)
{
    auto dest = tree.getChild (groupIndex);
    if (!dest.isValid())
        return;

    for (int i = 0; i < dest.getNumChildren(); ++i)
    {
        auto destList = dest.getChild (i);
        const auto sourceList = preset.getChild (i);
        for (int k = 0; k < destList.getNumChildren(); ++k)
        {
            auto destItem = destList.getChild (k);
            const auto sourceItem = sourceList.getChild (k);
            // Goes through the destination's own properties, so extra regions or properties in the
            // source are ignored.
            for (int p = 0; p < destItem.getNumProperties(); ++p)
            {
                const auto name = destItem.getPropertyName (p);
                destItem.setProperty (name, sourceItem.getProperty (name), nullptr);
            }
        }
    }
}

void CrestFreqManager::loadPresetText (const juce::String& xmlText, int groupIndex)
{
    loadPreset (juce::ValueTree::fromXml (xmlText), groupIndex);
}
} // namespace kwp
