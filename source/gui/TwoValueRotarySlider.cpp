/*
 * Shows one slider value as a knob whose bottom strip swaps between its name and its value. The
 * knob takes the mouse itself and passes accepted events to the inner slider, whose change
 * callback refreshes the value text. A double-click opens the value label's editor: editorShown
 * remembers the text, and editorHidden compares against it and sends a changed entry through
 * valueFromTypedText to the slider. Both labels share one rectangle, so showing one goes with
 * hiding the other, and an open edit keeps its text.
 */
#include "gui/TwoValueRotarySlider.h"

#include <cmath>

#include "gui/TypedValue.h"
#include "parameters/SharedTables.h"
#include "parameters/StateParameters.h"

namespace kwgui
{
TwoValueRotarySlider::TwoValueRotarySlider (VantrelKnobLookAndFeel::Type type, const juce::String& name, UIBase& base,
                                            multilingual::Labels label)
    : uiBase (base), slider (base, name), knobType (type), nameLookAndFeel (base), knobLookAndFeel (type),
      tooltipLabel (label)
{
    const auto& styles = kwstate::rotaryStyle::styles;
    // An index past the table takes the last style: with three styles, index 5 becomes 2.
    slider.setSliderStyle (styles[std::min (uiBase.rotaryStyleIdx, styles.size() - 1)]);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Alt with a single click is the way back to 0.0. Double-clicks are not forwarded to the
    // slider, since mouseDoubleClick uses them for typed entry.
    slider.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    slider.setInterceptsMouseClicks (false, false);
    slider.addListener (this);

    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    // Uses the default display mode and the slider's initial range. Changing either later does not
    // rebuild this text; mouseEnter and sliderValueChanged do.
    valueLabel.setText (getDisplayValue (slider), juce::dontSendNotification);
    valueLabel.setJustificationType (juce::Justification::centred);

    for (auto* l : {&nameLabel, &valueLabel})
    {
        l->setLookAndFeel (&nameLookAndFeel);
        l->setInterceptsMouseClicks (false, false);
        l->setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
        l->setColour (juce::TextEditor::highlightColourId, juce::Colours::darkgrey);
        l->setColour (juce::CaretComponent::caretColourId, juce::Colours::grey);
    }

    nameLabel.setVisible (true);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (valueLabel);

    // The knob itself is hit by the mouse and its children are not, so the handlers below decide
    // what reaches the slider.
    setInterceptsMouseClicks (true, false);
    nameLookAndFeel.setUseColourMap (true);
    nameLabel.repaint();

    // The last argument makes focus loss keep the typed text instead of discarding it, so clicking
    // elsewhere commits an entry just as Return does.
    valueLabel.setEditable (false, true, false);
    valueLabel.addListener (this);

    if (label != multilingual::kNoTooltip)
        setTooltip (juce::String::fromUTF8 (uiBase.getToolTipText (label).c_str()));

    addAndMakeVisible (slider);
    slider.setLookAndFeel (&knobLookAndFeel);
    nameLabel.setVisible (true);
    valueLabel.setVisible (false);
}

TwoValueRotarySlider::~TwoValueRotarySlider()
{
    slider.removeListener (this);
    valueLabel.removeListener (this);
    // The slider is declared before knobLookAndFeel and is therefore destroyed after it. Detaching
    // here keeps it from referring to a look-and-feel that is already gone.
    slider.setLookAndFeel (nullptr);
    nameLabel.setLookAndFeel (nullptr);
    valueLabel.setLookAndFeel (nullptr);
}

juce::String TwoValueRotarySlider::formatValue (juce::Slider& s, int mode)
{
    // The range's own snap: nearest interval step from the start, then limited to the range.
    double v = s.getValue();
    const double start = s.getMinimum(), interval = s.getInterval();
    if (interval > 0.0)
        v = start + interval * std::floor ((v - start) / interval + 0.5);
    v = juce::jlimit (start, std::max (start, s.getMaximum()), v);
    // A remainder such as -0.00003 becomes a plain 0 before it is turned into text.
    if (std::abs (v) < 0.0001)
        v = 0.0;

    // Cuts the text and does not round it: with two decimals "1.239" has its point at index 1,
    // keeps four characters and gives "1.23". Text without a point is returned whole.
    const auto keepDecimals = [] (const juce::String& text, int decimals)
    {
        const int point = text.indexOfChar ('.');
        return point < 0 ? text : text.substring (0, point + 1 + decimals);
    };

    juce::String t;
    switch (mode)
    {
    case 0:
        t = keepDecimals (juce::String (v), 2);
        break;
    case 1:
    {
        const double n = std::trunc (v);
        // The four-character cut limits the width of the label: 9999 stays "9999", while 12345
        // becomes 12.345, is cut to "12.3" and reads "12.3K" before the suffix.
        t = n <= 9999.0 ? juce::String (n).substring (0, 4) : juce::String (n * 0.001).substring (0, 4) + "K";
        break;
    }
    case 2:
        t = keepDecimals (juce::String (v), 1);
        break;
    case 3:
        t = juce::String (std::trunc (v));
        break;
    default:
    {
        // Works from the slider's own value, not the snapped one. An empty range can make the
        // proportion non-finite, which is shown as 0. The small nudge sends exact halves upwards:
        // 0.125 gives 12.500000015 and so 13.
        const auto p = juce::jlimit (0.0, 1.0, s.valueToProportionOfLength (s.getValue()));
        t = juce::String (std::isfinite (p) ? juce::roundToInt (100.0 * p + 1.5e-8) : 0);
        break;
    }
    }

    return t + suffixes[juce::jlimit (0, suffixes.size() - 1, mode)];
}

void TwoValueRotarySlider::setColourIdx (size_t index)
{
    nameLookAndFeel.setColourIdx (index);
    valueLabel.repaint();
    nameLabel.repaint();
}

void TwoValueRotarySlider::showValueText()
{
    nameLabel.setVisible (false);
    valueLabel.setVisible (true);
}

// Brings the value back if the name was put up while the pointer stayed inside, for example by
// visibilityChanged. It swaps the labels without rebuilding the text.
void TwoValueRotarySlider::mouseMove (const juce::MouseEvent&)
{
    if (isLive())
        showValueText();
}

void TwoValueRotarySlider::mouseEnter (const juce::MouseEvent& e)
{
    if (!isLive())
        return;

    slider.mouseEnter (e);
    showValueText();
    if (!valueLabel.isBeingEdited())
        valueLabel.setText (getDisplayValue (slider), juce::dontSendNotification);
}

void TwoValueRotarySlider::mouseExit (const juce::MouseEvent& e)
{
    if (!isLive())
        return;

    slider.mouseExit (e);
    // During typed entry the pointer may leave the knob; the value label has to stay visible
    // because it holds the editor.
    if (!valueLabel.isBeingEdited())
    {
        nameLabel.setVisible (true);
        valueLabel.setVisible (false);
    }
}

void TwoValueRotarySlider::mouseDown (const juce::MouseEvent& e)
{
    // The second press of a double-click must not start a drag, as it opens the editor. Presses
    // with Command (Ctrl on Windows and Linux) stop here too, while Alt passes through for the
    // slider's reset. The slider sits at the knob's origin, so event positions need no conversion.
    if (isLive() && e.getNumberOfClicks() <= 1 && e.mods.isLeftButtonDown() && !e.mods.isCommandDown())
        slider.mouseDown (e);
}

void TwoValueRotarySlider::mouseDrag (const juce::MouseEvent& e)
{
    if (isLive() && e.mods.isLeftButtonDown())
        slider.mouseDrag (e);
}

void TwoValueRotarySlider::mouseUp (const juce::MouseEvent& e)
{
    if (isLive() && e.getNumberOfClicks() <= 1 && !e.mods.isCommandDown())
        slider.mouseUp (e);
}

void TwoValueRotarySlider::mouseDoubleClick (const juce::MouseEvent&)
{
    if (!isLive())
        return;

    // The label must be visible first, because a hidden component cannot take keyboard focus. The
    // name is hidden in editorShown, which showEditor triggers.
    valueLabel.setVisible (true);
    valueLabel.showEditor();
}

// Showing or hiding the knob resets it to its name, so one hidden with its value up does not
// reappear that way.
void TwoValueRotarySlider::visibilityChanged()
{
    nameLabel.setVisible (true);
    valueLabel.setVisible (false);
}

void TwoValueRotarySlider::resized()
{
    const int w = getWidth(), h = getHeight();
    // The slider's height follows the width, not the knob's height: a small knob 60 wide gets a
    // slider of 60 by 73, other types 60 by 60.
    slider.setBounds (0, 0, w, knobType == VantrelKnobLookAndFeel::small ? w + 13 : w);
    // The label strip is 20 high at the bottom, or the full height of a lower knob: height 80 puts
    // it at y 60, height 12 at y 0.
    const int m = std::min (h, 20);
    nameLabel.setBounds (0, h - m, w, m);
    valueLabel.setBounds (nameLabel.getBounds());
}

void TwoValueRotarySlider::editorShown (juce::Label*, juce::TextEditor& editor)
{
    textWhenEditorOpened = valueLabel.getText();

    // A length of -1 means no limit. Passing true hands the filter to the editor, which then
    // deletes it.
    editor.setInputFilter (new juce::TextEditor::LengthAndCharacterRestriction (-1, allowedChars), true);
    nameLabel.setVisible (false);

    const auto textColour = uiBase.colours[0];
    editor.setJustification (juce::Justification::centred);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::highlightedTextColourId, textColour);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    // Setting the text colour affects only text entered later; the text already in the editor
    // needs this call, and its font the next one.
    editor.applyColourToAllText (textColour, true);
    editor.applyFontToAllText (juce::Font (16.0f, juce::Font::plain), true);
}

double TwoValueRotarySlider::valueFromTypedText (const juce::String& text)
{
    double x = textToValue ? textToValue (text) : parseTypedValue (text);
    if (!std::isfinite (x))
        return slider.getValue();

    if (isPercentInputRounded || isPercentInput)
    {
        // Percentages outside 0 to 100 stop at the ends of the range: "250" gives 1.0 and "-5"
        // gives 0.0. The slider then maps the proportion, skew included, so "50" need not be the
        // arithmetic middle.
        const double q = juce::jlimit (0.0, 1.0, x < 0.0 ? 0.0 : std::min (x, 100.0) * 0.01);
        x = slider.proportionOfLengthToValue (q);
        if (isPercentInputRounded)
            x = std::round (x + 1.5e-8);
    }

    // Checked again because the mapping through the range can itself give a non-finite result.
    return std::isfinite (x) ? x : slider.getValue();
}

void TwoValueRotarySlider::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    // An edit left as it opened (Escape puts the shown text back, focus loss without typing) is a
    // cancel: re-reading the cut display text ("1.23" for 1.2345) would move the value.
    const auto text = editor.getText();
    // The slider stores the new value at once and defers only its listeners, so the callback
    // queued below already formats the new value.
    if (text != textWhenEditorOpened)
        slider.setValue (valueFromTypedText (text), juce::sendNotificationAsync);

    nameLabel.setVisible (false);
    valueLabel.setVisible (true);

    // The label takes the editor's raw text after this callback; put the value text back once it has.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<TwoValueRotarySlider> (this)]
        {
            if (safe != nullptr && !safe->valueLabel.isBeingEdited())
                safe->valueLabel.setText (safe->getDisplayValue (safe->slider), juce::dontSendNotification);
        });
}

void TwoValueRotarySlider::sliderValueChanged (juce::Slider* s)
{
    // Tests the sender before checking that it is the inner slider, so a change from any dimmed
    // slider this object listens to brings the name back.
    if (s->getAlpha() < 1.0f)
    {
        nameLabel.setVisible (true);
        valueLabel.setVisible (false);
        return;
    }

    if (s != &slider)
        return;

    // A change that comes without the pointer, such as one set by code, also puts the value up. It
    // stays until mouseExit, visibilityChanged or a change while dimmed restores the name.
    showValueText();
    // Setting a label's text closes its editor: an open edit is left alone.
    if (!valueLabel.isBeingEdited())
        valueLabel.setText (getDisplayValue (slider), juce::dontSendNotification);
}
} // namespace kwgui
