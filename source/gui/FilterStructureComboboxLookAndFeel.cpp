/*
 * Reuses the filter-type menu look and changes only the share of the height its background covers.
 */
#include "gui/FilterStructureComboboxLookAndFeel.h"

namespace kwgui
{
namespace
{
constexpr float kStructureBackgroundProportion = 0.35f;
} // namespace

FilterStructureComboboxLookAndFeel::FilterStructureComboboxLookAndFeel (UIBase& base) : FilterComboboxLookAndFeel (base)
{
}

FilterStructureComboboxLookAndFeel::~FilterStructureComboboxLookAndFeel() = default;

void FilterStructureComboboxLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Replaces the 0.6 of the base class; items, border and menu position stay inherited.
    drawBackground (g, width, height, kStructureBackgroundProportion);
}
} // namespace kwgui
