#include "panel/PitchLabel.h"

#include <cmath>

namespace kwpanel
{
namespace
{
constexpr double kA0Hz = 27.5;
constexpr double kA4Hz = 440.0;
/** Semitones from A4 down to A0: everything at or below it shows as "A0". */
constexpr int kLowestSemitone = -48;

/** The leading decimal number of a text, read leniently (see parseFreqPitchString); nothing when the text does
    not start with one (after spaces and a sign). */
std::optional<double> leadingNumber (const juce::String& text)
{
    auto t = text.getCharPointer();
    const auto start = t;
    const double value = juce::CharacterFunctions::readDoubleValue (t);
    // readDoubleValue reads "", "." and "-" as 0 without consuming a digit: those are no number.
    const bool hasDigit = juce::String (start, t).containsAnyOf ("0123456789");
    if (!hasDigit || !std::isfinite (value))
        return std::nullopt;
    return value;
}
} // namespace

std::optional<double> parseFreqPitchString (const juce::String& text)
{
    // Sharps before their plain letter, so "G#" is not read as "G" followed by "#".
    static constexpr std::array<int, 12> kTryOrder{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};

    for (const int semitone : kTryOrder)
    {
        const juce::String name (PitchLabel::kPitchLookUp[(size_t)semitone]);
        if (!text.startsWithIgnoreCase (name))
            continue;

        const auto rest = text.substring (name.length());
        auto digits = rest.getCharPointer();
        const double octave = juce::CharacterFunctions::readDoubleValue (digits);
        const double f = kA0Hz * std::pow (2.0, octave + semitone / 12.0);
        if (!std::isfinite (f))
            return std::nullopt;
        return f;
    }
    return std::nullopt;
}

juce::String noteNameOf (double f)
{
    if (!(f > 0.0))
        return "A0";

    // Nearest semitone from A4; the clamp keeps absurd inputs (infinity) within int range.
    const double semitones = juce::jlimit (-1.0e6, 1.0e6, 12.0 * std::log2 (f / kA4Hz));
    const int n = juce::roundToInt (semitones);
    if (n < kLowestSemitone)
        return "A0";

    const int u = n - kLowestSemitone; // semitones above A0
    return juce::String (PitchLabel::kPitchLookUp[(size_t)(u % 12)]) + juce::String (u / 12);
}

PitchLabel::PitchLabel (kwgui::UIBase& base, juce::RangedAudioParameter* parameter)
    : uiBase (base), freqParameter (parameter), nameLAF (base)
{
    label.setLookAndFeel (&nameLAF);
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    label.setColour (juce::CaretComponent::caretColourId, juce::Colours::grey);
    label.setColour (juce::TextEditor::highlightColourId, juce::Colours::darkgrey);
    label.setEditable (false, true, false);
    label.addListener (this);
    label.setTooltip (juce::String::fromUTF8 (uiBase.getToolTipText (kwgui::multilingual::Labels{68}).c_str()));
    addAndMakeVisible (label);
    label.setBufferedToImage (true);
}

PitchLabel::~PitchLabel()
{
    label.removeListener (this);
    label.setLookAndFeel (nullptr);
}

void PitchLabel::setFreq (double frequencyHz)
{
    // Setting a label's text closes its editor: an entry in progress is left alone and shows the note when it
    // closes.
    if (label.isBeingEdited())
        return;
    label.setText (noteNameOf (frequencyHz), juce::dontSendNotification);
    label.repaint();
}

void PitchLabel::resized()
{
    label.setBounds (getLocalBounds());
}

void PitchLabel::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setInputRestrictions (0, kEntryCharacters);
    editor.setJustification (juce::Justification::centred);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.applyFontToAllText (juce::Font (16.0f, juce::Font::plain), true);
    textWhenEditorOpened = editor.getText();
    editor.addListener (this);
    textChanged = false;
}

void PitchLabel::textEditorTextChanged (juce::TextEditor&)
{
    textChanged = true;
}

void PitchLabel::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    editor.removeListener (this);

    // Escape puts the shown note back before closing: reading it would move the band to that note's exact
    // frequency, so an entry that ends as it began changes nothing.
    auto shown = textWhenEditorOpened;
    const auto text = editor.getText();
    if (textChanged && text != textWhenEditorOpened)
    {
        auto f = parseFreqPitchString (text);
        if (!f)
            f = leadingNumber (text);

        if (f && freqParameter != nullptr)
        {
            const auto normalised = freqParameter->convertTo0to1 ((float)*f);
            freqParameter->beginChangeGesture();
            freqParameter->setValueNotifyingHost (normalised);
            freqParameter->endChangeGesture();
            // Show the note of the frequency the band really got (entries beyond the range are limited).
            f = freqParameter->convertFrom0to1 (normalised);
        }
        if (f)
            shown = noteNameOf (*f);
    }

    // Return has already copied the typed text into the label, and a loss of focus copies the editor's text
    // after this: both must end with the note name (the old one for an entry that was neither a note nor a
    // number).
    label.setText (shown, juce::dontSendNotification);
    editor.setText (shown, false);
}
} // namespace kwpanel
