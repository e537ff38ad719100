#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "gui/CompactComboboxLookAndFeel.h"
#include "gui/FilterComboboxLookAndFeel.h"
#include "gui/FilterStructureComboboxLookAndFeel.h"
#include "gui/Multilingual.h"
#include "gui/UIBase.h"

namespace kwgui
{
/** Drop-down selector for a choice parameter or setting. The wrapper takes the mouse and carries the
    tooltip; clicks go to the inner box, which opens its menu. Items have ids 1 to n in choice order,
    so a choice index i is item id i + 1 and id 0 means nothing selected. Message thread. */
class CompactCombobox final : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** Builds the box with `choices`; `itemLabels` gives each item a tooltip when it has at least as
        many entries as `choices`. `base` must outlive the box. */
    CompactCombobox (const juce::StringArray& choices, UIBase& base, multilingual::Labels label,
                     const std::vector<multilingual::Labels>& itemLabels = {});
    ~CompactCombobox() override;

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void resized() override;

    juce::ComboBox& getBox() { return comboBox; }
    CompactComboboxLookAndFeel& getLAF() { return lookAndFeel; }
    FilterComboboxLookAndFeel& getFilterLAF() { return filterLookAndFeel; }
    FilterStructureComboboxLookAndFeel& getFilterStructureLAF() { return filterStructureLookAndFeel; }

    /** Position in the first colour map for the text and highlighted items of all three looks. */
    void setColourIdx (size_t idx);

    /** Enables the box and gives it the filter-type look and its tooltip again. */
    void enableFilterType();

    /** Replaces the menu by the filter types with their icons; only the first three are selectable.
        The selection and the shown text stay. */
    void setFilterChoiceBox();

private:
    void applyTooltip();

    // Message thread.
    UIBase& uiBase;
    CompactComboboxLookAndFeel lookAndFeel;
    FilterComboboxLookAndFeel filterLookAndFeel;
    FilterStructureComboboxLookAndFeel filterStructureLookAndFeel;
    juce::ComboBox comboBox;
    multilingual::Labels tooltipLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactCombobox)
};
} // namespace kwgui
