/*
 * Checks how the colour and control pages pass their settings to and from XML files. Each test
 * builds a fresh page over its own state tree, writes or reads a file in a scratch folder, then
 * compares the file, the page's widgets, the live interface state and the parameter tree. Exports
 * take what the page shows, saved or not; imports write the state and then refresh the page from
 * it. Direct import and export calls return a result to check, while the tests of notices, file
 * extensions and replace questions go through the page's file exchange. Both kinds of page use the
 * same root element, so a file is told apart by the elements inside it.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "panel/ColourSettingPanel.h"
#include "panel/ControlSettingPanel.h"
#include "state/PresetTestSupport.h"
#include "state/ScopedConfigHome.h"

namespace
{
using kwpanel::ColourSettingPanel;
using kwpanel::ControlSettingPanel;
using kwpanel::SettingFileExchange;

// Used both to build input files and to check the start of exported ones. Built files follow it
// with a bare line feed, while exports must follow it with a carriage return and line feed.
const juce::String kDeclaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

/** A colour or control page over a fresh state tree, with files in a scratch folder and the page's messages
    and questions recorded instead of shown. */
template <typename Page>
struct PageFixture : orvane_test::UIFixture
{
    // Puts recording callbacks in place before a test can use the exchange, so no dialog has to be
    // answered.
    PageFixture()
    {
        page.setBounds (0, 0, 750, 814);
        auto& exchange = page.getFileExchange();
        // Only the title is kept, so tests compare titles and leave the message wording free to
        // change.
        exchange.notify = [this] (const juce::String& title, const juce::String&) { notices.add (title); };
        // Answers before returning, using the value allowReplace has at that moment, so a test
        // sets the flag first and can check the file straight after exportTo.
        exchange.confirmReplace = [this] (const juce::File& file, std::function<void (bool)> answer)
        {
            questions.add (file.getFileName());
            answer (allowReplace);
        };
    }

    // Only forms the path; nothing is created, which lets tests name missing files and export
    // targets.
    juce::File file (const juce::String& name) const { return scratch.folder.getChildFile (name); }

    juce::File write (const juce::String& name, const juce::String& text) const
    {
        const auto f = file (name);
        // A fatal assertion needs a function that returns void, so a failed write is recorded here
        // and the test carries on.
        EXPECT_TRUE (f.replaceWithText (text));
        return f;
    }

    std::map<juce::String, float> treeValues() { return orvane_test::snapshot (tree); }

    // Built over the base class's ui, which is ready before any member here and outlives them all.
    Page page{ui};
    kwstate::test::ScratchFolder scratch{"settings-files"};
    juce::StringArray notices, questions;
    // Refusing is the default, so a test has to allow an overwrite explicitly.
    bool allowReplace = false;
};

using ColourFixture = PageFixture<ColourSettingPanel>;
using ControlFixture = PageFixture<ControlSettingPanel>;

// Wraps elements in a complete document. The default root suits control files too; another root
// makes a file that must be rejected.
juce::String colourFile (const juce::String& children, const juce::String& root = "colour_setting")
{
    return kDeclaration + "\n<" + root + ">" + children + "</" + root + ">\n";
}

// Exports an untouched page, so the expected values can be read straight from the state.
TEST (ColourSettingsFile, ExportOfTheShownColoursHasTheFileFormat)
{
    ColourFixture f;
    const auto file = f.file ("colour.xml");
    ASSERT_TRUE (f.page.exportColours (file).wasOk());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith (kDeclaration + "\r\n")) << text.substring (0, 60);
    EXPECT_TRUE (orvane_test::hasOnlyCrLfLineEnds (text));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "colour_setting");
    // The state holds more colours than this, but only the first eight belong to the file; the
    // later ones never appear in it.
    ASSERT_EQ (xml->getNumChildElements(), 8);
    for (int i = 0; i < 8; ++i)
    {
        const auto* element = xml->getChildElement (i);
        EXPECT_EQ (element->getTagName(), ColourSettingPanel::kTagNames[(size_t)i]);
        ASSERT_EQ (element->getNumAttributes(), 4);
        EXPECT_EQ (element->getAttributeName (0), "r");
        EXPECT_EQ (element->getAttributeName (3), "o");
        // File order, tag names and state indices run in parallel, so one index serves all three.
        const auto colour = f.ui.colours[(size_t)i];
        EXPECT_EQ (element->getIntAttribute ("r"), colour.getRed()) << i;
        EXPECT_EQ (element->getIntAttribute ("g"), colour.getGreen()) << i;
        EXPECT_EQ (element->getIntAttribute ("b"), colour.getBlue()) << i;
        // Opacity is stored as a fraction of 255, so alpha 26 becomes about 0.10196. The tolerance
        // leaves room for single-precision rounding.
        EXPECT_NEAR (element->getDoubleAttribute ("o"), colour.getAlpha() / 255.0, 1e-7) << i;
    }
    EXPECT_EQ (f.notices.size(), 0);
}

// Guards the round trip from alpha to fraction and back: a conversion that cut off instead of
// rounding could lose one step for some of the 256 values.
TEST (ColourSettingsFile, EveryOpacityReadsBackExactly)
{
    ColourFixture f;
    const auto file = f.file ("alphas.xml");
    for (int alpha = 0; alpha < 256; ++alpha)
    {
        // The channels change with alpha so that each pass has its own colour. At alpha 100, red
        // is 700 % 256 = 188, green 155 and blue 100.
        const juce::Colour colour (juce::uint8 (alpha * 7 % 256), juce::uint8 (255 - alpha), juce::uint8 (alpha),
                                   juce::uint8 (alpha));
        f.page.getRow (5).setColour (colour);
        ASSERT_TRUE (f.page.exportColours (file).wasOk());
        // Replaces the exported colour on the page, so the row check below passes only if the
        // import refreshed the row.
        f.page.getRow (5).setColour (juce::Colours::red);
        ASSERT_TRUE (f.page.importColours (file).wasOk());
        ASSERT_EQ (f.ui.colours[5].getARGB(), colour.getARGB()) << alpha;
        ASSERT_EQ (f.page.getRow (5).getColour().getARGB(), colour.getARGB()) << alpha;
    }
}

TEST (ColourSettingsFile, ImportWritesTheStateAndShowsIt)
{
    ColourFixture f;
    // This and the map index are set behind the page's back, after it was built. The page can show
    // them at the end only if the import reloads all of it from the state.
    f.ui.colours[9] = juce::Colour (0xff0a0b0c);
    f.ui.colourMap1Idx = 4;
    // The opacities are 26/255 and 64/255 at single precision, which give the alpha bytes 0x1a and
    // 0x40. The second grid element differs only in case and must be ignored.
    const auto file = f.write ("in.xml", colourFile ("<pre_colour r=\"1\" g=\"2\" b=\"3\" o=\"0.10196079313755035\"/>"
                                                     "<GRID_COLOUR r=\"4\" g=\"5\" b=\"6\" o=\"0.250980406999588\"/>"
                                                     "<grid_colour r=\"9\" g=\"9\" b=\"9\" o=\"1\"/>"));
    ASSERT_TRUE (f.page.importColours (file).wasOk());

    EXPECT_EQ (f.ui.colours[4].getARGB(), 0x1a010203u);
    EXPECT_EQ (f.ui.colours[7].getARGB(), 0x40040506u) << "element names in any case; the first one counts";
    // The tree keeps one parameter for each channel, on the 0 to 255 scale of the file.
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("pre_b")->load(), 3.0f);
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("grid_g")->load(), 5.0f);
    EXPECT_EQ (f.page.getRow (4).getColour().getARGB(), 0x1a010203u);
    // The colours the file does not hold, and the maps, show what is in use.
    EXPECT_EQ (f.page.getRow (9).getColour().getARGB(), 0xff0a0b0cu);
    // Selector ids start at 1, because 0 means no selection, so map index 4 is id 5.
    EXPECT_EQ (f.page.getColourMap1Selector().getBox().getSelectedId(), 5);
}

TEST (ColourSettingsFile, ReaderRules)
{
    struct Case
    {
        const char* element;
        juce::uint32 expected;
    };
    // In the first case the upper-case R is not found, so red reads 0, while 20 and 30 give 0x14
    // and 0x1e. In the last, 0.5 x 255 = 127.5 must round up to 0x80.
    const Case cases[] = {
        {"<text_colour R=\"200\" g=\"20\" b=\"30\" o=\"1\"/>", 0xff00141eu},    // attribute names are exact
        {"<text_colour r=\"300\" g=\"-5\" b=\"17\" o=\"1\"/>", 0xffff0011u},    // channels are limited to 0..255
        {"<text_colour r=\"1\" g=\"2\" b=\"3\"/>", 0xff010203u},                // no opacity: opaque
        {"<text_colour r=\"1\" g=\"2\" b=\"3\" o=\"-1\"/>", 0x00010203u},
        {"<text_colour r=\"1\" g=\"2\" b=\"3\" o=\"7\"/>", 0xff010203u},
        {"<text_colour r=\"red\" g=\"2\" b=\"3\" o=\"0.5\"/>", 0x80000203u},    // text that is no number reads 0
    };
    for (const auto& c : cases)
    {
        // A new fixture for each case, so no colour is left over from the one before.
        ColourFixture f;
        ASSERT_TRUE (f.page.importColours (f.write ("case.xml", colourFile (c.element))).wasOk()) << c.element;
        EXPECT_EQ (f.ui.colours[0].getARGB(), c.expected) << c.element;
    }
}

TEST (ColourSettingsFile, FilesThatAreNotColourSettingsChangeNothing)
{
    // The last case has the right root and a well-formed element, but one that belongs to the
    // control page. It must fail, since the root alone does not tell the two kinds apart.
    const std::pair<const char*, juce::String> cases[] = {
        {"another root", colourFile ("<text_colour r=\"1\" g=\"2\" b=\"3\" o=\"1\"/>", "OrvaneParaState")},
        {"not XML", "text_colour r=1"},
        {"empty", ""},
        {"no colour in it", colourFile ("<wheel_sensitivity value=\"0.5\"/>")},
    };
    for (const auto& [what, text] : cases)
    {
        ColourFixture f;
        const auto coloursBefore = f.ui.colours;
        const auto treeBefore = f.treeValues();
        // Goes through importFrom because this test is also about the notice; importColours by
        // itself hands back a result.
        f.page.getFileExchange().importFrom (f.write ("bad.xml", text),
                                             [&f] (const juce::File& file) { return f.page.importColours (file); });
        EXPECT_EQ (f.notices, juce::StringArray{"Can't load the colour settings"}) << what;
        EXPECT_TRUE (f.ui.colours == coloursBefore) << what;
        EXPECT_EQ (f.treeValues(), treeBefore) << what;
    }

    // A file that does not exist is reported once as well, instead of being passed over in
    // silence.
    ColourFixture f;
    f.page.getFileExchange().importFrom (f.file ("missing.xml"),
                                         [&f] (const juce::File& file) { return f.page.importColours (file); });
    EXPECT_EQ (f.notices.size(), 1);
}

TEST (ColourSettingsFile, ExportGetsTheXmlExtensionBeforeAskingToReplace)
{
    ColourFixture f;
    auto& exchange = f.page.getFileExchange();
    // The exchange chooses the final file name and hands it to this writer, so the writer must use
    // its argument and not the name the test asked for.
    const auto write = [&f] (const juce::File& file) { return f.page.exportColours (file); };

    exchange.exportTo (f.file ("foo"), write);
    EXPECT_TRUE (f.file ("foo.xml").existsAsFile());
    EXPECT_FALSE (f.file ("foo").exists());
    // A different extension is replaced, not added to: the result is bar.xml, not bar.txt.xml.
    exchange.exportTo (f.file ("bar.txt"), write);
    EXPECT_TRUE (f.file ("bar.xml").existsAsFile());
    EXPECT_TRUE (f.questions.isEmpty());

    // "foo" again: the question names the file that would really be replaced.
    ASSERT_TRUE (f.file ("foo.xml").replaceWithText ("keep me"));
    f.allowReplace = false;
    // With the answer no, the writer must not touch the file, so the old text has to survive.
    exchange.exportTo (f.file ("foo"), write);
    EXPECT_EQ (f.questions, juce::StringArray{"foo.xml"});
    EXPECT_EQ (f.file ("foo.xml").loadFileAsString(), "keep me");
    f.allowReplace = true;
    exchange.exportTo (f.file ("foo"), write);
    EXPECT_TRUE (f.file ("foo.xml").loadFileAsString().contains ("colour_setting"));

    // A file that cannot be written says so.
    exchange.exportTo (f.file ("no such folder").getChildFile ("x.xml"), write);
    // This is the only notice in the whole test, so the successful exports and the refused one
    // before it were silent.
    EXPECT_EQ (f.notices, juce::StringArray{"Can't save the colour settings"});
}

TEST (ColourSettingsFile, TheSharedSettingsFolderIsBesideTheProductFolder)
{
    // No check reads the fixture, but building its page is what creates the folder.
    ColourFixture f;
    const auto folder = SettingFileExchange::getSettingDirectory();
    EXPECT_EQ (folder.getFileName(), "Shared Settings");
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "Vantrel");
    EXPECT_TRUE (folder.isDirectory()) << "the colour page creates it";
}

// Follows one set of values from widgets to file and back, with the state watched at both ends.
TEST (ControlSettingsFile, ExportWritesThePageOnlyAndReadsBackUnchanged)
{
    ControlFixture f;
    auto& page = f.page;
    // These edits stay on the page: nothing saves them, so the state still holds its old values
    // when the export runs.
    page.getWheelSlider().getSlider().setValue (0.37);
    page.getWheelFineSlider().getSlider().setValue (0.12);
    page.getDragSlider().getSlider().setValue (0.81);
    page.getDragFineSlider().getSlider().setValue (0.05);
    page.getRotaryDragSlider().getSlider().setValue (17.25);
    page.getRotaryStyleBox().setSelectedId (2);
    page.getWheelReverseBox().setSelectedId (2);
    page.getSliderDoubleClickBox().setSelectedId (1);
    // Taken after the edits and before the export, so any difference later comes from the export
    // alone. The tuple needs a plain bool, hence the load of the flag.
    const auto uiBefore = std::make_tuple (f.ui.wheelSensitivity, f.ui.rotaryStyleIdx, f.ui.isWheelShiftReverse.load());
    const auto treeBefore = f.treeValues();

    const auto file = f.file ("control.xml");
    ASSERT_TRUE (page.exportControls (file).wasOk());
    EXPECT_EQ (std::make_tuple (f.ui.wheelSensitivity, f.ui.rotaryStyleIdx, f.ui.isWheelShiftReverse.load()), uiBefore)
        << "export changes no live setting";
    EXPECT_EQ (f.treeValues(), treeBefore);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith (kDeclaration + "\r\n"));
    EXPECT_TRUE (orvane_test::hasOnlyCrLfLineEnds (text));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "colour_setting");
    // The order in the file is fixed and differs from the order in which the values were set
    // above.
    const char* order[] = {"drag_fine_sensitivity",   "drag_sensitivity", "wheel_fine_sensitivity",
                           "wheel_sensitivity",       "rotary_drag_sensitivity", "rotary_style",
                           "slider_double_click_func", "wheel_shift_reverse"};
    ASSERT_EQ (xml->getNumChildElements(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (xml->getChildElement (i)->getTagName(), order[i]);
    // Single-precision values are widened, so they read back as the same float.
    const auto fine = xml->getChildByName ("wheel_fine_sensitivity")->getDoubleAttribute ("value");
    EXPECT_NEAR (fine, 0.1199999973, 1e-10);
    // Narrowing the double gives back the very float that was written, so repeated exports and
    // imports do not drift.
    EXPECT_EQ ((float)fine, 0.12f);
    // Choices are stored as indices starting at 0: id 2 in the box is written as 1.
    EXPECT_EQ (xml->getChildByName ("rotary_style")->getDoubleAttribute ("value"), 1.0);

    // Import into a page and state that hold other values: all eight come back.
    page.loadSetting();
    // Reloading has just dropped the unsaved edits from the page, so everything checked below can
    // come only from the file.
    ASSERT_TRUE (page.importControls (file).wasOk());
    EXPECT_EQ (f.ui.wheelSensitivity, 0.37f);
    EXPECT_EQ (f.ui.wheelFineSensitivity, 0.12f);
    EXPECT_EQ (f.ui.dragSensitivity, 0.81f);
    EXPECT_EQ (f.ui.dragFineSensitivity, 0.05f);
    EXPECT_EQ (f.ui.rotaryDragSensitivity, 17.25f);
    EXPECT_EQ (f.ui.rotaryStyleIdx, 1u);
    EXPECT_TRUE (f.ui.isWheelShiftReverse.load());
    EXPECT_FALSE (f.ui.isSliderDoubleClickOpenEditor.load());
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("rotary_drag_sensitivity")->load(), 17.25f);
    // The state's 0.81f, widened to double, is not close enough to 0.81 for this check; the slider
    // has to show the value rounded to its own step.
    EXPECT_DOUBLE_EQ (page.getDragSlider().getSlider().getValue(), 0.81);
    EXPECT_EQ (page.getRotaryStyleBox().getText(), "Horizontal");
}

// Each case gives one raw value and a test of the state it must produce. Numbers are cut to whole
// indices, switches turn on only above one half, and the results are kept within each setting's
// range.
TEST (ControlSettingsFile, ImportedValuesAreInterpretedAndLimited)
{
    struct Case
    {
        const char* element;
        // The state is passed as const, so the generic lambdas below can read it but not change
        // it.
        std::function<bool (const kwgui::UIBase&)> holds;
    };
    // 2.9 is cut to index 2, not rounded to 3, while 7 and -1 go to the ends of the range, 3 and
    // 0. A missing value reads as 0, which drag sensitivity accepts but wheel fine sensitivity
    // raises to 0.01.
    const Case cases[] = {
        {"<wheel_shift_reverse value=\"0.7\"/>", [] (auto& ui) { return ui.isWheelShiftReverse.load(); }},
        {"<wheel_shift_reverse value=\"0.5\"/>", [] (auto& ui) { return !ui.isWheelShiftReverse.load(); }},
        {"<SLIDER_DOUBLE_CLICK_FUNC value=\"1\"/>", [] (auto& ui) { return ui.isSliderDoubleClickOpenEditor.load(); }},
        {"<rotary_style value=\"2.9\"/>", [] (auto& ui) { return ui.rotaryStyleIdx == 2; }},
        {"<rotary_style value=\"7\"/>", [] (auto& ui) { return ui.rotaryStyleIdx == 3; }},
        {"<rotary_style value=\"-1\"/>", [] (auto& ui) { return ui.rotaryStyleIdx == 0; }},
        {"<wheel_sensitivity value=\"5\"/>", [] (auto& ui) { return ui.wheelSensitivity == 1.0f; }},
        {"<wheel_fine_sensitivity value=\"0\"/>", [] (auto& ui) { return ui.wheelFineSensitivity == 0.01f; }},
        {"<rotary_drag_sensitivity value=\"1\"/>", [] (auto& ui) { return ui.rotaryDragSensitivity == 2.0f; }},
        {"<drag_sensitivity/>", [] (auto& ui) { return ui.dragSensitivity == 0.0f; }},
    };
    for (const auto& c : cases)
    {
        ControlFixture f;
        // The starting values matter: the double-click case must turn its switch on, the 0.5 case
        // must turn its switch off, and style 1 is the result of none of the style cases.
        f.ui.isSliderDoubleClickOpenEditor = false;
        f.ui.isWheelShiftReverse = true;
        f.ui.rotaryStyleIdx = 1;
        const auto file = f.write ("case.xml", colourFile (c.element));
        ASSERT_TRUE (f.page.importControls (file).wasOk()) << c.element;
        EXPECT_TRUE (c.holds (f.ui)) << c.element;
    }

    // A limited value is stored as limited, and the page shows it.
    ControlFixture f;
    ASSERT_TRUE (f.page.importControls (f.write ("wheel.xml", colourFile ("<wheel_sensitivity value=\"5\"/>"))).wasOk());
    EXPECT_FLOAT_EQ (f.tree.getRawParameterValue ("wheel_sensitivity")->load(), 1.0f);
    EXPECT_DOUBLE_EQ (f.page.getWheelSlider().getSlider().getValue(), 1.0);
}

TEST (ControlSettingsFile, FilesThatAreNotControlSettingsChangeNothing)
{
    // Covers a wrong root, a right root holding only a colour, and text that does not parse. The
    // last item is spelled as a juce::String because a braced list in a loop needs one element
    // type.
    for (const auto& text : {colourFile ("<wheel_sensitivity value=\"0.2\"/>", "control_setting"),
                             colourFile ("<text_colour r=\"1\" g=\"2\" b=\"3\" o=\"1\"/>"), juce::String ("<<<")})
    {
        ControlFixture f;
        const auto before = f.treeValues();
        f.page.getFileExchange().importFrom (f.write ("bad.xml", text),
                                             [&f] (const juce::File& file) { return f.page.importControls (file); });
        EXPECT_EQ (f.notices, juce::StringArray{"Can't load the control settings"}) << text;
        // 1.0 is the value of a fresh state; the first file's 0.2 would show here if it had been
        // applied.
        EXPECT_EQ (f.ui.wheelSensitivity, 1.0f);
        EXPECT_EQ (f.treeValues(), before);
    }
}
} // namespace
