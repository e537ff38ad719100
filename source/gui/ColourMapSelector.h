#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/CompactCombobox.h"
#include "gui/UIBase.h"

namespace kwgui
{
/** A choice of the six colour maps with a strip of the chosen map's colours beside it. Item id = map index + 1;
    with nothing chosen the strip shows no colours. Message thread. */
class ColourMapSelector final : public juce::Component, public juce::ComboBox::Listener
{
public:
    explicit ColourMapSelector (UIBase& base);
    ~ColourMapSelector() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;

    juce::ComboBox& getBox() { return box.getBox(); }

    /** The map the strip shows: the selected one, or none (-1) when nothing valid is selected. */
    int getSelectedMapIndex();

    /** The area of the colour strip, in local coordinates, before its inner margin. */
    juce::Rectangle<float> getStripArea() const;

    // Message thread: the share of the width given to the box.
    float boxWidthProportion{0.5f};

private:
    float boxHeight() const;

    UIBase& uiBase;
    CompactCombobox box;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourMapSelector)
};
} // namespace kwgui
