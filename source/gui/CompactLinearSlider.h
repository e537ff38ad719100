#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "gui/CompactLinearSliderLookAndFeel.h"
#include "gui/Multilingual.h"
#include "gui/NameLookAndFeel.h"
#include "gui/SnappingSlider.h"
#include "gui/UIBase.h"

namespace kwgui
{
/** Small film-strip linear control with a name label that gives way to the value text while the pointer
    is over it, typed entry (with a k/K thousands shorthand) on a double-click, and the user's wheel and
    double-click settings. All pointer input lands here and is filtered before it reaches the inner
    slider, which holds the value; owners set its range, attach it and listen to it. Message thread. */
class CompactLinearSlider final : public juce::Component,
                                  public juce::Label::Listener,
                                  public juce::Slider::Listener,
                                  public juce::SettableTooltipClient
{
public:
    CompactLinearSlider (const juce::String& name, UIBase& base, CompactLinearSliderLookAndFeel::Type type,
                         multilingual::Labels label);
    ~CompactLinearSlider() override;

    SnappingSlider& getSlider() { return slider; }
    juce::Label& getNameLabel() { return nameLabel; }
    juce::Label& getValueLabel() { return valueLabel; }
    CompactLinearSliderLookAndFeel& getSliderLookAndFeel() { return sliderLookAndFeel; }

    /** Value-text mode 0 to 4 (also the index into `kwgui::suffixes`); refreshes the value text and makes
        room for its suffix. */
    void setDisplayMode (int mode);
    /** Font height of both labels, in pixels; shows at their next repaint. A horizontal control lays
        itself out again, as its label's width follows the text. */
    void setFontHeight (float height);
    /** Colour-map entry of both labels; repaints them. */
    void setColourIdx (size_t index);

    /** The short value text of a slider: at most about five characters, thousands as "K", trailing
        zeros trimmed, mode 3 cut at the point, then the mode's suffix. Mode must be 0 to 4. */
    static juce::String getDisplayValue (juce::Slider& s, int mode);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    void resized() override;

    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;
    void editorHidden (juce::Label* label, juce::TextEditor& editor) override;

    void sliderValueChanged (juce::Slider* s) override;

private:
    // A horizontal control's labels take no more than this, unless the name needs it; the rest is track.
    static constexpr int kMaxLabelWidth = 60;
    static constexpr float kLabelPadding = 3.0f;

    bool isForwardedClick (const juce::MouseEvent& e) const;
    /** Width of the labels beside a horizontal track: the name or a value text with some padding, at most
        `kMaxLabelWidth`, but never less than the name with a little room. */
    int getLabelWidth() const;

    // Message thread.
    UIBase& uiBase;
    CompactLinearSliderLookAndFeel sliderLookAndFeel;
    int sliderType;
    NameLookAndFeel nameLookAndFeel;
    SnappingSlider slider;
    juce::Label nameLabel, valueLabel;
    int displayMode{0};
    // The value text when the editor opened: closing with it unchanged (Escape, focus loss) is a cancel.
    juce::String textWhenEditorOpened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompactLinearSlider)
};
} // namespace kwgui
