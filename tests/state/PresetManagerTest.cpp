/*
 * Exercises loading and saving of preset files against small parameter trees and a preset folder
 * made fresh for each test. Loading tests write XML by hand, call loadMainPreset and compare both
 * trees, the current preset and the loading flags with what they were or should become. Saving
 * tests answer the manager's questions through ScriptedPrompts, whose counters show which
 * questions and messages came up, and then look at the files on disk. The preset folder comes from
 * settings shared beyond the fixture, so it is swapped in before the manager exists and put back
 * after the manager is gone.
 */
#include <gtest/gtest.h>

#include "state/ApplicationSettings.h"
#include "state/PresetManager.h"
#include "state/PresetTestSupport.h"

using namespace orvane_test;

namespace
{
const juce::String kXmlDeclaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Joins the strings without XML escaping, so ids and values must not contain quotes, ampersands or
// angle brackets.
juce::String param (const juce::String& id, const juce::String& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

/** A preset document from its two sections' PARAM elements. */
juce::String presetText (const juce::String& hostParams, const juce::String& naParams,
                         const juce::String& rootTag = "OrvaneParaState", const juce::String& naPreset = "Mine")
{
    // The preset name goes only into the Preset attribute and has no tie to the file's name, so a
    // test can write a file called Kick whose text says Mine.
    return kXmlDeclaration + "\n<" + rootTag + ">\n<OrvaneParameters>" + hostParams +
           "</OrvaneParameters>\n<OrvaneParametersNA Preset=\"" + naPreset + "\">" + naParams +
           "</OrvaneParametersNA>\n</" + rootTag + ">\n";
}

/** A complete preset of the small trees with values away from every default. */
juce::String fullPresetText()
{
    return presetText (param ("gain00", "-12.5") + param ("freq00", "250") + param ("f_type00", "2") +
                           param ("bypass00", "1"),
                       param ("selected_band_idx", "4") + param ("fft_pre_on", "0") + param ("scale", "10"));
}

// Gives each test its own folder, trees and manager. The manager is built on the trees, which are
// declared before it so that they outlive it.
class PresetManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name becomes the folder name, so tests do not share files. Parameterised test
        // names can contain a slash, which would otherwise make a sub-folder.
        root = juce::File (ORVANE_TEST_OUTPUT_DIR)
                   .getChildFile ("preset-manager")
                   .getChildFile (juce::String (info->name()).replaceCharacter ('/', '_'));
        // Files left by an earlier run would upset the file lists and bring up overwrite questions
        // that a test does not expect.
        root.deleteRecursively();
        presetFolder = root.getChildFile ("Presets");
        ASSERT_TRUE (presetFolder.createDirectory().wasOk());

        // The settings object is shared, so the old folder is kept for TearDown; otherwise later
        // users of the settings would go on working in this test's folder.
        previousPresetFolder = settings->presetDirectory;
        settings->presetDirectory = presetFolder;
        manager = std::make_unique<kwstate::PresetManager> (trees.parameters, trees.parametersNA);
    }

    void TearDown() override
    {
        // The manager goes first, so it never sees the folder change back under it.
        manager.reset();
        settings->presetDirectory = previousPresetFolder;
    }

    // Creates missing parent folders, so a test can name a file in a sub-folder directly, and
    // returns the file so that the call can sit inside an expression.
    juce::File write (const juce::File& file, const juce::String& text)
    {
        file.getParentDirectory().createDirectory();
        // The "\n" keeps line ends as given, so a test can later compare the file with the very
        // string it wrote. EXPECT is used because ASSERT cannot return from a function with a
        // result.
        EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
        return file;
    }

    // The maps compare with ==, so two equal snapshots mean that every value is exactly the same,
    // not merely close.
    std::map<juce::String, float> hostValues() const { return snapshot (trees.parameters); }
    std::map<juce::String, float> naValues() const { return snapshot (trees.parametersNA); }

    juce::SharedResourcePointer<ApplicationSettings> settings;
    SmallTrees trees;
    std::unique_ptr<kwstate::PresetManager> manager;
    juce::File root, presetFolder, previousPresetFolder;
};

// ---------------------------------------------------------------------------------------------------------------
// Loading

TEST_F (PresetManagerTest, EmptyNameChangesNothing)
{
    // A value set by hand first makes a load that resets the tree show up as a difference.
    setPlain (trees.parameters, "gain00", 3.0f);
    const auto before = hostValues();

    EXPECT_TRUE (manager->loadMainPreset ({}).failed());

    EXPECT_EQ (hostValues(), before);
    EXPECT_EQ (manager->getCurrentPreset().path, juce::String());
    EXPECT_TRUE (manager->getCurrentPreset().isFactory);
    EXPECT_FALSE (manager->isPresetLoaded.load());
    EXPECT_FALSE (manager->access.isLoading());
}

TEST_F (PresetManagerTest, UserFileReplacesBothTreesAndBecomesCurrent)
{
    const auto file = write (presetFolder.getChildFile ("Mine.preset"), fullPresetText());
    // This tree takes no part in presets; a value of its own shows below that the load left it
    // alone.
    setPlain (trees.state, "font_size", 20.0f);

    const auto result = manager->loadMainPreset (file.getFullPathName());

    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_FLOAT_EQ (getPlain (trees.parameters, "gain00"), -12.5f);
    // Frequency is allowed an error of 1e-5 of its value, here 0.0025 Hz, while the other values
    // must agree to within a few float steps.
    EXPECT_NEAR (getPlain (trees.parameters, "freq00"), 250.0f, 250.0f * 1e-5f);
    EXPECT_FLOAT_EQ (getPlain (trees.parameters, "f_type00"), 2.0f);
    EXPECT_FLOAT_EQ (getPlain (trees.parameters, "bypass00"), 1.0f);
    EXPECT_FLOAT_EQ (getPlain (trees.parametersNA, "selected_band_idx"), 4.0f);
    EXPECT_FLOAT_EQ (getPlain (trees.parametersNA, "fft_pre_on"), 0.0f);
    EXPECT_FLOAT_EQ (getPlain (trees.parametersNA, "scale"), 10.0f);
    EXPECT_FLOAT_EQ (getPlain (trees.state, "font_size"), 20.0f) << "the interface tree is never part of a preset";
    EXPECT_EQ (trees.parametersNA.state["Preset"].toString(), "Mine");

    EXPECT_EQ (manager->getCurrentPreset().path, file.getFullPathName());
    EXPECT_FALSE (manager->getCurrentPreset().isFactory);
    EXPECT_TRUE (manager->isPresetLoaded.load());
    EXPECT_FALSE (manager->access.isLoading());
}

// A section without some PARAM keeps those values, a PARAM without "value" gives the default, values outside
// their range are clamped, unreadable values keep the current value, and unknown or repeated ids are ignored.
TEST_F (PresetManagerTest, SectionValuesAreCheckedOneByOne)
{
    // The starting values are chosen to tell the outcomes apart: gain00 at 5 can stay 5, clamp to
    // 30 or become -7, and bypass00 at 1 can stay on or fall back to off.
    setPlain (trees.parameters, "gain00", 5.0f);
    setPlain (trees.parameters, "freq00", 440.0f);
    setPlain (trees.parameters, "f_type00", 1.0f);
    setPlain (trees.parameters, "bypass00", 1.0f);
    setPlain (trees.parametersNA, "selected_band_idx", 6.0f);
    setPlain (trees.parametersNA, "fft_pre_on", 0.0f);
    setPlain (trees.parametersNA, "scale", 30.0f);

    const auto file =
        write (presetFolder.getChildFile ("Odd.preset"),
               presetText (param ("gain00", "99") + param ("gain00", "-7") + "<PARAM id=\"bypass00\"/>" +
                               param ("f_type00", "seven") + param ("no_such_param", "3") + param ("freq00", "-5"),
                           param ("scale", "0.2") + "<PARAM id=\"fft_pre_on\"/>" + "<Something else=\"1\"/>"));

    const auto result = manager->loadMainPreset (file.getFullPathName());
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();

    // Of the two gain00 entries the first one counts: 99 clamps to 30, and the later -7 has no
    // effect.
    EXPECT_FLOAT_EQ (getPlain (trees.parameters, "gain00"), 30.0f) << "99 dB clamps to the top of -30..30";
    EXPECT_FLOAT_EQ (getPlain (trees.parameters, "bypass00"), 0.0f) << "no value: default (off)";
    EXPECT_FLOAT_EQ (getPlain (trees.parameters, "f_type00"), 1.0f) << "unreadable value keeps the current one";
    EXPECT_FLOAT_EQ (getPlain (trees.parameters, "freq00"), 10.0f) << "-5 Hz clamps to the bottom of 10..20000";
    EXPECT_FLOAT_EQ (getPlain (trees.parametersNA, "selected_band_idx"), 6.0f) << "no PARAM: current value kept";
    EXPECT_FLOAT_EQ (getPlain (trees.parametersNA, "fft_pre_on"), 1.0f) << "no value: default (on)";
    EXPECT_FLOAT_EQ (getPlain (trees.parametersNA, "scale"), 1.0f) << "0.2 clamps to the bottom of 1..50";

    // The live trees carry exactly one PARAM per parameter, each with a value inside its range.
    for (auto* apvts : {&trees.parameters, &trees.parametersNA})
    {
        for (const auto& [id, value] : snapshot (*apvts))
        {
            // Counting the children, instead of finding the first match, catches a second PARAM
            // left behind by the repeated gain00 in the file.
            int count = 0;
            for (const auto& child : apvts->state)
                if (child["id"].toString() == id)
                {
                    ++count;
                    EXPECT_FLOAT_EQ ((float)child["value"], value) << id;
                }
            EXPECT_EQ (count, 1) << id;
        }
    }
}

TEST_F (PresetManagerTest, NumberFormsOfAValue)
{
    struct Case
    {
        const char* stored;
        float expected; // with the current gain at 5 dB, range -30..30 in 0.01 steps
    };
    // The whole text must be a finite number, apart from spaces around it. So -1e6 is read and
    // clamps to -30, while 1e999 overflows a double and leaves the gain at 5, and 12dB is not read
    // as 12.
    const Case cases[] = {
        {"12.34", 12.34f}, {" 7.25 ", 7.25f}, {"+3", 3.0f},      {"-1e6", -30.0f}, {"1e999", 5.0f},
        {"nan", 5.0f},     {"inf", 5.0f},     {"abc", 5.0f},     {"", 5.0f},       {"12dB", 5.0f},
        {"0x10", 5.0f},    {"-0", 0.0f},      {"30.004", 30.0f},
    };
    for (const auto& c : cases)
    {
        // Each case starts again from 5, or a kept value could not be told from the result of the
        // case before.
        setPlain (trees.parameters, "gain00", 5.0f);
        const auto file = write (presetFolder.getChildFile ("Number.preset"),
                                 presetText (param ("gain00", c.stored), param ("scale", "24")));
        ASSERT_TRUE (manager->loadMainPreset (file.getFullPathName()).wasOk()) << c.stored;
        // The tolerance is a hundredth of the 0.01 step, so a value one step off still fails.
        EXPECT_NEAR (getPlain (trees.parameters, "gain00"), c.expected, 1e-4f) << "stored \"" << c.stored << "\"";
    }
}

// Each bad preset loads nothing: both trees keep their values and stay complete, the current preset and the
// flags stay as they were, the result says why, and no existing preset file is touched.
TEST_F (PresetManagerTest, BadPresetsLoadNothing)
{
    // A good load first gives the manager a current user preset to lose. Gain and scale are then
    // moved off that preset's values and the flag is lowered by hand, so that a partial load, a
    // reload of Good.preset or a raised flag would each be visible.
    const auto good = write (presetFolder.getChildFile ("Good.preset"), fullPresetText());
    ASSERT_TRUE (manager->loadMainPreset (good.getFullPathName()).wasOk());
    setPlain (trees.parameters, "gain00", 4.0f);
    setPlain (trees.parametersNA, "scale", 33.0f);
    manager->isPresetLoaded = false;

    const auto full = fullPresetText();
    std::vector<char> binary (4096);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    juce::Random random (1234);
    for (auto& byte : binary)
        byte = (char)random.nextInt (256);
    const auto binaryFile = presetFolder.getChildFile ("Binary.preset");
    ASSERT_TRUE (binaryFile.replaceWithData (binary.data(), binary.size()));

    // A well-formed preset padded to 50 MB: refused for its size alone.
    const auto hugeFile = presetFolder.getChildFile ("Huge.preset");
    {
        // The inner scope closes the stream, so all bytes are on disk before the size is checked
        // and the file is loaded.
        juce::FileOutputStream out (hugeFile);
        ASSERT_TRUE (out.openedOk());
        out.setPosition (0);
        out.truncate();
        out << kXmlDeclaration << "\n<OrvaneParaState>\n<!-- ";
        // One string of 1048576 characters written 50 times gives 52428800 bytes, which already
        // meets the size check below without the XML around it. The padding sits inside an XML
        // comment, so the document stays well formed.
        const juce::String padding = juce::String::repeatedString ("x", 1 << 20);
        for (int i = 0; i < 50; ++i)
            out << padding;
        // The root's opening tag was written before the padding, so only what follows that tag in
        // the full text is added here.
        out << " -->\n" << full.fromFirstOccurrenceOf ("<OrvaneParaState>", false, false);
    }
    ASSERT_GE (hugeFile.getSize(), 50 * 1024 * 1024);

    // Building the table also writes most of the files. The truncated one keeps 60 percent of the
    // text and so loses its closing root tag. The last entries are names, not full paths: loading
    // matches factory names with their exact case, so "default" is not "Default".
    const std::pair<const char*, juce::String> cases[] = {
        {"truncated", write (presetFolder.getChildFile ("Truncated.preset"), full.substring (0, full.length() * 6 / 10))
                          .getFullPathName()},
        {"binary", binaryFile.getFullPathName()},
        {"50 MB", hugeFile.getFullPathName()},
        {"empty file", write (presetFolder.getChildFile ("Empty.preset"), {}).getFullPathName()},
        {"other root",
         write (presetFolder.getChildFile ("Root.preset"), presetText (param ("gain00", "1"), {}, "SomethingElse"))
             .getFullPathName()},
        {"no non-automatable section", write (presetFolder.getChildFile ("Half.preset"),
                                              kXmlDeclaration + "<OrvaneParaState><OrvaneParameters>" +
                                                  param ("gain00", "1") + "</OrvaneParameters></OrvaneParaState>")
                                           .getFullPathName()},
        {"no host section", write (presetFolder.getChildFile ("OtherHalf.preset"),
                                   kXmlDeclaration + "<OrvaneParaState><OrvaneParametersNA>" + param ("scale", "2") +
                                       "</OrvaneParametersNA></OrvaneParaState>")
                                .getFullPathName()},
        {"folder", presetFolder.getChildFile ("Folder.preset").getFullPathName()},
        {"missing file", presetFolder.getChildFile ("Missing.preset").getFullPathName()},
        {"relative path", "Good.preset"},
        {"factory name in other case", "default"},
        {"factory name without an embedded file", "4 Peak Boost Boomer"},
    };
    // The table holds only the path of this entry, so making the folder after the table is early
    // enough, as long as it happens before the loop.
    ASSERT_TRUE (presetFolder.getChildFile ("Folder.preset").createDirectory().wasOk());

    const auto host = hostValues();
    const auto na = naValues();
    const auto ui = snapshot (trees.state);
    // The list is taken once all the test's own files and folders exist; taken earlier, it would
    // differ from the final one for that reason alone.
    const auto files = filesBelow (root);
    const auto path = manager->getCurrentPreset().path;
    int hookCalls = 0, loadStarts = 0;
    manager->onPresetLoaded = [&hookCalls] { ++hookCalls; };
    // A load that cannot happen starts none: what the band rules still have to do stands.
    manager->access.onLoadStarted = [&loadStarts] { ++loadStarts; };

    // Nothing is reset between cases, since a failed load must leave everything as it was. A
    // change that slips through in one case therefore makes the later ones fail as well, and the
    // first name reported is the one to look at.
    for (const auto& [what, name] : cases)
    {
        const auto result = manager->loadMainPreset (name);
        EXPECT_TRUE (result.failed()) << what;
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << what;
        EXPECT_EQ (hostValues(), host) << what;
        EXPECT_EQ (naValues(), na) << what;
        EXPECT_EQ (snapshot (trees.state), ui) << what;
        EXPECT_EQ (manager->getCurrentPreset().path, path) << what;
        EXPECT_FALSE (manager->getCurrentPreset().isFactory)
            << what << ": a failed load does not change what the preset is";
        EXPECT_FALSE (manager->isPresetLoaded.load()) << what;
        EXPECT_FALSE (manager->access.isLoading()) << what;
        // Equal values are not enough: each parameter must still have its PARAM child in the
        // state, or a later save or lookup by id would miss it.
        for (auto* apvts : {&trees.parameters, &trees.parametersNA})
            for (const auto& [id, value] : snapshot (*apvts))
                EXPECT_TRUE (apvts->state.getChildWithProperty ("id", id).isValid()) << what << " " << id;
    }
    EXPECT_EQ (hookCalls, 0);
    EXPECT_EQ (loadStarts, 0);
    EXPECT_EQ (filesBelow (root), files);
}

TEST_F (PresetManagerTest, ItsOwnThreadLoadsDuringTheLoadAndNoLongerAfter)
{
    // Notes, for each change of the parameter it listens to, whether the thread delivering the
    // change counts as loading at that moment.
    struct Watcher final : juce::AudioProcessorValueTreeState::Listener
    {
        explicit Watcher (kwstate::PresetManager& m) : manager (m) {}
        void parameterChanged (const juce::String&, float) override
        {
            seen.push_back (manager.access.isThisThreadLoading());
        }
        kwstate::PresetManager& manager;
        std::vector<bool> seen;
    } watcher (*manager);
    trees.parameters.addParameterListener ("gain00", &watcher);

    bool hookSawNewValue = false;
    manager->onPresetLoaded = [&]
    {
        hookSawNewValue = juce::approximatelyEqual (getPlain (trees.parameters, "gain00"), -12.5f);
        // This also holds in the second load below, but only because the flag is lowered by hand
        // before it; the first load leaves it raised.
        EXPECT_FALSE (manager->isPresetLoaded.load()) << "the hook runs before the flag is raised";
    };

    const auto file = write (presetFolder.getChildFile ("Mine.preset"), fullPresetText());
    ASSERT_TRUE (manager->loadMainPreset (file.getFullPathName()).wasOk());
    // One entry means that gain00 changed exactly once, straight to its new value, and that the
    // change arrived during the load.
    EXPECT_EQ (watcher.seen, std::vector<bool>{true});
    EXPECT_TRUE (hookSawNewValue);
    EXPECT_FALSE (manager->access.isLoading());

    // A nested load leaves the thread loading for the outer one.
    manager->isPresetLoaded = false;
    {
        // The outer scope stands for a caller that is already loading. When the inner load ends it
        // must not end the outer one, so the thread still counts as loading until this block
        // closes.
        const kwstate::StateAccess::ScopedLoad outer (manager->access);
        setPlain (trees.parameters, "gain00", 0.0f);
        ASSERT_TRUE (manager->loadMainPreset (file.getFullPathName()).wasOk());
        EXPECT_TRUE (manager->access.isThisThreadLoading());
    }
    EXPECT_FALSE (manager->access.isLoading());

    // The trees outlive this function and the watcher does not, so a listener left registered
    // would be a dangling pointer.
    trees.parameters.removeParameterListener ("gain00", &watcher);
}

// ---------------------------------------------------------------------------------------------------------------
// Saving

TEST_F (PresetManagerTest, SavedFileFormatAndRoundTrip)
{
    const std::pair<const char*, float> hostSet[] = {
        {"gain00", 12.5f}, {"freq00", 2500.0f}, {"f_type00", 3.0f}, {"bypass00", 1.0f}};
    const std::pair<const char*, float> naSet[] = {{"selected_band_idx", 5.0f}, {"fft_pre_on", 0.0f}, {"scale", 7.5f}};
    for (const auto& [id, v] : hostSet)
        setPlain (trees.parameters, id, v);
    for (const auto& [id, v] : naSet)
        setPlain (trees.parametersNA, id, v);
    // The snapshots hold what the trees took on after their own rounding, and later checks compare
    // with these, not with the numbers typed above.
    const auto host = hostValues();
    const auto na = naValues();

    ScriptedPrompts prompts;
    prompts.nameToType = "My Sound";
    const auto result = manager->saveMainPreset (prompts);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (prompts.shownName, juce::String()) << "nothing was current yet";
    EXPECT_EQ (prompts.overwriteQuestions, 0);
    EXPECT_EQ (prompts.finished, 1);

    const auto file = presetFolder.getChildFile ("My Sound.preset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (manager->getCurrentPreset().path, file.getFullPathName());
    EXPECT_TRUE (manager->getCurrentPreset().isFactory) << "saving does not change what kind of preset is current";
    EXPECT_EQ (trees.parametersNA.state["Preset"].toString(), "My Sound");

    const auto text = file.loadFileAsString();
    // Two CRLF pairs follow the declaration, so an empty line stands before the root element.
    EXPECT_TRUE (text.startsWith (kXmlDeclaration + "\r\n\r\n<OrvaneParaState>")) << text.substring (0, 80);
    EXPECT_TRUE (hasOnlyCrLfLineEnds (text));

    // The file is read with the plain XML parser, so a mistake shared by the manager's saving and
    // loading cannot hide here.
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "OrvaneParaState");
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "OrvaneParameters");
    EXPECT_EQ (xml->getChildElement (1)->getTagName(), "OrvaneParametersNA");
    EXPECT_EQ (xml->getChildElement (1)->getStringAttribute ("Preset"), "My Sound");
    EXPECT_EQ (xml->getChildByName ("OrvaneState"), nullptr);
    for (const auto& [id, value] : host)
    {
        auto* element = xml->getChildElement (0)->getChildByAttribute ("id", id);
        ASSERT_NE (element, nullptr) << id;
        // The allowed error is a millionth of the value plus 1e-6, so for 2500 about 0.0025; the
        // added part leaves room when the value is 0.
        EXPECT_NEAR (element->getDoubleAttribute ("value"), value, std::abs (value) * 1e-6 + 1e-6) << id;
    }

    // Move everything elsewhere, then reload: every value of both trees comes back.
    for (const auto& [id, v] : host)
        setPlain (trees.parameters, id, v == 0.0f ? 1.0f : 0.0f);
    // A saved 1 moves to 2 and anything else to 1, so fft_pre_on goes from 0 to 1 and scale from
    // 7.5 to 1. No value can match after the reload just because it never moved.
    for (const auto& [id, v] : na)
        setPlain (trees.parametersNA, id, v == 1.0f ? 2.0f : 1.0f);
    ASSERT_TRUE (manager->loadMainPreset (file.getFullPathName()).wasOk());
    // Here the error is relative only, so a value saved as 0 must come back as exactly 0.
    for (const auto& [id, v] : hostValues())
        EXPECT_NEAR (v, host.at (id), std::abs (host.at (id)) * 1e-6f) << id;
    for (const auto& [id, v] : naValues())
        EXPECT_NEAR (v, na.at (id), std::abs (na.at (id)) * 1e-6f) << id;
}

TEST_F (PresetManagerTest, FactoryNamesAreRefusedHoweverTheyAreWritten)
{
    const auto files = filesBelow (root);
    // The list varies case and surrounding blanks. It includes "4 Peak Boost Boomer", which cannot
    // be loaded by that name but is still reserved.
    for (const auto* name : {"Default", "default", " Default", "DEFAULT  ", "Vocal Cleaner", "vocal cleaner",
                             "4 Peak Boost Boomer", "low flat duck - mid flat boom", "\tDe-ess\t"})
    {
        ScriptedPrompts prompts;
        prompts.nameToType = name;
        const auto result = manager->saveMainPreset (prompts);
        EXPECT_TRUE (result.failed()) << name;
        // " Default" starts with a space, which the check for plain names would refuse too. One
        // factory refusal and no ordinary one shows that the factory check comes first.
        EXPECT_EQ (prompts.factoryRefusals, 1) << name;
        EXPECT_TRUE (prompts.refusals.isEmpty()) << name;
        EXPECT_EQ (prompts.overwriteQuestions, 0) << name;
        EXPECT_EQ (prompts.finished, 1) << name;
    }
    EXPECT_EQ (filesBelow (root), files);
    EXPECT_EQ (manager->getCurrentPreset().path, juce::String());
}

TEST_F (PresetManagerTest, NamesThatAreNotPlainFileNamesAreRefused)
{
    // Tests running beside this one add their own folders next to root, never files.
    const auto outside = root.getParentDirectory();
    const auto outsideFiles = outside.getNumberOfChildFiles (juce::File::findFiles);
    const auto files = filesBelow (root);
    // The names cover steps out of the folder, both kinds of slash, control characters, blanks at
    // either end and a name of 300 letters. "a..b" is refused as well, though it would not leave
    // the folder.
    const juce::String names[] = {"../evil",     "..",        "a..b",
                                  "sub/name",    "/tmp/abs",  "back\\slash",
                                  "line\nbreak", "tab\there", juce::String::charToString (0x7f) + "x",
                                  " leading",    "trailing ", juce::String::repeatedString ("n", 300)};
    for (const auto& name : names)
    {
        ScriptedPrompts prompts;
        prompts.nameToType = name;
        const auto result = manager->saveMainPreset (prompts);
        EXPECT_TRUE (result.failed()) << name;
        // ASSERT stops the test here if the list is empty, since the next line reads its first
        // entry.
        ASSERT_EQ (prompts.refusals.size(), 1) << name;
        EXPECT_EQ (prompts.refusals[0], result.getErrorMessage());
        // A name that is not allowed is a refusal; failures are for a save that went wrong after
        // the name was accepted.
        EXPECT_TRUE (prompts.failures.isEmpty()) << name;
        EXPECT_EQ (prompts.finished, 1) << name;
    }
    // "../evil" taken from the preset folder would land in root, so this list catches it; the
    // count that follows covers one level further up.
    EXPECT_EQ (filesBelow (root), files);
    EXPECT_EQ (outside.getNumberOfChildFiles (juce::File::findFiles), outsideFiles);
    EXPECT_FALSE (juce::File ("/tmp/abs.preset").exists());
    EXPECT_EQ (trees.parametersNA.state["Preset"].toString(), juce::String());
}

TEST_F (PresetManagerTest, CancelledNameWritesNothingAndAsksNothingMore)
{
    const auto files = filesBelow (root);
    // With no name set, these prompts answer the name question as a user who cancels.
    ScriptedPrompts prompts;
    EXPECT_TRUE (manager->saveMainPreset (prompts).failed());
    EXPECT_EQ (prompts.nameAsked, 1);
    EXPECT_EQ (prompts.factoryRefusals + prompts.overwriteQuestions + prompts.refusals.size() + prompts.failures.size(),
               0);
    EXPECT_EQ (filesBelow (root), files);
}

// A save without explicit prompts asks through the ones its owner installed, a fresh set per save; with none
// installed it fails and writes nothing.
TEST_F (PresetManagerTest, PlainSaveAsksThroughTheInstalledPrompts)
{
    const auto files = filesBelow (root);
    EXPECT_TRUE (manager->saveMainPreset().failed());
    EXPECT_EQ (filesBelow (root), files);

    int made = 0;
    manager->createSavePrompts = [&made]
    {
        ++made;
        auto prompts = std::make_unique<ScriptedPrompts>();
        // Numbered names keep the second save from hitting the first one's file, which would bring
        // up the overwrite question, and these prompts decline that by default.
        prompts->nameToType = "Installed " + juce::String (made);
        return prompts;
    };
    ASSERT_TRUE (manager->saveMainPreset().wasOk());
    ASSERT_TRUE (manager->saveMainPreset().wasOk());
    // Two saves and two sets: the manager asks for new prompts each time and does not hold on to
    // the first.
    EXPECT_EQ (made, 2);
    EXPECT_TRUE (presetFolder.getChildFile ("Installed 1.preset").existsAsFile());
    EXPECT_TRUE (presetFolder.getChildFile ("Installed 2.preset").existsAsFile());
}

TEST_F (PresetManagerTest, ExistingNameAsksBeforeOverwriting)
{
    const auto existing = write (presetFolder.getChildFile ("Mine.preset"), "old contents");
    setPlain (trees.parameters, "gain00", 9.0f);

    // allowOverwrite is left alone, and its default answer is no.
    ScriptedPrompts cancel;
    cancel.nameToType = "Mine";
    EXPECT_TRUE (manager->saveMainPreset (cancel).failed());
    EXPECT_EQ (cancel.overwriteQuestions, 1);
    EXPECT_EQ (existing.loadFileAsString(), "old contents");
    EXPECT_EQ (manager->getCurrentPreset().path, juce::String());

    ScriptedPrompts save;
    save.nameToType = "Mine";
    save.allowOverwrite = true;
    ASSERT_TRUE (manager->saveMainPreset (save).wasOk());
    EXPECT_EQ (save.overwriteQuestions, 1);
    // Reading the gain back from the file shows that the old text was replaced by a whole preset
    // with the current values.
    const auto xml = juce::parseXML (existing);
    ASSERT_NE (xml, nullptr);
    EXPECT_FLOAT_EQ (
        (float)xml->getChildElement (0)->getChildByAttribute ("id", "gain00")->getDoubleAttribute ("value"), 9.0f);
}

// After loading a preset from a sub-folder, a save goes into that sub-folder, and the overwrite question looks
// there too.
TEST_F (PresetManagerTest, SaveAfterLoadingFromASubFolderAsksAboutTheFileItReplaces)
{
    const auto sub = presetFolder.getChildFile ("Drums");
    const auto loaded = write (sub.getChildFile ("Kick.preset"), fullPresetText());
    ASSERT_TRUE (manager->loadMainPreset (loaded.getFullPathName()).wasOk());
    setPlain (trees.parameters, "gain00", -3.0f);

    ScriptedPrompts same;
    // No Kick.preset stands directly in the preset folder, so a question can only come from
    // looking in Drums.
    same.nameToType = "Kick";
    same.allowOverwrite = false;
    EXPECT_TRUE (manager->saveMainPreset (same).failed());
    // The name offered is that of the file, although its text carries Preset="Mine".
    EXPECT_EQ (same.shownName, "Kick");
    EXPECT_EQ (same.overwriteQuestions, 1);
    EXPECT_EQ (loaded.loadFileAsString(), fullPresetText());

    // Snare exists in neither folder, so no question is due; the checks then show that the file
    // went into Drums and not one level up.
    ScriptedPrompts other;
    other.nameToType = "Snare";
    ASSERT_TRUE (manager->saveMainPreset (other).wasOk());
    EXPECT_EQ (other.overwriteQuestions, 0);
    EXPECT_TRUE (sub.getChildFile ("Snare.preset").existsAsFile());
    EXPECT_FALSE (presetFolder.getChildFile ("Snare.preset").exists());
    EXPECT_EQ (manager->getCurrentPreset().path, sub.getChildFile ("Snare.preset").getFullPathName());
}

// A current preset outside the user preset folder (loaded from elsewhere, or restored from a host's project)
// never makes a save write outside that folder.
TEST_F (PresetManagerTest, SavesNeverLeaveThePresetFolder)
{
    const auto elsewhere = root.getChildFile ("Elsewhere");
    const auto outsidePreset = write (elsewhere.getChildFile ("Out.preset"), fullPresetText());
    ASSERT_TRUE (manager->loadMainPreset (outsidePreset.getFullPathName()).wasOk());

    ScriptedPrompts prompts;
    // The same name exists in Elsewhere, so a question here would mean that the manager looked
    // beside the loaded file and not in the preset folder.
    prompts.nameToType = "Out";
    ASSERT_TRUE (manager->saveMainPreset (prompts).wasOk());
    EXPECT_EQ (prompts.overwriteQuestions, 0);
    EXPECT_TRUE (presetFolder.getChildFile ("Out.preset").existsAsFile());
    EXPECT_EQ (outsidePreset.loadFileAsString(), fullPresetText());

    manager->setCurrentPreset ("/etc/Restored.preset", false);
    EXPECT_EQ (manager->getSaveFolder(), presetFolder);
    // getChildFile resolves the leading "../", so this path names a folder beside the preset
    // folder, and the save folder stays the preset folder itself.
    manager->setCurrentPreset (presetFolder.getChildFile ("../Elsewhere/x.preset").getFullPathName(), false);
    EXPECT_EQ (manager->getSaveFolder(), presetFolder);
}

TEST_F (PresetManagerTest, FailedWriteSaysSoAndChangesNothing)
{
    // A loaded preset gives the failed saves below a path and a name to leave unchanged.
    const auto good = write (presetFolder.getChildFile ("Current.preset"), fullPresetText());
    ASSERT_TRUE (manager->loadMainPreset (good.getFullPathName()).wasOk());
    const auto path = manager->getCurrentPreset().path;
    const auto presetName = trees.parametersNA.state["Preset"].toString();

    // The target is a folder.
    ASSERT_TRUE (presetFolder.getChildFile ("Taken.preset").createDirectory().wasOk());
    // The name itself is fine and only the writing can go wrong, so the message is counted under
    // failures, not refusals.
    ScriptedPrompts onFolder;
    onFolder.nameToType = "Taken";
    const auto first = manager->saveMainPreset (onFolder);
    EXPECT_TRUE (first.failed());
    EXPECT_EQ (onFolder.failures.size(), 1);
    EXPECT_EQ (manager->getCurrentPreset().path, path);
    EXPECT_EQ (trees.parametersNA.state["Preset"].toString(), presetName);

    // The preset folder cannot be made (a file stands where a parent folder should be).
    write (root.getChildFile ("NotAFolder"), "x");
    // A folder cannot be made below a plain file, so creating the preset folder fails here without
    // any need to change permissions.
    settings->presetDirectory = root.getChildFile ("NotAFolder").getChildFile ("Presets");
    manager->setCurrentPreset (path, true);
    ScriptedPrompts noFolder;
    noFolder.nameToType = "New";
    EXPECT_TRUE (manager->saveMainPreset (noFolder).failed());
    EXPECT_EQ (noFolder.failures.size(), 1);
    EXPECT_EQ (manager->getCurrentPreset().path, path);
    EXPECT_EQ (trees.parametersNA.state["Preset"].toString(), presetName);

    // No preset folder at all.
    settings->presetDirectory = juce::File();
    // An empty File names no folder at all; the save has to report that as a failure too and keep
    // the current path.
    ScriptedPrompts unset;
    unset.nameToType = "New";
    EXPECT_TRUE (manager->saveMainPreset (unset).failed());
    EXPECT_EQ (unset.failures.size(), 1);
    EXPECT_EQ (manager->getCurrentPreset().path, path);
}

TEST_F (PresetManagerTest, NameCheckTable)
{
    // The table needs no files, as the check looks at the text alone. A leading or a final dot is
    // allowed, while ".." is not. The literal with other letters is split because a hex escape
    // takes in every hex digit after it: "\xaf" followed directly by "c" would be read as one
    // escape.
    const std::pair<juce::String, bool> cases[] = {
        {"My Preset", true},
        {"Kick (old) #2", true},
        {juce::String (juce::CharPointer_UTF8 ("\xc3\x9c"
                                               "n"
                                               "\xc3\xaf"
                                               "c"
                                               "\xc3\xb8"
                                               "d"
                                               "\xc3\xa9")),
         true},
        {".hidden", true},
        {"Wait.", true},
        {"", false},
        {"..", false},
        {"a/b", false},
        {"a\\b", false},
        {" a", false},
        {"a ", false},
        {"a\rb", false},
    };
    for (const auto& [name, ok] : cases)
        EXPECT_EQ (kwstate::PresetManager::checkPresetName (name).wasOk(), ok) << name;
}
} // namespace
