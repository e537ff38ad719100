/*
 * Adapts the compact combo box look to an icon menu by passing its own background share and item
 * flag to the inherited drawing helpers, and by changing the menu's border and position.
 */
#include "gui/FilterComboboxLookAndFeel.h"

namespace kwgui
{
namespace
{
// Three enabled filter types out of five rows.
constexpr float kFilterBackgroundProportion = 0.6f;
} // namespace

FilterComboboxLookAndFeel::FilterComboboxLookAndFeel (UIBase& base) : CompactComboboxLookAndFeel (base)
{
    applyMenuLook();
}

FilterComboboxLookAndFeel::~FilterComboboxLookAndFeel() = default;

void FilterComboboxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    drawBackground (g, width, height, kFilterBackgroundProportion);
}

// Separator, submenu, shortcut and text colour arguments are ignored.
void FilterComboboxLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool,
                                                   bool isActive, bool isHighlighted, bool isTicked, bool,
                                                   const juce::String& text, const juce::String&,
                                                   const juce::Drawable* icon, const juce::Colour*)
{
    drawItem (g, area, isActive, isHighlighted, isTicked, text, icon, true);
}

// Without a border the rows fill the whole menu height, so a share of that height corresponds to
// whole rows: 0.6 of five equal rows is three.
int FilterComboboxLookAndFeel::getPopupMenuBorderSize()
{
    return 0;
}

juce::PopupMenu::Options FilterComboboxLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box,
                                                                                    juce::Label& label)
{
    // Moves only the target area: a box at y 100 with height 20 gives a target from 140 to 160.
    return CompactComboboxLookAndFeel::getOptionsForComboBoxPopupMenu (box, label)
        .withTargetScreenArea (box.getScreenBounds().translated (0, 2 * box.getHeight()));
}
} // namespace kwgui
