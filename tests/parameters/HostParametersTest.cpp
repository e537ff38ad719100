/*
 * Compares the host parameter layout with literal copies of its order, identifiers, names, flags,
 * defaults and ranges. The tests that need a tree build a fresh one through makeHostTree(), so
 * none depends on values left by another. Positions follow one rule, band * 34 + k for the eight
 * bands and then 272 + k for the eleven globals, and the flag test uses the same boundary to tell
 * a band parameter from a global. The last two tests read choice lists and ranges straight from
 * kwp without a tree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "parameters/HostParameters.h"
#include "parameters/TreeFixture.h"

using orvane_test::Tree;

namespace
{
Tree makeHostTree()
{
    return Tree (kwp::getParameterLayout(), "OrvaneParameters");
}

// Each character is added to 31 times the running value, the unsigned arithmetic wraps modulo
// 2^32, and the mask drops the top bit so the result also fits a signed 32-bit integer. "ab" gives
// 31 * 97 + 98 = 3105. Different identifiers can end up with the same 31 bits, so unique strings
// alone do not prove unique numbers.
std::uint32_t audioUnitId (const juce::String& id)
{
    std::uint32_t h = 0;
    for (auto p = id.getCharPointer(); !p.isEmpty();)
        h = 31u * h + static_cast<std::uint32_t> (p.getAndAdvance());
    return h & 0x7FFFFFFFu;
}

// The band stems in host order; an independent copy of the published list.
const char* const kBandStems[] = {"bypass",
                                  "solo",
                                  "f_type",
                                  "slope",
                                  "freq",
                                  "gain",
                                  "Q",
                                  "lr_type",
                                  "dr_type",
                                  "dynamic_on",
                                  "side_solo",
                                  "target_gain",
                                  "target_Q",
                                  "threshold",
                                  "thresholdDelta",
                                  "qThreshDelta",
                                  "knee_width",
                                  "ratio",
                                  "side_freq",
                                  "attack",
                                  "release",
                                  "side_Q",
                                  "single_dyn_link",
                                  "flux",
                                  "autoAttack",
                                  "targetAttackParam",
                                  "attackPeakSmoothParam",
                                  "attackRmsSmoothParam",
                                  "attackMixParam",
                                  "autoRelease",
                                  "targetReleaseParam",
                                  "releasePeakSmoothParam",
                                  "releaseRmsSmoothParam",
                                  "releaseMixParam"};

// Order counts: entry k is expected at position 272 + k, right after the 8 * 34 band parameters.
const char* const kGlobals[] = {"side_chain", "dyn_lookahead", "dyn_rms",          "effect_on", "phase_flip",  "scale",
                                "globalMix",  "output_gain",   "filter_structure", "dyn_hq",    "zero_latency"};
} // namespace

TEST (HostParameters, RegistersBandsFirstThenGlobalsInPublishedOrder)
{
    auto t = makeHostTree();
    // 8 bands * 34 stems + 11 globals = 283. An ASSERT, because the lookups below go up to index
    // 282.
    ASSERT_EQ (t.list().size(), 283);

    // The edges of the blocks: 34 opens band 1, 271 = 7 * 34 + 33 closes band 7, and 282 is the
    // last global.
    EXPECT_EQ (t.idAt (0), "bypass00");
    EXPECT_EQ (t.idAt (34), "bypass01");
    EXPECT_EQ (t.idAt (271), "releaseMixParam07");
    EXPECT_EQ (t.idAt (282), "zero_latency");

    // A band's parameters sit together, so position 37 = 1 * 34 + 3 must be slope01. The stems are
    // not interleaved across bands.
    for (int band = 0; band < 8; ++band)
        for (int k = 0; k < 34; ++k)
            EXPECT_EQ (t.idAt (band * 34 + k), juce::String (kBandStems[k]) + "0" + juce::String (band))
                << "position " << band * 34 + k;
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ (t.idAt (272 + k), kGlobals[k]);
}

TEST (HostParameters, IdentifiersNamesAndHostIdsAreUniqueAndVersioned)
{
    auto t = makeHostTree();
    // insert().second is false for a value already in the set, so a duplicate fails at the
    // parameter that repeats it.
    std::set<juce::String> ids, names;
    std::set<std::uint32_t> hostIds;
    for (auto* p : t.list())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        // Ends the test on a failed cast, since the pointer is dereferenced right below.
        ASSERT_NE (ranged, nullptr);
        EXPECT_TRUE (ids.insert (ranged->paramID).second) << ranged->paramID;
        EXPECT_TRUE (names.insert (ranged->getName (100)).second) << ranged->getName (100);
        EXPECT_TRUE (hostIds.insert (audioUnitId (ranged->paramID)).second) << ranged->paramID;
        EXPECT_EQ (ranged->getVersionHint(), 1) << ranged->paramID;
    }
}

TEST (HostParameters, AutomatableAndMetaFlags)
{
    auto t = makeHostTree();
    const std::set<juce::String> automatableStems{"bypass",  "slope",     "freq", "gain",       "Q",
                                                  "lr_type", "threshold", "flux", "autoAttack", "autoRelease"};
    // The two flags are independent: freq is in both sets, bypass is only automatable, solo is
    // only meta, and side_freq is in neither.
    const std::set<juce::String> metaStems{"solo",
                                           "f_type",
                                           "freq",
                                           "Q",
                                           "dr_type",
                                           "dynamic_on",
                                           "side_solo",
                                           "target_gain",
                                           "target_Q",
                                           "thresholdDelta",
                                           "knee_width",
                                           "ratio",
                                           "attack",
                                           "release",
                                           "single_dyn_link",
                                           "autoAttack",
                                           "targetAttackParam",
                                           "attackPeakSmoothParam",
                                           "attackRmsSmoothParam",
                                           "attackMixParam",
                                           "autoRelease",
                                           "targetReleaseParam",
                                           "releasePeakSmoothParam",
                                           "releaseRmsSmoothParam",
                                           "releaseMixParam"};
    const std::set<juce::String> automatableGlobals{"side_chain", "effect_on", "globalMix", "output_gain"};

    int automatable = 0;
    for (int i = 0; i < t.list().size(); ++i)
    {
        auto* p = t.list()[i];
        const auto id = t.idAt (i);
        // Band identifiers lose their two-digit suffix, freq03 becoming freq, to match the stem
        // sets. Globals have no suffix and keep the whole id; cutting scale would give sca.
        const auto stem = i < 272 ? id.dropLastCharacters (2) : id;
        const bool expectAutomatable = i < 272 ? automatableStems.count (stem) > 0 : automatableGlobals.count (id) > 0;
        // No global is expected to be a meta parameter.
        const bool expectMeta = i < 272 && metaStems.count (stem) > 0;
        EXPECT_EQ (p->isAutomatable(), expectAutomatable) << id;
        EXPECT_EQ (p->isMetaParameter(), expectMeta) << id;
        automatable += p->isAutomatable() ? 1 : 0;
    }
    // 10 stems * 8 bands + 4 globals = 84. As a literal it still fails when a set above and the
    // layout are changed together.
    EXPECT_EQ (automatable, 84);
}

// The band number is part of the name only, so the label of freq03 stays Freq. getName (100) asks
// for up to 100 characters, enough to keep these names uncut.
TEST (HostParameters, NamesCarryTheSuffixLabelsDoNot)
{
    auto t = makeHostTree();
    struct Case
    {
        const char* id;
        const char* name;
        const char* label;
    };
    const Case cases[] = {
        {"side_chain", "Side Chain", "Side Chain"},
        {"globalMix", "Mix", "Mix"},
        {"freq03", "Freq03", "Freq"},
        {"ratio05", "ratio05", "ratio"},
        {"threshold07", "Threshold (dB)07", "Threshold (dB)"},
        {"lr_type00", "LRType00", "LRType"},
    };
    for (const auto& c : cases)
    {
        auto& p = t.at (c.id);
        EXPECT_EQ (p.getName (100), c.name) << c.id;
        EXPECT_EQ (p.getLabel(), c.label) << c.id;
    }
    // The attack and release smoothing rows must stay distinguishable within a band.
    std::set<juce::String> bandNames;
    // The set drops repeats, so two stems of band 2 sharing a name would leave fewer than 34
    // entries.
    for (const auto* stem : kBandStems)
        bandNames.insert (t.at (juce::String (stem) + "02").getName (100));
    EXPECT_EQ (bandNames.size(), 34u);
}

// Nothing is set before reading, so these are the values a new tree starts with. The raw value is
// in the parameter's own unit, not 0..1: freq03 reads 1000, although its normalised default is
// 0.5.
TEST (HostParameters, FreshTreeDefaults)
{
    auto t = makeHostTree();
    struct Case
    {
        const char* id;
        float value; // in the parameter's unit, or the choice index / bool as 0..1
    };
    const Case cases[] = {
        {"bypass00", 1.0f},
        {"bypass07", 1.0f},
        {"dynamic_on04", 1.0f},
        {"solo01", 0.0f},
        {"f_type02", 0.0f},
        {"freq03", 1000.0f},
        {"gain03", 0.0f},
        {"Q03", 0.707f},
        {"target_Q06", 0.707f},
        {"knee_width01", 0.25f},
        {"ratio05", 4.0f},
        {"attack00", 100.0f},
        {"release00", 500.0f},
        {"flux07", 0.5f},
        {"effect_on", 1.0f},
        {"globalMix", 1.0f},
        {"output_gain", 0.0f},
        {"scale", 100.0f},
        {"dyn_hq", 1.0f},
        {"dyn_lookahead", 10.0f},
        {"dyn_rms", 20.0f},
        {"zero_latency", 0.0f},
        {"targetAttackParam02", 100.0f},
    };
    for (const auto& c : cases)
    {
        const auto* raw = t.tree.getRawParameterValue (c.id);
        // An unknown identifier yields a null pointer, so the test ends here before loading
        // through it.
        ASSERT_NE (raw, nullptr) << c.id;
        EXPECT_NEAR (raw->load(), c.value, 1e-5f) << c.id;
    }
}

// The default passed for this parameter is 0, while its range starts at 50. Normalising clamps it
// to 0.0, and 0.0 converts back to 50, which is what the tree holds.
TEST (HostParameters, DefaultBelowRangeStartActsAsRangeStart)
{
    auto t = makeHostTree();
    auto& p = t.at ("targetReleaseParam03");
    EXPECT_EQ (p.getDefaultValue(), 0.0f);
    EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getDefaultValue()), 50.0f);
    EXPECT_FLOAT_EQ (t.tree.getRawParameterValue ("targetReleaseParam03")->load(), 50.0f);
    // The object itself starts at the raw default until something sets it.
    EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat&> (p).get(), 0.0f);
}

// The first four checks use exact equality on purpose: the centre value has to land on 0.5 itself,
// not merely near it. The skewed time ranges go through a power function and get a tolerance.
TEST (HostParameters, MidpointsOfTheBandRangesAreExact)
{
    auto t = makeHostTree();
    EXPECT_EQ (t.at ("freq05").convertTo0to1 (1000.0f), 0.5f);
    EXPECT_EQ (t.at ("Q05").convertTo0to1 (0.707f), 0.5f);
    EXPECT_EQ (t.at ("knee_width05").convertTo0to1 (0.25f), 0.5f);
    EXPECT_EQ (t.at ("freq05").getDefaultValue(), 0.5f);

    // Skew log10 2 puts 404.5 ms of attack and 1045 ms of release at the middle.
    EXPECT_NEAR (kwp::attack::range.convertFrom0to1 (0.5f), 5.0f + 3995.0f * std::pow (0.5f, 1.0f / 0.30103f), 0.01f);
    // With skew s, position p maps to start + length * p^(1/s). 1 / 0.30103 is log2 of 10, so 0.5
    // raised to it is 0.1, and 5 + 3995 * 0.1 = 404.5.
    EXPECT_NEAR (kwp::attack::range.convertFrom0to1 (0.5f), 404.5f, 0.1f);
    EXPECT_NEAR (kwp::release::range.convertFrom0to1 (0.5f), 1045.0f, 0.1f);
}

TEST (HostParameters, ChoiceListsAndSlopeOrders)
{
    EXPECT_EQ (kwp::fType::choices.joinIntoString ("|"), "Peak|Low Shelf|High Shelf|Low Pass|High Pass");
    EXPECT_EQ (kwp::slope::choices.joinIntoString ("|"), "12 dB/oct|24 dB/oct|36 dB/oct|48 dB/oct|72 dB/oct|96 dB/oct");
    EXPECT_EQ (kwp::lrType::choices.joinIntoString ("|"), "Stereo|Left|Right|Mid|Side");
    EXPECT_EQ (kwp::directionType::choices.joinIntoString ("|"), "DUCK|BOOM");
    EXPECT_EQ (kwp::autoAttack::choices.joinIntoString ("|"), "DIRECT|AUTO");
    EXPECT_EQ (kwp::filterStructure::choices.joinIntoString ("|"), "Serial|Parallel");

    // The loop runs over orderArray but also indexes choices, so the sizes have to agree first.
    // Entry i of one must describe entry i of the other: 12 dB/oct goes with order 2.
    ASSERT_EQ (kwp::slope::orderArray.size(), static_cast<size_t> (kwp::slope::choices.size()));
    // Each slope is 6 dB/oct per pole.
    for (size_t i = 0; i < kwp::slope::orderArray.size(); ++i)
        EXPECT_EQ (kwp::slope::orderArray[i] * 6, static_cast<size_t> (kwp::slope::choices[(int)i].getIntValue()));
    // 96 / 6 = 16, found through the text the user picks.
    EXPECT_EQ (kwp::slope::orderArray[static_cast<size_t> (kwp::slope::choices.indexOf ("96 dB/oct"))], 16u);
    // Orders 10 and 14 would be 60 and 84 dB/oct, which the choice list does not offer.
    for (auto order : kwp::slope::orderArray)
        EXPECT_TRUE (order != 10 && order != 14);
}

// These limits are compared as literals, so a change to one of the ranges has to be made here as
// well.
TEST (HostParameters, RangeEndsThatSizeTheEngine)
{
    EXPECT_EQ (kwp::dynLookahead::range.end, 20.0f);
    EXPECT_EQ (kwp::dynRMS::range.end, 40.0f);
    EXPECT_EQ (kwp::gain::range.start, -30.0f);
    EXPECT_EQ (kwp::gain::range.interval, 0.01f);
    EXPECT_EQ (kwp::targetGain::range.end, 15.0f);
}
