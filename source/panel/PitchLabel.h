#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

#include "gui/NameLookAndFeel.h"
#include "gui/UIBase.h"

namespace kwpanel
{
/** The frequency of a note name typed as text: a note letter with an optional sharp at the start (any case;
    "G#" before "G"), then an octave number read leniently (sign, decimals and exponent allowed; none reads as
    0). Octaves count from A: A4 = 440 Hz, C3 = 261.63 Hz; the result is 27.5 × 2^(octave + semitones above
    A / 12) Hz. No value when the text does not begin with a note name, or when the result is not finite.
    Any thread. */
std::optional<double> parseFreqPitchString (const juce::String& text);

/** The nearest note name of a frequency in the same numbering ("A4" for 440 Hz, "A#0" for 29.14 Hz); "A0" for
    27.5 Hz and below, for 0 and for what is not a number. Any thread. */
juce::String noteNameOf (double frequencyHz);

/** A band frequency shown as its nearest note name, with entry by note name or number of hertz: a
    double-click opens the editor; an entry that changed the text and reads as a note or a number is written
    to `freqParameter` in one complete change gesture when the editor closes. Message thread. */
class PitchLabel final : public juce::Component, public juce::Label::Listener, public juce::TextEditor::Listener
{
public:
    /** Note names by semitones above A. */
    static constexpr std::array<const char*, 12> kPitchLookUp{"A",  "A#", "B", "C",  "C#", "D",
                                                              "D#", "E",  "F", "F#", "G",  "G#"};

    /** `parameter` may be null (no entry is written until an owner points `freqParameter` at one). */
    PitchLabel (kwgui::UIBase& base, juce::RangedAudioParameter* parameter);
    ~PitchLabel() override;

    /** Shows the note name of a frequency in hertz; writes nothing and sends no notification. While the entry
        editor is open nothing changes: closing it shows the result. */
    void setFreq (double frequencyHz);

    juce::Label& getLabel() { return label; }

    void paint (juce::Graphics&) override {}
    void resized() override;

    void editorShown (juce::Label*, juce::TextEditor& editor) override;
    void editorHidden (juce::Label*, juce::TextEditor& editor) override;
    void labelTextChanged (juce::Label*) override {}
    void textEditorTextChanged (juce::TextEditor&) override;

    // Message thread; owners re-point the parameter and recolour the text on band changes.
    kwgui::UIBase& uiBase;
    juce::RangedAudioParameter* freqParameter;
    kwgui::NameLookAndFeel nameLAF;

private:
    /** The characters the entry accepts, typed or pasted. */
    static constexpr const char* kEntryCharacters = "0123456789.ABCDEFGabcdefg#";

    // Message thread.
    juce::Label label;
    bool textChanged{false};
    juce::String textWhenEditorOpened;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PitchLabel)
};
} // namespace kwpanel
