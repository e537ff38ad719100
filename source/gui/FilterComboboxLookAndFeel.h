#pragma once

#include "gui/CompactComboboxLookAndFeel.h"

namespace kwgui
{
/** Look of the band filter-type box while its type may change: a menu of icons whose disabled items
    leave empty rows, over a background covering the enabled rows, opening further below the box.
    Message thread. */
class FilterComboboxLookAndFeel : public CompactComboboxLookAndFeel
{
public:
    explicit FilterComboboxLookAndFeel (UIBase& base);
    ~FilterComboboxLookAndFeel() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    int getPopupMenuBorderSize() override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComboboxLookAndFeel)
};
} // namespace kwgui
