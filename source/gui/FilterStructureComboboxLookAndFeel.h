#pragma once

#include "gui/FilterComboboxLookAndFeel.h"

namespace kwgui
{
/** The filter-type look with a shorter background, for the filter-structure box. Message thread. */
class FilterStructureComboboxLookAndFeel final : public FilterComboboxLookAndFeel
{
public:
    explicit FilterStructureComboboxLookAndFeel (UIBase& base);
    ~FilterStructureComboboxLookAndFeel() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterStructureComboboxLookAndFeel)
};
} // namespace kwgui
