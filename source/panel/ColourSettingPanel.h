#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "gui/ColourMapSelector.h"
#include "gui/ColourOpacitySelector.h"
#include "gui/NameLookAndFeel.h"
#include "gui/UIBase.h"
#include "panel/SettingFileExchange.h"

namespace kwpanel
{
/** The colour page of the settings overlay: one row per colour role (swatch, and opacity from the fifth role
    on), the two colour maps, and "Import Colours" / "Export Colours", which exchange the first eight colours
    with a settings file. The page edits its own rows; only saveSetting, resetColours and an import write the
    interface state. Message thread. */
class ColourSettingPanel final : public juce::Component
{
public:
    static constexpr size_t kNumRows = kwgui::kColourNames.size();
    static constexpr size_t kNumFileColours = 8;
    static constexpr size_t kNumRowsWithoutOpacity = 4;
    /** Height of the page in font units (the overlay sizes it; the rows need 56). */
    static constexpr float kHeightInFontUnits = 57.0f;

    static const std::array<const char*, kNumRows> kSelectorNames;
    /** Element names of the settings file, for the first eight colour roles. */
    static const std::array<const char*, kNumFileColours> kTagNames;

    explicit ColourSettingPanel (kwgui::UIBase& base);
    ~ColourSettingPanel() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void resized() override;

    /** Shows the interface state's colours and colour maps. */
    void loadSetting();

    /** Copies every row and both maps into the interface state, then writes it to the settings tree. */
    void saveSetting();

    /** Sets the first eight rows to the factory colours and the maps to "Default Dark" and "Seaborn Bright
        Dark", then saves as saveSetting does. The other three rows keep what they show. */
    void resetColours();

    /** Writes the first eight rows as shown (not the saved colours) to file. */
    juce::Result exportColours (const juce::File& file) const;

    /** Reads the first eight colours from a settings file into the interface state, writes it to the settings
        tree and shows it. A file that cannot be read, has another root element or holds none of the colours
        changes nothing and says why. */
    juce::Result importColours (const juce::File& file);

    kwgui::ColourOpacitySelector& getRow (size_t index) { return *selectors[index]; }
    kwgui::ColourMapSelector& getColourMap1Selector() { return colourMap1Selector; }
    kwgui::ColourMapSelector& getColourMap2Selector() { return colourMap2Selector; }
    juce::Label& getImportLabel() { return importLabel; }
    juce::Label& getExportLabel() { return exportLabel; }
    SettingFileExchange& getFileExchange() { return fileExchange; }

private:
    kwgui::UIBase& uiBase;
    kwgui::NameLookAndFeel nameLAF;
    std::array<std::unique_ptr<kwgui::ColourOpacitySelector>, kNumRows> selectors;
    std::array<juce::Label, kNumRows> selectorLabels;
    juce::Label colourMap1Label, colourMap2Label;
    kwgui::ColourMapSelector colourMap1Selector, colourMap2Selector;
    juce::Label importLabel, exportLabel;
    SettingFileExchange fileExchange{*this, "colour", "colour.xml"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSettingPanel)
};
} // namespace kwpanel
