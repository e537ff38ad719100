#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <utility>

namespace kwpanel
{
/** Lays a settings page out in rows from the top: each row follows a gap of one font unit and is three units
    high. A row holds a caption right-aligned in the left 30 % and its controls from 35 % of the width on,
    each as wide as asked (or what is left). Positions are rounded to whole pixels. Message thread. */
class SettingRowLayout final
{
public:
    SettingRowLayout (juce::Rectangle<int> pageBounds, float fontSize);

    /** The nominal width of a control: `share` of (half the width - 2 font units); 0.3 for a small one. */
    float getControlUnit (float share = 0.3f) const;

    /** Places a caption and its controls (each with its nominal width), `gapInFontUnits` apart. */
    void placeRow (juce::Component& caption, std::initializer_list<std::pair<juce::Component*, float>> controls,
                   float gapInFontUnits = 2.0f);

    /** Places the import and export labels side by side, each 45 % wide, 10 % apart. */
    void placeImportExportRow (juce::Component& importLabel, juce::Component& exportLabel);

    /** Gives a page label its text, justification and look. */
    static void setUpLabel (juce::Label& label, const juce::String& text, juce::Justification justification,
                            juce::LookAndFeel& look);

private:
    juce::Rectangle<float> nextRow();

    juce::Rectangle<float> area;
    const float width;
    const float fontSize;
};
} // namespace kwpanel
