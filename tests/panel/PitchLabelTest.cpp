#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "panel/PitchLabel.h"
#include "parameters/HostParameters.h"
#include "parameters/TreeFixture.h"

namespace kwpanel
{
namespace
{
TEST (PitchLabel, NoteNamesCountOctavesFromA)
{
    const struct
    {
        double hz;
        const char* name;
    } cases[] = {{440.0, "A4"},  {466.16, "A#4"},  {415.3, "G#3"}, {261.63, "C3"}, {523.25, "C4"},
                 {1000.0, "B5"}, {20000.0, "D#9"}, {29.14, "A#0"}, {27.5, "A0"},   {26.0, "A0"},
                 {10.0, "A0"},   {0.0, "A0"},      {-5.0, "A0"},   {830.6, "G#4"}, {std::nan (""), "A0"}};
    for (const auto& c : cases)
        EXPECT_EQ (noteNameOf (c.hz), juce::String (c.name)) << c.hz;
}

TEST (PitchLabel, NoteNamesReadBackAsTheirFrequencies)
{
    // 440 × 2^(semitones from A4 / 12), worked out by hand for each note.
    const struct
    {
        const char* text;
        double hz;
    } cases[] = {{"A4", 440.0}, {"a4", 440.0},  {"C3", 261.63},   {"C4", 523.25}, {"G#3", 415.30}, {"e4", 659.26},
                 {"A", 27.5},   {"A#0", 29.14}, {"A4.5", 622.25}, {"Bb4", 30.87}, {"B-1", 15.43},  {"g#4", 830.61}};
    for (const auto& c : cases)
    {
        const auto f = parseFreqPitchString (c.text);
        ASSERT_TRUE (f.has_value()) << c.text;
        EXPECT_NEAR (*f, c.hz, 0.01) << c.text;
    }

    for (const auto* text : {"1000", "", "H4", "#", ".", " A4"})
        EXPECT_FALSE (parseFreqPitchString (text).has_value()) << text;
    EXPECT_FALSE (parseFreqPitchString ("A999999").has_value()) << "an octave too high to be a frequency";
}

/** A pitch label on the "freq" parameter of band 0, with its editor driven as a user would. */
struct LabelRig
{
    LabelRig()
    {
        pitch.setSize (30, 22);
        pitch.setFreq (1000.0);
    }

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (kwp::freq::get ("00"));
        return l;
    }

    juce::TextEditor& open()
    {
        pitch.getLabel().showEditor();
        auto* editor = pitch.getLabel().getCurrentTextEditor();
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    /** Replaces the editor's text as typing would and presses a key. The label closes its editor at the first
        change it hears while it has no keyboard focus (as here, off screen), so only the pitch label hears
        the typing. */
    void enter (const juce::String& text, int key = juce::KeyPress::returnKey)
    {
        auto& editor = open();
        editor.setText (text, false);
        pitch.textEditorTextChanged (editor);
        editor.keyPressed (juce::KeyPress (key));
        orvane_test::runMessagesPastPostedWork(); // the editor delivers Return and Escape as messages
    }

    float freq() { return freqParameter.convertFrom0to1 (freqParameter.getValue()); }

    orvane_test::UIFixture ui;
    orvane_test::Tree t{layout()};
    juce::RangedAudioParameter& freqParameter = t.at ("freq00");
    PitchLabel pitch{ui.ui, &freqParameter};
    orvane_test::GestureLog log{{&freqParameter}};
};

TEST (PitchLabel, EntryWritesTheBandFrequencyInOneGesture)
{
    const struct
    {
        const char* typed;
        float hz;
        const char* shown;
    } cases[] = {{"1000", 1000.0f, "B5"}, {"c3", 261.6f, "C3"}, {"A4", 440.0f, "A4"},
                 {"250", 250.0f, "B3"},   {"0", 10.0f, "A0"},   {"99999", 20000.0f, "D#9"}};
    for (const auto& c : cases)
    {
        LabelRig rig;
        orvane_test::setPlain (rig.t.tree, "freq00", 500.0f);
        rig.log.events.clear();

        rig.enter (c.typed);
        EXPECT_EQ (rig.log.events, (std::vector<std::string>{"begin freq00", "value freq00", "end freq00"})) << c.typed;
        EXPECT_NEAR (rig.freq(), c.hz, 0.06f) << c.typed;
        EXPECT_EQ (rig.pitch.getLabel().getText(), juce::String (c.shown)) << c.typed;
    }
}

TEST (PitchLabel, EntriesThatChangeNothingWriteNothing)
{
    LabelRig rig;
    rig.log.events.clear();

    // Opened and closed without typing, though "B5" is 987.77 Hz and the band is at 1000 Hz.
    rig.open();
    rig.pitch.getLabel().hideEditor (false);
    EXPECT_TRUE (rig.log.events.empty());

    // Typed, then Escape: the shown note comes back and nothing is written.
    rig.enter ("C3", juce::KeyPress::escapeKey);
    EXPECT_TRUE (rig.log.events.empty());
    EXPECT_EQ (rig.pitch.getLabel().getText(), "B5");

    // Neither a note nor a number.
    for (const auto* text : {"#", ".", "", "H4", "##"})
    {
        rig.enter (text);
        EXPECT_TRUE (rig.log.events.empty()) << text;
        EXPECT_EQ (rig.pitch.getLabel().getText(), "B5") << text;
    }
    EXPECT_FLOAT_EQ (rig.freq(), 1000.0f);
}

TEST (PitchLabel, EditorAcceptsOnlyNotesAndNumbers)
{
    LabelRig rig;
    auto& editor = rig.open();
    editor.setText ({}, false);
    editor.insertTextAtCaret ("xH4#.5 Bb");
    EXPECT_EQ (editor.getText(), "4#.5Bb");
}

TEST (PitchLabel, WithoutAParameterOnlyTheNameChanges)
{
    LabelRig rig;
    rig.pitch.freqParameter = nullptr;
    rig.log.events.clear();
    rig.enter ("e4");
    EXPECT_TRUE (rig.log.events.empty());
    EXPECT_EQ (rig.pitch.getLabel().getText(), "E4");
}
} // namespace
} // namespace kwpanel
