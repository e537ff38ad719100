/*
 * Follows embedded files through the preset manager, from its entry table and text lookup to whole
 * presets loaded into the processor's parameter trees. The first tests need only small trees,
 * while the preset tests build a full PluginProcessor and compare the trees before and after a
 * load or a save. ApplicationSettings is a shared object, so the round-trip test, which changes
 * the preset folder, also puts the old one back.
 */
#include <gtest/gtest.h>

#include "BinaryData.h"
#include "PluginProcessor.h"
#include "state/ApplicationSettings.h"
#include "state/PresetManager.h"
#include "state/PresetTestSupport.h"

using namespace orvane_test;

namespace
{
TEST (EmbeddedResources, EntryTableMirrorsTheGeneratedTable)
{
    // Declared before the manager, which is built on these trees, so they are destroyed after it.
    SmallTrees trees;
    kwstate::PresetManager manager (trees.parameters, trees.parametersNA);

    // Has to stop the test on a mismatch, since the loop indexes entries with the generated
    // table's count.
    ASSERT_EQ (manager.entries.size(), (size_t)BinaryData::namedResourceListSize);
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const auto& entry = manager.entries[(size_t)i];
        int size = -1;
        const auto* data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
        EXPECT_EQ (entry.resourceName, juce::String (BinaryData::namedResourceList[i]));
        EXPECT_EQ (entry.originalFilename, juce::String::fromUTF8 (BinaryData::originalFilenames[i]));
        // Compares pointers: an entry refers to the embedded bytes themselves and not to a copy.
        EXPECT_EQ (entry.data, data) << entry.originalFilename;
        EXPECT_EQ (entry.size, (juce::int64)size) << entry.originalFilename;
    }
}

TEST (EmbeddedResources, TextLookupIsByExactOriginalFileName)
{
    SmallTrees trees;
    kwstate::PresetManager manager (trees.parameters, trees.parametersNA);

    for (const auto& [fileName, identifier] :
         {std::pair ("Knee_12.xml", "Knee_12_xml"), std::pair ("def_att.xml", "def_att_xml"),
          std::pair ("Default.preset", "Default_preset")})
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (identifier, size);
        ASSERT_NE (data, nullptr) << fileName;
        const auto text = manager.getEmbeddedText (fileName);
        // Length in characters equals size in bytes only because these files are plain ASCII.
        EXPECT_EQ (text.length(), size) << fileName;
        EXPECT_EQ (text, juce::String::fromUTF8 (data, size)) << fileName;
    }

    // Near misses that must not match: other case, missing extension, trailing space, an
    // identifier in place of a file name, and the empty name. The lookup neither trims nor folds
    // case.
    for (const auto* other : {"default.preset", "DEFAULT.PRESET", "Default", "Default.preset ", "Default_preset",
                              "4 Peak Boost Boomer.preset", "knee_12.xml", "Knee_12", "Knee_12_xml", ""})
        EXPECT_EQ (manager.getEmbeddedText (other), juce::String()) << other;
}

// The text is read byte by byte up to the NUL, each byte one character; the first entry of a name wins and an
// entry without bytes reads as empty.
TEST (EmbeddedResources, TextIsReadBytewiseFromTheFirstMatchingEntry)
{
    SmallTrees trees;
    kwstate::PresetManager manager (trees.parameters, trees.parametersNA);
    // The space after \xe9 ends the hex escape and makes nine characters in all. A lone 0xe9 is
    // not valid UTF-8, so the check on text[3] shows that bytes are mapped one to one and not
    // decoded. The arrays are static and outlive the manager whose entries point at them.
    static const char latin[] = "caf\xe9 <x/>";
    static const char second[] = "second";
    static const char empty[] = "";
    // Two entries share "a.txt" with texts of different length, so the expected 9 can only come
    // from the first. The other two cover a null pointer and a valid pointer to no bytes.
    manager.entries.push_back ({"a_txt", "a.txt", latin, (juce::int64)sizeof (latin) - 1});
    manager.entries.push_back ({"a_txt2", "a.txt", second, (juce::int64)sizeof (second) - 1});
    manager.entries.push_back ({"b_txt", "b.txt", nullptr, 0});
    manager.entries.push_back ({"c_txt", "c.txt", empty, 0});

    const auto text = manager.getEmbeddedText ("a.txt");
    EXPECT_EQ (text.length(), 9);
    EXPECT_EQ ((int)text[3], 0xe9);
    EXPECT_TRUE (text.startsWith ("caf"));
    EXPECT_EQ (manager.getEmbeddedText ("b.txt"), juce::String());
    EXPECT_EQ (manager.getEmbeddedText ("c.txt"), juce::String());
}

// "Default" loads from the embedded file into the real trees: every value the file gives arrives (clamped to
// its range; a PARAM without a value means the default).
TEST (FactoryPresets, DefaultReplacesBothTrees)
{
    PluginProcessor processor;
    auto& manager = processor.presetManager;

    // The file is parsed a second time here, so the expected values do not come from the loader
    // under test.
    const auto xml = juce::parseXML (manager.getEmbeddedText ("Default.preset"));
    ASSERT_NE (xml, nullptr);

    const std::pair<const char*, juce::AudioProcessorValueTreeState*> sections[] = {
        {"OrvaneParameters", &processor.parameters}, {"OrvaneParametersNA", &processor.parametersNA}};
    // Move every parameter away from its start, so the load has to set it.
    for (const auto& [tag, apvts] : sections)
        for (const auto& [id, value] : snapshot (*apvts))
        {
            auto* p = apvts->getParameter (id);
            // Values are normalised to 0..1 and jump to the far end: 0.3 becomes 1 and 0.5 becomes
            // 0. No parameter can stay where it was.
            p->setValueNotifyingHost (p->getValue() < 0.5f ? 1.0f : 0.0f);
        }

    const auto result = manager.loadMainPreset ("Default");
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_TRUE (manager.getCurrentPreset().isFactory);
    EXPECT_TRUE (manager.isPresetLoaded.load());
    // A factory preset reports its file name resolved against the current working directory,
    // although its text comes from the embedded table.
    EXPECT_EQ (manager.getCurrentPreset().path,
               juce::File::getCurrentWorkingDirectory().getChildFile ("Default.preset").getFullPathName());

    int checked = 0;
    for (const auto& [tag, apvts] : sections)
    {
        auto* section = xml->getChildByName (tag);
        ASSERT_NE (section, nullptr) << tag;
        for (auto* element : section->getChildWithTagNameIterator ("PARAM"))
        {
            auto* p = apvts->getParameter (element->getStringAttribute ("id"));
            if (p == nullptr)
                continue;
            // The file stores plain values, which are snapped to what the range allows.
            // getDefaultValue is normalised, so it has to be converted before the two can be
            // compared.
            const auto expected =
                element->hasAttribute ("value")
                    ? p->getNormalisableRange().snapToLegalValue ((float)element->getDoubleAttribute ("value"))
                    : p->convertFrom0to1 (p->getDefaultValue());
            // The tolerance grows with the value, since the trip through 0..1 costs float
            // precision: 1000 may be off by about 0.01, while 0 still has 0.00001.
            EXPECT_NEAR (p->convertFrom0to1 (p->getValue()), expected, std::abs (expected) * 1e-5f + 1e-5f)
                << p->paramID;
            ++checked;
        }
    }
    // Elements with an unknown id are skipped above, so without this count a file that names few
    // parameters would pass.
    EXPECT_EQ (checked, (int)(snapshot (processor.parameters).size() + snapshot (processor.parametersNA).size()))
        << "the default preset names every parameter of both trees";
}

// Every factory name with an embedded file loads; the others load nothing and change nothing.
TEST (FactoryPresets, EveryEmbeddedFactoryPresetLoads)
{
    int size = 0;
    ASSERT_NE (BinaryData::getNamedResource ("Default_preset", size), nullptr) << "the factory presets are embedded";

    PluginProcessor processor;
    auto& manager = processor.presetManager;
    const auto& names = manager.appSettings->factoryPresetNames;
    ASSERT_EQ (names.size(), ApplicationSettings::kNumFactoryPresets);

    for (int i = 0; i < names.size(); ++i)
    {
        // Lowered before each load, so the flag tells about this preset and not the one before.
        manager.isPresetLoaded = false;
        const auto pathBefore = manager.getCurrentPreset().path;
        const auto result = manager.loadMainPreset (names[i]);
        // Factory names are ordered: those with an embedded file come first, and from
        // kNumEmbeddedFactoryPresets on a load has to fail and leave path and flag as they were.
        if (i < ApplicationSettings::kNumEmbeddedFactoryPresets)
        {
            EXPECT_TRUE (result.wasOk()) << names[i] << ": " << result.getErrorMessage();
            EXPECT_TRUE (manager.getCurrentPreset().path.endsWith ("/" + names[i] + ".preset")) << names[i];
        }
        else
        {
            EXPECT_TRUE (result.failed()) << names[i];
            EXPECT_EQ (manager.getCurrentPreset().path, pathBefore) << names[i];
            EXPECT_FALSE (manager.isPresetLoaded.load()) << names[i];
        }
    }
}
} // namespace

namespace
{
// A saved preset of the real trees brings back every parameter of both trees, and leaves the interface tree alone.
TEST (PresetRoundTrip, EveryParameterOfBothRealTreesComesBack)
{
    juce::SharedResourcePointer<ApplicationSettings> settings;
    const auto previousFolder = settings->presetDirectory;
    const auto folder = juce::File (ORVANE_TEST_OUTPUT_DIR).getChildFile ("preset-round-trip");
    // Removes what an earlier run left behind, so the preset loaded below is the one saved here.
    folder.deleteRecursively();

    // The processor points the shared settings at the user's preset folder; redirect them afterwards.
    PluginProcessor processor;
    settings->presetDirectory = folder;
    auto& manager = processor.presetManager;

    // A fixed seed gives the same values on every run, so a failure can be repeated.
    juce::Random random (20261216);
    for (auto* apvts : {&processor.parameters, &processor.parametersNA})
        for (const auto& [id, value] : snapshot (*apvts))
            apvts->getParameter (id)->setValueNotifyingHost (random.nextFloat());
    // What the band rules make of these values (a band switched off comes back clean, a pass filter loses its
    // dynamics) is written before the expectation is taken: a save stores it either way.
    ASSERT_TRUE (runMessagesPastPostedWork());
    // The snapshots are copies, so the resets and the load below cannot alter the expectation.
    const auto host = snapshot (processor.parameters);
    const auto na = snapshot (processor.parametersNA);
    const auto ui = snapshot (processor.state);

    ScriptedPrompts prompts;
    // The scripted prompts supply this name in place of a user, and it becomes the file name
    // "Everything.preset" used for loading.
    prompts.nameToType = "Everything";
    const auto saved = manager.saveMainPreset (prompts);
    ASSERT_TRUE (saved.wasOk()) << saved.getErrorMessage();

    // Moves the parameters to their defaults between save and load, so that values left standing
    // cannot pass for loaded ones.
    for (auto* apvts : {&processor.parameters, &processor.parametersNA})
        for (const auto& [id, value] : snapshot (*apvts))
            apvts->getParameter (id)->setValueNotifyingHost (apvts->getParameter (id)->getDefaultValue());

    const auto loaded = manager.loadMainPreset (folder.getChildFile ("Everything.preset").getFullPathName());
    ASSERT_TRUE (loaded.wasOk()) << loaded.getErrorMessage();

    const std::pair<const std::map<juce::String, float>*, juce::AudioProcessorValueTreeState*> trees[] = {
        {&host, &processor.parameters}, {&na, &processor.parametersNA}};
    for (const auto& [expected, apvts] : trees)
    {
        const auto now = snapshot (*apvts);
        // With equal sizes and every expected id found by at(), which throws on a missing one,
        // both sets of ids are the same.
        ASSERT_EQ (now.size(), expected->size());
        for (const auto& [id, value] : *expected)
            EXPECT_NEAR (now.at (id), value, std::abs (value) * 1e-4f + 1e-5f) << id;
    }
    // Compared exactly, unlike the parameters, because neither the save nor the load may touch
    // this tree.
    EXPECT_EQ (snapshot (processor.state), ui);
    // Other users of the shared settings in this process would otherwise go on working in the test
    // folder.
    settings->presetDirectory = previousFolder;
}
} // namespace
