/*
 * Combines a slider with a name label and a value label that share one place. The component takes
 * the mouse itself and passes events on in the slider's coordinates; the pointer entering or
 * leaving swaps name and value. Typed entry runs from mouseDoubleClick through editorShown to
 * editorHidden, which parses the text and sets the slider. Slider changes come back through
 * sliderValueChanged, which refreshes the value label unless it is being edited.
 */
#include "gui/CompactLinearSlider.h"

#include <cmath>

#include "gui/TypedValue.h"
#include "parameters/SharedTables.h"

namespace kwgui
{
CompactLinearSlider::CompactLinearSlider (const juce::String& name, UIBase& base,
                                          CompactLinearSliderLookAndFeel::Type type, multilingual::Labels label)
    : uiBase (base), sliderLookAndFeel (type), sliderType (type), nameLookAndFeel (base), slider (base, {})
{
    slider.setSliderStyle (type == CompactLinearSliderLookAndFeel::horizontal ? juce::Slider::LinearHorizontal
                                                                              : juce::Slider::LinearVertical);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // Makes 0 the value a slider double-click returns to; the modifier lets a single Alt-click do
    // the same.
    slider.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
    slider.setScrollWheelEnabled (true);
    slider.setInterceptsMouseClicks (false, false);
    slider.setLookAndFeel (&sliderLookAndFeel);
    slider.addListener (this);
    addAndMakeVisible (slider);

    valueLabel.setText (getDisplayValue (slider, 0), juce::dontSendNotification);
    valueLabel.setJustificationType (juce::Justification::centred);
    valueLabel.setLookAndFeel (&nameLookAndFeel);
    valueLabel.setInterceptsMouseClicks (false, false);
    valueLabel.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    valueLabel.addListener (this);
    addAndMakeVisible (valueLabel);

    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centred);
    nameLabel.setLookAndFeel (&nameLookAndFeel);
    nameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);

    nameLookAndFeel.setUseColourMap (true);
    setInterceptsMouseClicks (true, false);

    if (label != multilingual::kNoTooltip)
        setTooltip (juce::String::fromUTF8 (uiBase.getToolTipText (label).c_str()));

    nameLabel.setVisible (true);
    valueLabel.setVisible (false);
}

CompactLinearSlider::~CompactLinearSlider()
{
    // Needed when the component goes away during an edit, before editorHidden could remove the
    // mouse listener. The looks are then detached before they are destroyed with the other
    // members.
    valueLabel.removeMouseListener (this);
    valueLabel.removeListener (this);
    slider.removeListener (this);
    slider.setLookAndFeel (nullptr);
    valueLabel.setLookAndFeel (nullptr);
    nameLabel.setLookAndFeel (nullptr);
}

void CompactLinearSlider::setDisplayMode (int mode)
{
    // Keeps displayMode a valid index into suffixes, which getLabelWidth relies on without
    // checking: -1 becomes 0, and a mode past the end becomes the last one.
    displayMode = juce::jlimit (0, suffixes.size() - 1, mode);
    valueLabel.setText (getDisplayValue (slider, displayMode), juce::dontSendNotification);
    valueLabel.repaint();
    resized(); // the label makes room for the suffix
}

void CompactLinearSlider::setFontHeight (float height)
{
    nameLookAndFeel.setFontHeight (height);
    // The label width is measured from the font, so a new height moves the border between label
    // and track.
    resized();
}

void CompactLinearSlider::setColourIdx (size_t index)
{
    nameLookAndFeel.setColourIdx (index);
    nameLabel.repaint();
    valueLabel.repaint();
}

juce::String CompactLinearSlider::getDisplayValue (juce::Slider& s, int mode)
{
    auto v = s.getValue();
    // Treats a tiny remainder as zero, so that -0.00003 does not show as a signed or cut-off
    // number.
    if (std::abs (v) < 0.0001)
        v = 0.0;

    auto t = s.getTextFromValue (v).substring (0, 4);

    // Takes five characters of the number itself when the cut text has a point: 123.456 is first
    // cut to "123." and then becomes "123.4". For 1234.5 the cut text is "1234", which has no
    // point and stays.
    if (v < 10000.0 && t.containsChar ('.'))
        t = juce::String (v).substring (0, 5);

    // 12345 becomes 12.345, is cut to "12.3" and shows as "12.3K".
    if (v >= 10000.0)
        t = juce::String (v * 0.001).substring (0, 4) + "K";

    // Trims only behind a decimal point: "1.50" becomes "1.5" and "2.0" becomes "2", while "100"
    // keeps its zeros.
    while (t.containsChar ('.') && (t.endsWithChar ('0') || t.endsWithChar ('.')))
        t = t.dropLastCharacters (1);

    if (mode == 3 && t.containsChar ('.'))
        t = t.upToLastOccurrenceOf (".", false, false);

    return t + suffixes[juce::jlimit (0, suffixes.size() - 1, mode)];
}

// Holds back the second press of a double-click, which mouseDoubleClick handles, as well as
// Command and right clicks. mouseDown and mouseUp both ask here, so that a press held back from
// the slider normally has its release held back too.
bool CompactLinearSlider::isForwardedClick (const juce::MouseEvent& e) const
{
    return e.getNumberOfClicks() <= 1 && !e.mods.isCommandDown() && !e.mods.isRightButtonDown();
}

void CompactLinearSlider::mouseMove (const juce::MouseEvent& e)
{
    slider.mouseMove (e.getEventRelativeTo (&slider));
}

void CompactLinearSlider::mouseEnter (const juce::MouseEvent& e)
{
    slider.mouseEnter (e.getEventRelativeTo (&slider));
    valueLabel.setVisible (true);
    nameLabel.setVisible (false);
}

void CompactLinearSlider::mouseExit (const juce::MouseEvent& e)
{
    slider.mouseExit (e.getEventRelativeTo (&slider));
    // An open editor lives inside the value label, so the label must stay visible until the edit
    // ends; the name then returns at the next exit.
    if (!valueLabel.isBeingEdited())
    {
        valueLabel.setVisible (false);
        nameLabel.setVisible (true);
    }
}

void CompactLinearSlider::mouseDown (const juce::MouseEvent& e)
{
    if (isForwardedClick (e))
        slider.mouseDown (e.getEventRelativeTo (&slider));
}

void CompactLinearSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    if (slider.isEnabled())
        slider.mouseDrag (e.getEventRelativeTo (&slider));
}

void CompactLinearSlider::mouseUp (const juce::MouseEvent& e)
{
    if (isForwardedClick (e))
        slider.mouseUp (e.getEventRelativeTo (&slider));
}

void CompactLinearSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The setting decides what a plain double-click does and Command (Ctrl outside macOS) reverses
    // it. With the setting on, a plain double-click opens the editor and a Command one resets the
    // slider; with it off, the roles swap.
    if (uiBase.isSliderDoubleClickOpenEditor.load() != e.mods.isCommandDown())
    {
        valueLabel.showEditor();
        return;
    }

    // The framework's own double-click: a drag start, the return value, a drag end (enabled sliders only).
    slider.juce::Slider::mouseDoubleClick (e.getEventRelativeTo (&slider));
}

void CompactLinearSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The framework slider's handler, not the snapping slider's override, so the deltas are scaled once.
    slider.juce::Slider::mouseWheelMove (e.getEventRelativeTo (&slider), SnappingSlider::scaleWheel (uiBase, e, wheel));
}

int CompactLinearSlider::getLabelWidth() const
{
    // The same font the name look draws with. The value label shares the name label's place, so it must
    // also hold a value text, which is at most five characters before its suffix. Room to spare goes to
    // the track, but the name is never cut and never touches the thumb.
    const juce::Font font (nameLookAndFeel.getFontHeight());
    const auto name = font.getStringWidthFloat (nameLabel.getText());
    const auto value = font.getStringWidthFloat ("00000" + suffixes[displayMode]);
    const auto wanted = static_cast<int> (std::ceil (juce::jmax (name, value) + 2.0f * kLabelPadding));
    // The cap limits only the room for the value text and the second padding: a name wider than
    // kMaxLabelWidth still gets its full width plus one padding.
    return juce::jmax (juce::jmin (wanted, kMaxLabelWidth), static_cast<int> (std::ceil (name + kLabelPadding)));
}

void CompactLinearSlider::resized()
{
    const int w = getWidth(), h = getHeight();

    if (sliderType != CompactLinearSliderLookAndFeel::horizontal)
    {
        // The labels take a strip of 20 pixels at the bottom: a height of 100 leaves 80 for the
        // slider, and a height of 15 leaves none.
        const int m = std::min (h, 20);
        nameLabel.setBounds (0, h - m, w, m);
        valueLabel.setBounds (0, h - m, w, m);
        slider.setBounds (0, 0, w, h - m);
    }
    else
    {
        // Limited to the full width, so the slider's width cannot turn negative in a narrow
        // component.
        const int m = std::min (w, getLabelWidth());
        nameLabel.setBounds (0, 0, m, h);
        valueLabel.setBounds (0, 0, m, h);
        slider.setBounds (m, 0, w - m, h);
    }
}

void CompactLinearSlider::editorShown (juce::Label*, juce::TextEditor& editor)
{
    // editorHidden compares against this text to tell a real edit from a cancelled one.
    textWhenEditorOpened = valueLabel.getText();

    editor.setInterceptsMouseClicks (false, false);
    // A length of 0 means no limit. K is allowed because getDisplayValue writes it for values from
    // 10000 up.
    editor.setInputRestrictions (0, "-0123456789.kK");
    valueLabel.addMouseListener (this, true);

    const auto textColour = uiBase.colours[0];
    editor.setJustification (juce::Justification::centred);
    editor.setColour (juce::TextEditor::outlineColourId, textColour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, textColour);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    const auto font = juce::Font (uiBase.fontSize * 1.25f, juce::Font::plain);
    // The editor already holds the label's text, and new colour settings affect only text added
    // later, so font and colour are applied to the existing text as well.
    editor.applyFontToAllText (font, true);
    editor.applyColourToAllText (textColour, true);
}

void CompactLinearSlider::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    valueLabel.removeMouseListener (this);

    // An edit left as it opened (Escape puts the shown text back, focus loss without typing) is a
    // cancel: re-reading the shortened display text ("12.3K") would move the value.
    const auto text = editor.getText();
    if (text != textWhenEditorOpened)
    {
        const auto value = parseTypedValue (text);
        // Text that does not parse to a finite number leaves the slider where it was.
        if (std::isfinite (value))
            slider.setValue (value, juce::sendNotificationAsync);
    }

    nameLookAndFeel.setAlphaFactor (1.0f);
    nameLabel.repaint();
    valueLabel.repaint();

    // The label takes the editor's raw text after this callback; put the value text back once it has.
    juce::MessageManager::callAsync (
        [safe = juce::Component::SafePointer<CompactLinearSlider> (this)]
        {
            // The component may be deleted before this queued call runs; the safe pointer is null
            // in that case.
            if (safe != nullptr)
                safe->sliderValueChanged (&safe->slider);
        });
}

// Called by the slider as its listener and by the deferred call in editorHidden. The argument is
// ignored, since this component listens to one slider only.
void CompactLinearSlider::sliderValueChanged (juce::Slider*)
{
    // Setting a label's text closes its editor: an open edit is left alone and the text refreshed on close.
    if (valueLabel.isBeingEdited())
        return;

    valueLabel.setText (getDisplayValue (slider, displayMode), juce::dontSendNotification);
    valueLabel.repaint();
}
} // namespace kwgui
