/*
 * Edits the interface colours through rows that act as a working copy of uiBase. loadSetting fills
 * the rows from uiBase, and saveSetting copies them back before saveToAPVTS stores them. A reset
 * changes the rows first and saves from them, while an import runs the other way: uiBase first,
 * then the rows. The rows, the name, tag and factory tables and uiBase.colours share one index, so
 * reordering one of them alone would attach colours to the wrong role.
 */
#include "panel/ColourSettingPanel.h"

#include "panel/SettingRowLayout.h"
#include "parameters/SharedTables.h"

namespace kwpanel
{
namespace
{
using kwgui::ColourOpacitySelector;

// Factory colours of the first eight roles, and the factory colour maps ("Default Dark", "Seaborn Bright Dark").
constexpr std::array<juce::uint32, ColourSettingPanel::kNumFileColours> kFactoryColours{
    0xfff7f6f4, 0xff141009, 0xff000000, 0xff46423e, 0x1af7f6f4, 0x1af7f6f4, 0x1afc12c5, 0x40f7f6f4};
// Selector item ids, which are one above the map index kept in uiBase: id 2 stands for index 1 and
// id 6 for index 5.
constexpr int kFactoryColourMap1Id = 2;
constexpr int kFactoryColourMap2Id = 6;

// Clamps before narrowing to eight bits, so 300 becomes 255 instead of wrapping to 44. A missing
// attribute reads as 0.
juce::uint8 channel (const juce::XmlElement& element, const char* name)
{
    return static_cast<juce::uint8> (juce::jlimit (0, 255, element.getIntAttribute (name)));
}
} // namespace

const std::array<const char*, ColourSettingPanel::kNumRows> ColourSettingPanel::kSelectorNames{
    "Text Colour", "Background Colour", "Shadow Colour", "Glow Colour", "Pre Colour",          "Post Colour",
    "Side Colour", "Grid Colour",       "Tag Colour",    "Gain Colour", "Side Loudness Colour"};

const std::array<const char*, ColourSettingPanel::kNumFileColours> ColourSettingPanel::kTagNames{
    "text_colour", "background_colour", "shadow_colour", "glow_colour",
    "pre_colour",  "post_colour",       "side_colour",   "grid_colour"};

ColourSettingPanel::ColourSettingPanel (kwgui::UIBase& base)
    : uiBase (base), nameLAF (base), colourMap1Selector (base), colourMap2Selector (base)
{
    // The last argument is false for indices 0 to 3 and true from 4 on. All rows must exist before
    // loadSetting, which dereferences each of them.
    for (size_t i = 0; i < kNumRows; ++i)
        selectors[i] = std::make_unique<ColourOpacitySelector> (base, *this, i >= kNumRowsWithoutOpacity);

    // An existing directory is left as it is, so this can run at every construction.
    SettingFileExchange::getSettingDirectory().createDirectory();

    for (size_t i = 0; i < kNumRows; ++i)
    {
        SettingRowLayout::setUpLabel (selectorLabels[i], kSelectorNames[i], juce::Justification::centredRight, nameLAF);
        addAndMakeVisible (selectorLabels[i]);
        addAndMakeVisible (*selectors[i]);
    }

    SettingRowLayout::setUpLabel (colourMap1Label, "Colour Map 1", juce::Justification::centredRight, nameLAF);
    addAndMakeVisible (colourMap1Label);
    addAndMakeVisible (colourMap1Selector);
    SettingRowLayout::setUpLabel (colourMap2Label, "Colour Map 2", juce::Justification::centredRight, nameLAF);
    addAndMakeVisible (colourMap2Label);
    addAndMakeVisible (colourMap2Selector);

    // A click on a label goes to the label and not to its parent, so the panel registers as a
    // listener to receive it in mouseDown.
    for (auto* label : {&importLabel, &exportLabel})
    {
        SettingRowLayout::setUpLabel (*label, label == &importLabel ? "Import Colours" : "Export Colours", juce::Justification::centred,
                    nameLAF);
        label->addMouseListener (this, false);
        label->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        addAndMakeVisible (*label);
    }

    loadSetting();
}

// Stops listening to the two action labels and clears the look-and-feel of every label while
// nameLAF still exists.
ColourSettingPanel::~ColourSettingPanel()
{
    importLabel.removeMouseListener (this);
    exportLabel.removeMouseListener (this);
    for (auto* label : {&importLabel, &exportLabel, &colourMap1Label, &colourMap2Label})
        label->setLookAndFeel (nullptr);
    for (auto& label : selectorLabels)
        label.setLookAndFeel (nullptr);
}

// Presses on the panel's own area arrive here too, besides those from the labels, and match
// neither branch. The chosen file is handled later through the callback, whose result goes back to
// fileExchange.
void ColourSettingPanel::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &importLabel)
        fileExchange.chooseFileToImport ([this] (const juce::File& file) { return importColours (file); });
    else if (event.eventComponent == &exportLabel)
        fileExchange.chooseFileToExport ([this] (const juce::File& file) { return exportColours (file); });
}

void ColourSettingPanel::resized()
{
    SettingRowLayout layout (getLocalBounds(), uiBase.fontSize);
    const auto selectorWidth = 0.5f * static_cast<float> (getWidth());
    for (size_t i = 0; i < kNumRows; ++i)
        layout.placeRow (selectorLabels[i], {{selectors[i].get(), selectorWidth}});
    layout.placeRow (colourMap1Label, {{&colourMap1Selector, selectorWidth}});
    layout.placeRow (colourMap2Label, {{&colourMap2Selector, selectorWidth}});
    layout.placeImportExportRow (importLabel, exportLabel);
}

void ColourSettingPanel::loadSetting()
{
    for (size_t i = 0; i < kNumRows; ++i)
        selectors[i]->setColour (uiBase.colours[i]);
    // A combo box reserves id 0 for "nothing selected", hence the index plus one. The synchronous
    // notification lets the box's listeners react before the call returns.
    colourMap1Selector.getBox().setSelectedId (static_cast<int> (uiBase.colourMap1Idx) + 1, juce::sendNotificationSync);
    colourMap2Selector.getBox().setSelectedId (static_cast<int> (uiBase.colourMap2Idx) + 1, juce::sendNotificationSync);
}

void ColourSettingPanel::saveSetting()
{
    for (size_t i = 0; i < kNumRows; ++i)
        uiBase.colours[i] = selectors[i]->getColour();
    // A map selector with nothing valid chosen keeps the map in use.
    if (const auto map = colourMap1Selector.getSelectedMapIndex(); map >= 0)
        uiBase.colourMap1Idx = static_cast<size_t> (map);
    if (const auto map = colourMap2Selector.getSelectedMapIndex(); map >= 0)
        uiBase.colourMap2Idx = static_cast<size_t> (map);
    // Comes last so that the stored state includes the rows and both maps.
    uiBase.saveToAPVTS();
}

void ColourSettingPanel::resetColours()
{
    for (size_t i = 0; i < kNumFileColours; ++i)
        selectors[i]->setColour (juce::Colour (kFactoryColours[i]));
    colourMap1Selector.getBox().setSelectedId (kFactoryColourMap1Id, juce::sendNotificationSync);
    colourMap2Selector.getBox().setSelectedId (kFactoryColourMap2Id, juce::sendNotificationSync);
    // Saves all rows, so unsaved edits in the three rows without a factory colour are stored as
    // well.
    saveSetting();
}

juce::Result ColourSettingPanel::exportColours (const juce::File& file) const
{
    juce::XmlElement root (SettingFileExchange::kRootTag);
    for (size_t i = 0; i < kNumFileColours; ++i)
    {
        // The row's colour is split into channels from 0 to 255; the first factory colour,
        // 0xfff7f6f4, gives r 247, g 246 and b 244.
        const auto colour = selectors[i]->getColour();
        auto* element = root.createNewChildElement (kTagNames[i]);
        element->setAttribute ("r", colour.getRed());
        element->setAttribute ("g", colour.getGreen());
        element->setAttribute ("b", colour.getBlue());
        // Stored as an opacity, not as raw alpha; importColours converts it back with
        // alphaOfOpacity.
        element->setAttribute ("o", ColourOpacitySelector::opacityOfAlpha (colour.getAlpha()));
    }
    return SettingFileExchange::writeSettings (root, file);
}

juce::Result ColourSettingPanel::importColours (const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> root;
    // Returns before root is dereferenced, since a failed read need not have filled it.
    if (const auto read = SettingFileExchange::readSettings (file, root); read.failed())
        return read;

    // Works on a copy: roles the file leaves out keep their present colour, and a file without any
    // known colour leaves uiBase untouched.
    auto colours = uiBase.colours;
    bool foundAny = false;
    for (size_t i = 0; i < kNumFileColours; ++i)
    {
        // Attribute names match exactly.
        const auto* element = SettingFileExchange::findSetting (*root, kTagNames[i]);
        if (element == nullptr)
            continue;

        // A colour without an opacity is opaque.
        const auto alpha = element->hasAttribute ("o")
                               ? ColourOpacitySelector::alphaOfOpacity ((float)element->getDoubleAttribute ("o"))
                               : juce::uint8 (255);
        // A channel the element lacks counts as 0, so an element with only r="255" becomes opaque
        // pure red.
        colours[i] = juce::Colour (channel (*element, "r"), channel (*element, "g"), channel (*element, "b"), alpha);
        foundAny = true;
    }
    if (!foundAny)
        return juce::Result::fail ("\"" + file.getFullPathName() + "\" holds no colour settings.");

    // uiBase must be written before loadSetting, which reads it. That call refreshes every row and
    // both map selectors, so unsaved edits on the page are replaced by the stored values.
    uiBase.colours = colours;
    uiBase.saveToAPVTS();
    loadSetting();
    return juce::Result::ok();
}
} // namespace kwpanel
