/*
 * Checks the embedded factory presets as data, against the parameter layouts and without going
 * through the preset manager. A name leads through embedded() and parsePreset() to XML,
 * paramValues() turns each of its two sections into a map, and the maps are compared with freshly
 * built Trees. One test settles which names have a file, two check the contents, and the last
 * loads a preset by replacing the state of both trees.
 */
#include "parameters/HostParameters.h"
#include "parameters/NAParameters.h"
#include "state/ApplicationSettings.h"
#include "state/DummyProcessor.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** The embedded bytes of an original file name, or null. */
const char* embedded (const juce::String& filename, int& size)
{
    // Cleared first, so a name that is not found returns null together with size 0.
    size = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (filename == BinaryData::originalFilenames[i])
            return BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);
    return nullptr;
}

// Null means either that there is no such file or that its text is not well-formed XML. Callers
// must check before they use it.
std::unique_ptr<juce::XmlElement> parsePreset (const juce::String& name)
{
    int size = 0;
    const auto* data = embedded (name + ".preset", size);
    if (data == nullptr)
        return {};
    return juce::parseXML (juce::String::fromUTF8 (data, size));
}

// Both trees register their parameters with the one processor, so its parameter list holds the two
// sets together. The processor is declared first because the trees refer to it: it is built before
// them and destroyed after them.
struct Trees
{
    kwstate::DummyProcessor dummy;
    juce::AudioProcessorValueTreeState parameters { dummy, nullptr, "OrvaneParameters", kwp::getParameterLayout() };
    juce::AudioProcessorValueTreeState parametersNA { dummy, nullptr, "OrvaneParametersNA", kwstate::getNAParameterLayout() };
};

/** The plain value a fresh tree holds for a parameter (what its default means to the framework). */
float plainDefault (juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getDefaultValue()); }

// A PARAM without a value is stored as NaN, which then fails the comparisons and cannot be
// mistaken for 0. If an id occurred twice, the later element would win and the map would come out
// smaller.
std::map<juce::String, double> paramValues (const juce::XmlElement& tree)
{
    std::map<juce::String, double> values;
    for (auto* param : tree.getChildWithTagNameIterator ("PARAM"))
        values[param->getStringAttribute ("id")] = param->getDoubleAttribute ("value", std::nan (""));
    return values;
}

// Takes the leading part of the factory names. This relies on the order that
// EmbeddedExactlyForTheFirst36Names verifies.
juce::StringArray embeddedPresetNames()
{
    juce::SharedResourcePointer<ApplicationSettings> settings;
    juce::StringArray names;
    for (int i = 0; i < ApplicationSettings::kNumEmbeddedFactoryPresets; ++i)
        names.add (settings->factoryPresetNames[i]);
    return names;
}
} // namespace

TEST (FactoryPresets, EmbeddedExactlyForTheFirst36Names)
{
    juce::SharedResourcePointer<ApplicationSettings> settings;
    for (int i = 0; i < settings->factoryPresetNames.size(); ++i)
    {
        int size = 0;
        const auto* data = embedded (settings->factoryPresetNames[i] + ".preset", size);
        // Checked in both directions: a leading name without a file fails, and so does a later
        // name that has one.
        if (i < ApplicationSettings::kNumEmbeddedFactoryPresets)
            EXPECT_NE (data, nullptr) << settings->factoryPresetNames[i];
        else
            EXPECT_EQ (data, nullptr) << settings->factoryPresetNames[i];
    }
}

TEST (FactoryPresets, DefaultHoldsEveryLayoutDefault)
{
    const auto xml = parsePreset ("Default");
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("OrvaneParaState"));
    // The sections are fetched by position below, so exactly two children are required, host
    // parameters first.
    ASSERT_EQ (xml->getNumChildElements(), 2);
    const auto* host = xml->getChildElement (0);
    const auto* na = xml->getChildElement (1);
    ASSERT_TRUE (host->hasTagName ("OrvaneParameters"));
    ASSERT_TRUE (na->hasTagName ("OrvaneParametersNA"));
    EXPECT_EQ (na->getStringAttribute ("Preset"), "Default");

    Trees trees;
    for (const auto& [tree, element] : { std::pair { &trees.parameters, host }, std::pair { &trees.parametersNA, na } })
    {
        const auto values = paramValues (*element);
        int count = 0;
        for (auto* p : trees.dummy.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
            ASSERT_NE (ranged, nullptr);
            // The processor lists the parameters of both trees. Comparing the pointer, not just
            // the id, keeps those that this tree owns, even if both trees used the same id.
            if (tree->getParameter (ranged->getParameterID()) != ranged)
                continue;
            ++count;
            const auto it = values.find (ranged->getParameterID());
            ASSERT_NE (it, values.end()) << ranged->getParameterID();
            // The tolerance is 0.0001, scaled up for defaults above 1: a default of 1000 may
            // differ by 0.1.
            EXPECT_NEAR (it->second, plainDefault (*ranged), 1e-4 * std::max (1.0f, std::abs (plainDefault (*ranged))))
                << ranged->getParameterID();
        }
        // Every parameter was found above, so an equal count means that the file has no surplus
        // ids.
        EXPECT_EQ ((int) values.size(), count) << "PARAM elements that no parameter owns";
    }
}

TEST (FactoryPresets, EveryPresetIsCompleteAndInRange)
{
    for (const auto& name : embeddedPresetNames())
    {
        SCOPED_TRACE (name.toStdString());
        const auto xml = parsePreset (name);
        ASSERT_NE (xml, nullptr);
        EXPECT_TRUE (xml->hasTagName ("OrvaneParaState"));
        ASSERT_EQ (xml->getNumChildElements(), 2);
        const auto* host = xml->getChildElement (0);
        const auto* na = xml->getChildElement (1);
        ASSERT_TRUE (host->hasTagName ("OrvaneParameters"));
        ASSERT_TRUE (na->hasTagName ("OrvaneParametersNA"));
        EXPECT_EQ (na->getStringAttribute ("Preset"), name);

        Trees trees;
        for (const auto& [tree, element] : { std::pair { &trees.parameters, host }, std::pair { &trees.parametersNA, na } })
        {
            for (const auto& [id, value] : paramValues (*element))
            {
                auto* p = tree->getParameter (id);
                ASSERT_NE (p, nullptr) << id;
                const auto range = tree->getParameterRange (id);
                // NaN fails the range checks as well, but this line names the cause: a PARAM
                // without a value.
                EXPECT_FALSE (std::isnan (value)) << id;
                EXPECT_GE (value, range.start - 1e-4) << id;
                EXPECT_LE (value, range.end + 1e-4) << id;
                // Choices and switches are stored as whole numbers, so a fraction here would be
                // rounded to some setting on load.
                if (dynamic_cast<juce::AudioParameterChoice*> (p) != nullptr || dynamic_cast<juce::AudioParameterBool*> (p) != nullptr)
                {
                    EXPECT_EQ (value, std::round (value)) << id;
                }
            }
            // The state tree keeps one child per parameter. Since each id in the file is known to
            // the tree, equal counts make the two sets identical.
            EXPECT_EQ ((int) paramValues (*element).size(), (int) tree->state.getNumChildren()) << "a parameter has no PARAM";
        }

        // A band in use is not bypassed and is flagged active, and only those; the presets beyond
        // "Default" use at least one band, starting from the first.
        const auto hostValues = paramValues (*host);
        const auto naValues = paramValues (*na);
        int used = 0;
        for (int band = 0; band < 8; ++band)
        {
            // Band ids end in two digits, "00" to "07".
            const auto s = "0" + juce::String (band);
            const bool inUse = hostValues.at ("bypass" + s) < 0.5;
            EXPECT_EQ (inUse, naValues.at ("active" + s) > 0.5) << "band " << band;
            if (inUse)
            {
                // Each band in use must have the index that equals the number of used bands before
                // it. Bands 0, 1 and 2 pass; with bands 0 and 2 the second check compares 2 with 1
                // and fails.
                EXPECT_EQ (band, used++) << "bands in use should come first";
            }
        }
        if (name != "Default")
        {
            EXPECT_GT (used, 0);
        }
    }
}

TEST (FactoryPresets, LoadIntoTheTreesByStateReplacement)
{
    const auto xml = parsePreset ("De-ess");
    ASSERT_NE (xml, nullptr);
    const auto tree = juce::ValueTree::fromXml (*xml);

    Trees trees;
    // replaceState takes over one section for each tree, chosen by tag name and not by position.
    trees.parameters.replaceState (tree.getChildWithName ("OrvaneParameters"));
    trees.parametersNA.replaceState (tree.getChildWithName ("OrvaneParametersNA"));

    // A de-esser: a ducking band in the sibilance range that listens to its own band.
    EXPECT_FALSE (trees.parameters.getParameterAsValue ("bypass00").getValue());
    EXPECT_TRUE (trees.parameters.getParameterAsValue ("dynamic_on00").getValue());
    EXPECT_EQ ((int) trees.parameters.getRawParameterValue ("dr_type00")->load(), 0); // DUCK
    // Raw parameter values are plain and not normalised, so they can be compared with the limits
    // directly.
    const auto freq = trees.parameters.getRawParameterValue ("freq00")->load();
    EXPECT_GE (freq, 4000.0f);
    EXPECT_LE (freq, 10000.0f);
    EXPECT_LT (trees.parameters.getRawParameterValue ("target_gain00")->load(), 0.0f);
    // Compared with the band's own frequency and not with a fixed number, so the preset may be
    // retuned as long as both move together.
    EXPECT_NEAR (trees.parameters.getRawParameterValue ("side_freq00")->load(), freq, 1.0f);
    EXPECT_GT (trees.parametersNA.getRawParameterValue ("active00")->load(), 0.5f);
}
