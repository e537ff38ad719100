/*
 * Checks how a curve tree becomes the 1024-entry table the cache hands out, in which an entry
 * holds one minus the curve's height. The trees come from the embedded XML or from the two
 * builders below, go in through loadCurvePreset, and are judged by the table, the point count and
 * the error flag. Loads within a test share one cache, so what an earlier load left behind can
 * influence a later one: handles survive a tree that has none, while nodes, table and error flag
 * must not.
 */
#include "engine/EmbeddedText.h"
#include "engine/GridCache.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
/** A curve tree with the given nodes (x, y) and handle heights. */
juce::ValueTree makeCurve (std::initializer_list<std::pair<float, float>> nodes, std::initializer_list<float> handleYs)
{
    // Nodes go under XY and handles under V. The handle at an index bends the segment that leaves
    // the node at that index; the last one belongs to the segment wrapping back to the first node,
    // which is why the tests pass as many handles as nodes.
    juce::ValueTree curve ("Curve");
    juce::ValueTree xy ("XY");
    for (const auto& [x, y] : nodes)
        xy.appendChild (juce::ValueTree ("xySlider").setProperty ("x", x, nullptr).setProperty ("y", y, nullptr),
                        nullptr);
    juce::ValueTree v ("V");
    for (const auto y : handleYs)
        v.appendChild (juce::ValueTree ("vSlider").setProperty ("x", 0.5, nullptr).setProperty ("y", y, nullptr),
                       nullptr);
    curve.appendChild (xy, nullptr);
    curve.appendChild (v, nullptr);
    return curve;
}

juce::ValueTree makeCurveWithCounts (int nodes, int handles)
{
    juce::ValueTree curve ("Curve");
    juce::ValueTree xy ("XY");
    // The nodes are spread evenly from 0 to 1: 255 of them lie 1/254 apart. The max keeps the
    // divisor at 1 when there is a single node.
    for (int i = 0; i < nodes; ++i)
        xy.appendChild (juce::ValueTree ("xySlider")
                            .setProperty ("x", static_cast<double> (i) / std::max (1, nodes - 1), nullptr)
                            .setProperty ("y", 0.5, nullptr),
                        nullptr);
    juce::ValueTree v ("V");
    for (int i = 0; i < handles; ++i)
        v.appendChild (juce::ValueTree ("vSlider").setProperty ("x", 0.5, nullptr).setProperty ("y", 0.5, nullptr),
                       nullptr);
    curve.appendChild (xy, nullptr);
    curve.appendChild (v, nullptr);
    return curve;
}

bool allZero (const kwp::GridCache& cache)
{
    // The comparison is exact, so a tiny remainder or a NaN counts as not cleared.
    for (const auto v : cache.getCurveTable())
        if (v != 0.f)
            return false;
    return true;
}
} // namespace

TEST (EmbeddedTables, EachOfTheSixLoadsAndParses)
{
    const std::pair<const char*, const char*> files[] = {
        {"def_att.xml", "Attack"}, {"def_rel.xml", "Release"}, {"Knee_12.xml", "Curve"},
        {"Ratio_12.xml", "Curve"}, {"Thresh_12.xml", "Curve"}, {"Q_12.xml", "Curve"},
    };
    for (const auto& [name, root] : files)
    {
        SCOPED_TRACE (name);
        const auto text = kwtest::embeddedText (name);
        // An ASSERT leaves the whole test, so the files listed after a missing one are not looked
        // at in that run.
        ASSERT_TRUE (text.isNotEmpty()) << "embedded resource missing or empty";
        const auto tree = juce::ValueTree::fromXml (text);
        ASSERT_TRUE (tree.isValid());
        EXPECT_EQ (tree.getType().toString(), juce::String (root));
        EXPECT_EQ (tree.getNumChildren(), 2);
    }
}

TEST (GridCache, EmbeddedCurvesGiveTheirTables)
{
    struct Case
    {
        const char* file;
        int points;
        float at0, at511, at1023;
    };
    const Case cases[] = {
        {"Knee_12.xml", 5, 0.4030f, 0.5726f, 0.8756f},
        {"Ratio_12.xml", 9, 1.0000f, 0.6712f, 0.0113f},
        {"Thresh_12.xml", 6, 0.0000f, 0.0000f, 0.6742f},
        {"Q_12.xml", 7, 0.0001f, 0.1964f, 0.7330f},
    };

    // The order matters too: Ratio's nine points are followed by Thresh's six, so points left over
    // from the longer curve would show up in the results.
    kwp::GridCache cache; // one cache for all four, as its owner uses it
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        cache.loadCurvePreset (kwtest::embeddedTree (c.file));
        EXPECT_FALSE (cache.hasLoadError());
        EXPECT_EQ (cache.getPointNum(), c.points);
        const auto& table = cache.getCurveTable();
        // The expected values carry four decimals, and 5e-5 is half a unit of the last one.
        EXPECT_NEAR (table[0], c.at0, 5e-5);
        EXPECT_NEAR (table[511], c.at511, 5e-5);
        EXPECT_NEAR (table[1023], c.at1023, 5e-5);
        // A NaN fails both comparisons, so this rejects it along with values out of range.
        for (const auto v : table)
            ASSERT_TRUE (v >= 0.f && v <= 1.f);
    }

    // Q_12 was loaded last and left about 0.1964 at entry 511, so the lower half is zero here only
    // if this load writes it again.
    cache.loadCurvePreset (kwtest::embeddedTree ("Thresh_12.xml"));
    for (size_t j = 0; j <= 511; ++j)
        EXPECT_NEAR (cache.getCurveTable()[j], 0.f, 5e-5) << "entry " << j;
}

TEST (GridCache, MissingNodesGiveZeros)
{
    kwp::GridCache cache;
    cache.loadCurvePreset (kwtest::embeddedTree ("Knee_12.xml"));
    ASSERT_FALSE (allZero (cache));

    cache.loadCurvePreset (juce::ValueTree()); // what an absent resource parses to
    EXPECT_EQ (cache.getPointNum(), 0);
    EXPECT_TRUE (allZero (cache));

    cache.loadCurvePreset (kwtest::embeddedTree ("Knee_12.xml"));
    // This tree is valid and has a V child but no XY, unlike the invalid tree above; both must end
    // with no points and a cleared table.
    juce::ValueTree noNodes ("Curve");
    noNodes.appendChild (juce::ValueTree ("V"), nullptr);
    cache.loadCurvePreset (noNodes);
    EXPECT_EQ (cache.getPointNum(), 0);
    EXPECT_TRUE (allZero (cache));
    // An empty curve is a normal result; the error flag is kept for trees that are refused.
    EXPECT_FALSE (cache.hasLoadError());
}

TEST (GridCache, TreeWithoutHandlesKeepsThePreviousOnes)
{
    kwp::GridCache cache;
    const auto knee = kwtest::embeddedTree ("Knee_12.xml");
    cache.loadCurvePreset (knee);
    // Plain auto makes a copy. A reference would follow the next load and compare the table with
    // itself.
    const auto expected = cache.getCurveTable();

    // Copies of a ValueTree share the same node, so without createCopy the removal would also take
    // V out of knee.
    auto nodesOnly = knee.createCopy();
    nodesOnly.removeChild (nodesOnly.getChildWithName ("V"), nullptr);
    cache.loadCurvePreset (nodesOnly); // bends with the knee's handles, still in the cache
    EXPECT_EQ (cache.getCurveTable(), expected);
}

TEST (GridCache, SimpleShapes)
{
    kwp::GridCache cache;

    // flat segment: 1 - lo everywhere (the segment back from x = 1 is skipped)
    cache.loadCurvePreset (makeCurve ({{0.f, 0.3f}, {1.f, 0.3f}}, {0.9f, 0.1f}));
    // With both ends at 0.3 there is no height to bend through, so the handles at 0.9 and 0.1
    // leave 1 - 0.3 = 0.7 throughout.
    for (const auto v : cache.getCurveTable())
        ASSERT_NEAR (v, 0.7f, 1e-6);

    // a single node spans the whole width, wrapping through the upper half
    cache.loadCurvePreset (makeCurve ({{0.25f, 0.4f}}, {0.4f}));
    for (const auto v : cache.getCurveTable())
        ASSERT_NEAR (v, 0.6f, 1e-6);

    // a handle exactly half-way is the straight line from (0, 0.25) to (1, 0.75)
    cache.loadCurvePreset (makeCurve ({{0.f, 0.25f}, {1.f, 0.75f}}, {0.5f, 0.5f}));
    // This reference sees the cache's current table, so the checks after the next load read the
    // bent curve through it.
    const auto& table = cache.getCurveTable();
    EXPECT_NEAR (table[0], 1.f - 0.25f, 1e-6);
    // Entry 0 is the height at x = 0, and from entry 1 on the position is (j + 1) / 1024. Entry 1
    // is therefore 1 - (0.25 + 0.5 * 2 / 1024), about 0.749, and entry 1023 lands exactly on x = 1
    // with 0.25.
    for (size_t j = 1; j < 1024; ++j)
        ASSERT_NEAR (table[j], 1.f - (0.25f + 0.5f * static_cast<float> (j + 1) / 1024.f), 1e-5) << "entry " << j;

    // a bent segment stays between its end heights and is monotonic
    cache.loadCurvePreset (makeCurve ({{0.f, 0.2f}, {1.f, 0.8f}}, {0.7f, 0.5f}));
    // The heights rise from 0.2 to 0.8, so the inverted table has to fall from 0.8 to 0.2.
    for (size_t j = 1; j < 1024; ++j)
    {
        ASSERT_LE (table[j], table[j - 1] + 1e-6f);
        ASSERT_GE (table[j], 0.2f - 1e-6f);
        ASSERT_LE (table[j], 0.8f + 1e-6f);
    }
    // the handle above the middle bends the curve upwards: at x = 0.5 it is above the chord
    EXPECT_GT (1.f - table[512], 0.5f + 0.05f);
}

TEST (GridCache, OversizedFilesAreRefused)
{
    kwp::GridCache cache;
    cache.loadCurvePreset (makeCurveWithCounts (255, 255));
    EXPECT_FALSE (cache.hasLoadError());
    EXPECT_EQ (cache.getPointNum(), 255);
    for (const auto v : cache.getCurveTable())
        ASSERT_NEAR (v, 0.5f, 1e-6);

    // 255 is the largest count accepted. The first two pairs exceed it by one on one side only, so
    // each count must be checked by itself.
    for (const auto& [nodes, handles] : {std::pair{256, 3}, std::pair{3, 256}, std::pair{1000, 1000}})
    {
        // Filling the table first makes the zeros below prove that a refusal clears it, and a good
        // load in between resets the error flag.
        cache.loadCurvePreset (kwtest::embeddedTree ("Knee_12.xml"));
        cache.loadCurvePreset (makeCurveWithCounts (nodes, handles));
        EXPECT_TRUE (cache.hasLoadError()) << nodes << " nodes, " << handles << " handles";
        EXPECT_EQ (cache.getPointNum(), 0);
        EXPECT_TRUE (allZero (cache));
    }

    cache.loadCurvePreset (kwtest::embeddedTree ("Knee_12.xml"));
    EXPECT_FALSE (cache.hasLoadError());
}

TEST (GridCache, CoordinatesOutsideTheSquareStayInTheTable)
{
    kwp::GridCache cache;
    auto curve = makeCurve ({{0.f, 0.2f}, {0.5f, 0.6f}, {1.f, 0.9f}}, {0.3f, 0.7f, 0.1f});
    // The children fetched here share their data with curve, so the edits below change the tree
    // that gets loaded.
    auto xy = curve.getChildWithName ("XY");
    xy.getChild (1).setProperty ("x", 7.5, nullptr);
    // The nodes now run 0, 7.5, -3, neither ascending nor inside the square, and one height is
    // text instead of a number.
    xy.getChild (2).setProperty ("x", -3.0, nullptr).setProperty ("y", "nan", nullptr);
    curve.getChildWithName ("V").getChild (0).setProperty ("y", 40.0, nullptr);

    cache.loadCurvePreset (curve);
    for (const auto v : cache.getCurveTable())
        ASSERT_TRUE (std::isfinite (v) && v >= 0.f && v <= 1.f);
}
