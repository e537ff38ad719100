#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/LeftRightButtonLookAndFeel.h"
#include "gui/LeftRightComboboxLookAndFeel.h"
#include "gui/Multilingual.h"
#include "gui/UIBase.h"

namespace kwgui
{
/** Selector that steps through its choices with two arrow buttons, wrapping at both ends; the box
    itself takes no clicks and never opens its menu. Items have ids 1 to n in choice order. Message
    thread. */
class LeftRightCombobox final : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** Builds the box with `choices`; `label` 79 means no tooltip. `base` must outlive the box. */
    LeftRightCombobox (const juce::StringArray& choices, UIBase& base, multilingual::Labels label);
    ~LeftRightCombobox() override;

    void resized() override;

    juce::ComboBox& getBox() { return comboBox; }

    /** Position of the text colour in the first colour map (taken modulo its length); no repaint. */
    void setColourIdx (size_t idx) { lookAndFeel.setColourIdx (idx); }

    /** Selects the previous item, or the last one from the first item or from no selection; listeners
        learn of it asynchronously. */
    void selectPrevious();
    /** Selects the next item, or the first one from the last item or from no selection; listeners learn
        of it asynchronously. */
    void selectNext();

private:
    // Message thread.
    UIBase& uiBase;
    juce::DrawableButton leftButton{"", juce::DrawableButton::ImageFitted};
    juce::DrawableButton rightButton{"", juce::DrawableButton::ImageFitted};
    LeftRightButtonLookAndFeel leftButtonLookAndFeel;
    LeftRightButtonLookAndFeel rightButtonLookAndFeel;
    juce::ComboBox comboBox;
    LeftRightComboboxLookAndFeel lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftRightCombobox)
};
} // namespace kwgui
