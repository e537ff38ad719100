/*
 * Checks the second parameter tree, the one laid out by kwstate, against literal identifiers,
 * normalised defaults, names and snapping results. Each test that needs a tree makes its own, so
 * the value set in the midpoint test does not reach the others. The last test needs no tree: it
 * holds the numeric tables against the choice texts they run parallel to, where an entry inserted
 * in just one of the two would shift the meaning of the later indices.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "parameters/NAParameters.h"
#include "parameters/TreeFixture.h"

using orvane_test::Tree;

TEST (NAParameters, TwentyTwoParametersEndingWithTheBandFlags)
{
    Tree t (kwstate::getNAParameterLayout(), "OrvaneParametersNA");
    const char* const expected[] = {"selected_band_idx", "maximum_db",
                                    "minimum_fft_db",    "fft_pre_on",
                                    "fft_post_on",       "fft_side_on",
                                    "fft_speed",         "fft_tilt",
                                    "conflict_on",       "conflict_strength",
                                    "conflict_scale",    "match_panel_show",
                                    "match_analyzer_on", "match_analyzer_l_weight",
                                    "active00",          "active01",
                                    "active02",          "active03",
                                    "active04",          "active05",
                                    "active06",          "active07"};
    // Checked before the loop, which indexes 22 entries of both lists.
    ASSERT_EQ (t.list().size(), 22);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ (t.idAt (i), expected[i]);

    for (auto* p : t.list())
    {
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*p);
        EXPECT_EQ (ranged.getVersionHint(), 1) << ranged.paramID;
        EXPECT_FALSE (ranged.isMetaParameter()) << ranged.paramID;
    }
}

// Values here are normalised, unlike the raw ones of the host tree's default test. A choice
// reports index / (count - 1), so index 1 of four entries would read 1/3.
TEST (NAParameters, NormalisedDefaults)
{
    Tree t (kwstate::getNAParameterLayout());
    struct Case
    {
        const char* id;
        float normalised;
    };
    const Case cases[] = {
        {"selected_band_idx", 0.0f},
        {"maximum_db", 0.5f},
        {"minimum_fft_db", 1.0f / 3.0f},
        {"fft_pre_on", 0.5f},
        {"fft_post_on", 0.5f},
        {"fft_side_on", 0.0f},
        {"fft_speed", 0.4f},
        {"fft_tilt", 0.75f},
        {"conflict_on", 1.0f},
        {"conflict_strength", 0.36f},
        {"conflict_scale", 0.820686f},
        {"match_panel_show", 0.0f},
        {"match_analyzer_on", 0.0f},
        {"match_analyzer_l_weight", 0.5f},
        {"active00", 0.0f},
        {"active07", 0.0f},
    };
    for (const auto& c : cases)
    {
        // A new tree must report the default both as the default and as its current value.
        EXPECT_NEAR (t.at (c.id).getDefaultValue(), c.normalised, 1e-6f) << c.id;
        EXPECT_NEAR (t.at (c.id).getValue(), c.normalised, 1e-6f) << c.id;
    }
    // Independent check of the conflict-scale default: (3.6 / 6)^skew.
    EXPECT_NEAR (t.at ("conflict_scale").getDefaultValue(), std::pow (0.6, 0.3868528), 1e-6);
}

TEST (NAParameters, ConflictScaleMidpointAndSnapping)
{
    Tree t (kwstate::getNAParameterLayout());
    auto& scale = t.at ("conflict_scale");
    scale.setValueNotifyingHost (0.5f);
    EXPECT_NEAR (t.tree.getRawParameterValue ("conflict_scale")->load(), 1.0f, 1e-6f);

    // Snapping goes to the nearest step, up or down: thousandths for the first two ranges, so
    // 2.0006 rises to 2.001, and hundredths for the weight.
    EXPECT_NEAR (kwstate::conflictStrength::range.snapToLegalValue (0.12345f), 0.123f, 1e-6f);
    EXPECT_NEAR (kwstate::conflictScale::range.snapToLegalValue (2.0006f), 2.001f, 1e-6f);
    EXPECT_NEAR (kwstate::matchAnalyzerLWeight::range.snapToLegalValue (0.456f), 0.46f, 1e-6f);
}

TEST (NAParameters, NamesAndLabels)
{
    Tree t (kwstate::getNAParameterLayout());
    EXPECT_EQ (t.at ("conflict_strength").getName (100), "NA");
    EXPECT_EQ (t.at ("conflict_strength").getLabel(), "NA");
    EXPECT_EQ (t.at ("fft_speed").getName (100), "");
    EXPECT_EQ (t.at ("fft_speed").getLabel(), "");
    EXPECT_EQ (t.at ("active03").getName (100), "Active03");
    // As in the host tree, the band number appears in the name and not in the label.
    EXPECT_EQ (t.at ("active03").getLabel(), "Active");
    EXPECT_TRUE (t.at ("active03").isAutomatable());
    EXPECT_FALSE (t.at ("conflict_scale").isAutomatable());
    EXPECT_TRUE (t.at ("fft_speed").isAutomatable());
}

TEST (NAParameters, ValueTablesMatchTheirChoiceLists)
{
    // Each table has one entry per choice, and the entry agrees with the text the user sees.
    ASSERT_EQ (kwstate::maximumDB::dBs.size(), static_cast<size_t> (kwstate::maximumDB::choices.size()));
    // getFloatValue() parses the number at the start of the text, so a unit after it does not
    // matter. The comparison is exact, and the size check above keeps the choice index in range.
    for (size_t i = 0; i < kwstate::maximumDB::dBs.size(); ++i)
        EXPECT_EQ (kwstate::maximumDB::dBs[i], kwstate::maximumDB::choices[(int)i].getFloatValue());

    ASSERT_EQ (kwstate::minimumFFTDB::dBs.size(), static_cast<size_t> (kwstate::minimumFFTDB::choices.size()));
    for (size_t i = 0; i < kwstate::minimumFFTDB::dBs.size(); ++i)
        EXPECT_EQ (kwstate::minimumFFTDB::dBs[i], kwstate::minimumFFTDB::choices[(int)i].getFloatValue());

    ASSERT_EQ (kwstate::ffTTilt::slopes.size(), static_cast<size_t> (kwstate::ffTTilt::choices.size()));
    for (size_t i = 0; i < kwstate::ffTTilt::slopes.size(); ++i)
        EXPECT_EQ (kwstate::ffTTilt::slopes[i], kwstate::ffTTilt::choices[(int)i].getFloatValue());

    ASSERT_EQ (kwstate::ffTSpeed::speeds.size(), static_cast<size_t> (kwstate::ffTSpeed::choices.size()));
    EXPECT_EQ (kwstate::ffTSpeed::choices[5], "Frozen");
    EXPECT_EQ (kwstate::ffTSpeed::speeds[5], 1.0f);
    // Speeds are not compared with their texts, only required to rise strictly. Starting at 1
    // gives each entry a predecessor, and Frozen at index 5 must exceed the five before it.
    for (size_t i = 1; i < kwstate::ffTSpeed::speeds.size(); ++i)
        EXPECT_GT (kwstate::ffTSpeed::speeds[i], kwstate::ffTSpeed::speeds[i - 1]);
}
