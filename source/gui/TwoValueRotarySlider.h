#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "gui/Multilingual.h"
#include "gui/NameLookAndFeel.h"
#include "gui/SnappingSlider.h"
#include "gui/UIBase.h"
#include "gui/VantrelKnobLookAndFeel.h"

namespace kwgui
{
/** The editor's film-strip knob: an inner rotary slider, a name label along the bottom edge and a value
    label that takes its place while the pointer is over the knob or the value changes. A double-click
    opens typed entry (k/K thousands, optional converter, optional percentage of the range). The knob
    receives every mouse event and forwards the ones it accepts; a dimmed (slider alpha below 1) or disabled knob
    ignores the mouse. The wheel is left to the parent. Message thread. */
class TwoValueRotarySlider final : public juce::Component,
                                   public juce::Label::Listener,
                                   public juce::Slider::Listener,
                                   public juce::SettableTooltipClient
{
public:
    TwoValueRotarySlider (VantrelKnobLookAndFeel::Type type, const juce::String& name, UIBase& base,
                          multilingual::Labels label);
    ~TwoValueRotarySlider() override;

    /** The value text of a slider under this knob's display mode (see `formatValue`). */
    juce::String getDisplayValue (juce::Slider& s) const { return formatValue (s, displayMode); }

    /** Value text by mode: 0 plain (two decimals at most, cut), 1 Hz (integer, thousands as "K"),
        2 dB (one decimal at most, cut), 3 integer percent, 4 percent of the range; the suffix of
        `kwgui::suffixes` is appended. Mode must be 0 to 4. */
    static juce::String formatValue (juce::Slider& s, int mode);

    SnappingSlider& getSlider() { return slider; }
    juce::Label& getNameLabel() { return nameLabel; }
    juce::Label& getValueLabel() { return valueLabel; }
    VantrelKnobLookAndFeel& getKnobLookAndFeel() { return knobLookAndFeel; }
    NameLookAndFeel& getNameLookAndFeel() { return nameLookAndFeel; }

    void setDisplayMode (int mode) { displayMode = juce::jlimit (0, 4, mode); }
    void setPercentInput (bool on) { isPercentInput = on; }
    void setPercentInputRounded (bool on) { isPercentInputRounded = on; }
    void setAllowedChars (const juce::String& chars) { allowedChars = chars; }
    void setTextToValue (std::function<double (juce::String)> converter) { textToValue = std::move (converter); }
    /** Colour-map entry of both labels; repaints them. */
    void setColourIdx (size_t index);

    /** The value that typed text sets, before the slider limits and snaps it: the converter's result
        (or the k/K parse), mapped through the range when percentage entry is on. A non-finite result
        gives the slider's current value, so nothing non-finite reaches the slider. */
    double valueFromTypedText (const juce::String& text);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void resized() override;

    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    void sliderValueChanged (juce::Slider* s) override;

private:
    // A dimmed dial or a disabled knob takes no input, typed entry included.
    bool isLive() const { return slider.getAlpha() == 1.0f && isEnabled(); }
    void showValueText();

    // Message thread.
    std::function<double (juce::String)> textToValue;
    juce::String allowedChars{"-0123456789.kK"};
    UIBase& uiBase;
    SnappingSlider slider;
    VantrelKnobLookAndFeel::Type knobType;
    NameLookAndFeel nameLookAndFeel;
    juce::Label nameLabel, valueLabel;
    VantrelKnobLookAndFeel knobLookAndFeel;
    int displayMode{0};
    bool isPercentInputRounded{false};
    bool isPercentInput{false};
    multilingual::Labels tooltipLabel;
    // The value text when the editor opened: closing with it unchanged (Escape, focus loss) is a cancel.
    juce::String textWhenEditorOpened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TwoValueRotarySlider)
};
} // namespace kwgui
