/*
 * Compares the state parameter tree with tables written out by hand: identifiers and their order,
 * defaults, ranges, names and the lookup tables that choice indices select from. Each tree test
 * builds its own Tree from a new layout, reads the registration order through list() and idAt(),
 * and looks parameters up by identifier through at(), which throws when one is missing. The colour
 * table serves both the order test and the defaults test, so its row order matters as much as its
 * numbers.
 */
#include <gtest/gtest.h>

#include "parameters/StateParameters.h"
#include "parameters/TreeFixture.h"

using orvane_test::Tree;

namespace
{
struct Colour
{
    const char* name;
    int r, g, b;
    float opacity;
};

// Rows stand in tree order, because the order test derives parameter indices by walking this
// table.
const Colour kColours[] = {
    {"pre", 247, 246, 244, 0.1f},
    {"post", 247, 246, 244, 0.1f},
    {"side", 252, 18, 197, 0.1f},
    {"grid", 247, 246, 244, 0.25f},
    {"tag", 137, 125, 109, 1.0f},
    {"text", 247, 246, 244, 1.0f},
    {"background", 20, 16, 9, 1.0f},
    {"shadow", 0, 0, 0, 1.0f},
    {"glow", 70, 66, 62, 1.0f},
    {"gain", 247, 246, 244, 1.0f},
    {"side_loudness", 247, 246, 244, 0.33f},
};
} // namespace

TEST (StateParameters, SixtySevenParametersInTreeOrder)
{
    Tree t (kwstate::getStateParameterLayout(), "OrvaneState");
    ASSERT_EQ (t.list().size(), 67);

    const char* const settings[] = {"window_w",
                                    "window_h",
                                    "wheel_sensitivity",
                                    "wheel_fine_sensitivity",
                                    "wheel_shift_reverse",
                                    "drag_sensitivity",
                                    "drag_fine_sensitivity",
                                    "rotary_style",
                                    "rotary_drag_sensitivity",
                                    "slider_double_click_func",
                                    "refresh_rate",
                                    "fft_order",
                                    "fft_extra_tilt",
                                    "fft_extra_speed",
                                    "single_curve_thickness",
                                    "sum_curve_thickness",
                                    "default_pass_filter_slope",
                                    "global_dyn_link",
                                    "renderer"};
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ (t.idAt (i), settings[i]);

    // Colours follow the 19 settings: 11 rows of 4 parameters fill indices 19 to 62. side_loudness
    // is row 10 counting from 0, so it starts at 19 + 40 = 59.
    int index = 19;
    for (const auto& c : kColours)
        for (const char* component : {"_r", "_g", "_b", "_o"})
            EXPECT_EQ (t.idAt (index++), juce::String (c.name) + component);

    // Fixed positions anchor both ends of the colour block without relying on the table walk.
    EXPECT_EQ (t.idAt (19), "pre_r");
    EXPECT_EQ (t.idAt (22), "pre_o");
    EXPECT_EQ (t.idAt (62), "side_loudness_o");
    EXPECT_EQ (t.idAt (63), "colour_map_1_idx");
    EXPECT_EQ (t.idAt (64), "colour_map_2_idx");
    EXPECT_EQ (t.idAt (65), "tool_tip_on");
    EXPECT_EQ (t.idAt (66), "tool_tip_lang");

    for (auto* p : t.list())
    {
        // The reference cast throws if a parameter is not ranged, which fails the test instead of
        // skipping the entry.
        auto& ranged = dynamic_cast<juce::RangedAudioParameter&> (*p);
        EXPECT_EQ (ranged.getVersionHint(), 1) << ranged.paramID;
        EXPECT_FALSE (ranged.isMetaParameter()) << ranged.paramID;
    }
}

TEST (StateParameters, ColourDefaults)
{
    Tree t (kwstate::getStateParameterLayout());
    for (const auto& c : kColours)
    {
        const juce::String n (c.name);
        // A channel normalises as value / 255, so 252 becomes 0.988; the opacity needs no
        // division.
        EXPECT_NEAR (t.at (n + "_r").getDefaultValue(), c.r / 255.0f, 1e-6f) << c.name;
        EXPECT_NEAR (t.at (n + "_g").getDefaultValue(), c.g / 255.0f, 1e-6f) << c.name;
        EXPECT_NEAR (t.at (n + "_b").getDefaultValue(), c.b / 255.0f, 1e-6f) << c.name;
        EXPECT_NEAR (t.at (n + "_o").getDefaultValue(), c.opacity, 1e-6f) << c.name;
        // An integer parameter keeps the channel on whole steps.
        EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (&t.at (n + "_g")), nullptr);
        // Names and labels are blank, yet the parameters remain automatable.
        EXPECT_EQ (t.at (n + "_r").getName (100), "");
        EXPECT_EQ (t.at (n + "_o").getLabel(), "");
        EXPECT_TRUE (t.at (n + "_b").isAutomatable());
    }
    EXPECT_NEAR (t.at ("side_g").getDefaultValue(), 18.0f / 255.0f, 1e-7f);
    // The tree hands out the plain value, here 18, where getDefaultValue gives 18 / 255 = 0.0706.
    EXPECT_NEAR (t.tree.getRawParameterValue ("side_g")->load(), 18.0f, 1e-6f);
}

TEST (StateParameters, ChoiceDefaultsNormalised)
{
    Tree t (kwstate::getStateParameterLayout());
    struct Case
    {
        const char* id;
        float normalised;
    };
    // A choice default normalises as index / (count - 1). tool_tip_lang has 8 choices, so 1/7 is
    // index 1; the colour maps have 6, so 0.2 is index 1 and 1.0 is index 5. Adding a choice
    // therefore shifts the number for a default index above 0, even when that index stays the
    // same.
    const Case cases[] = {
        {"rotary_style", 1.0f},
        {"refresh_rate", 0.5f},
        {"fft_order", 0.5f},
        {"default_pass_filter_slope", 1.0f / 6.0f},
        {"renderer", 0.0f},
        {"colour_map_1_idx", 0.2f},
        {"colour_map_2_idx", 1.0f},
        {"tool_tip_lang", 1.0f / 7.0f},
        {"tool_tip_on", 1.0f},
        {"slider_double_click_func", 1.0f},
        {"wheel_shift_reverse", 0.0f},
        {"global_dyn_link", 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (t.at (c.id).getDefaultValue(), c.normalised, 1e-6f) << c.id;
}

TEST (StateParameters, FloatSettingsRangesAndDefaults)
{
    Tree t (kwstate::getStateParameterLayout());
    struct Case
    {
        const char* id;
        float start, end, defaultValue;
    };
    const Case cases[] = {
        {"window_w", 500.0f, 2000.0f, 1000.0f},          {"window_h", 350.0f, 1400.0f, 700.0f},
        {"wheel_sensitivity", 0.0f, 1.0f, 1.0f},         {"wheel_fine_sensitivity", 0.01f, 1.0f, 0.12f},
        {"drag_sensitivity", 0.0f, 1.0f, 1.0f},          {"drag_fine_sensitivity", 0.01f, 1.0f, 0.25f},
        {"rotary_drag_sensitivity", 2.0f, 32.0f, 10.0f}, {"fft_extra_tilt", -4.5f, 4.5f, 0.0f},
        {"fft_extra_speed", 0.0f, 2.0f, 1.0f},           {"single_curve_thickness", 0.0f, 4.0f, 1.0f},
        {"sum_curve_thickness", 0.0f, 4.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        auto& p = t.at (c.id);
        // Converting 0 and 1 exposes the range ends in plain units.
        EXPECT_NEAR (p.convertFrom0to1 (0.0f), c.start, 1e-6f) << c.id;
        EXPECT_NEAR (p.convertFrom0to1 (1.0f), c.end, 1e-6f) << c.id;
        EXPECT_NEAR (t.tree.getRawParameterValue (c.id)->load(), c.defaultValue, 1e-6f) << c.id;
    }
    // Window sizes snap to whole pixels; fine sensitivities never reach zero.
    EXPECT_EQ (t.at ("window_w").convertFrom0to1 (0.3337f), 1001.0f);
    // Rounding goes to the nearest pixel: 701.4 drops to 701, while 500 + 0.3337 * 1500 = 1000.55
    // above rises to 1001.
    EXPECT_EQ (t.at ("window_h").getNormalisableRange().snapToLegalValue (701.4f), 701.0f);
    EXPECT_NEAR (t.at ("drag_fine_sensitivity").getNormalisableRange().snapToLegalValue (0.0f), 0.01f, 1e-7f);
}

TEST (StateParameters, NamesAndLanguages)
{
    Tree t (kwstate::getStateParameterLayout());
    EXPECT_EQ (t.at ("window_w").getName (100), "NA");
    EXPECT_EQ (t.at ("window_h").getLabel(), "NA");
    EXPECT_EQ (t.at ("global_dyn_link").getName (100), "Global Dynamic Link");
    EXPECT_EQ (t.at ("renderer").getLabel(), "Renderer");
    EXPECT_EQ (t.at ("refresh_rate").getName (100), "");

    const auto& langs = kwstate::tooltipLang::choices;
    ASSERT_EQ (langs.size(), 8);
    EXPECT_EQ (langs[0], "System");
    EXPECT_EQ (langs[2], juce::String::fromUTF8 ("\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87"));
    // Length counts characters, not bytes: the twelve bytes above make four characters.
    EXPECT_EQ (langs[2].length(), 4);
    EXPECT_EQ (langs[5].length(), 3);
    EXPECT_EQ (langs[7], juce::String::fromUTF8 ("Espa\xc3\xb1ol"));
    EXPECT_EQ (langs[7].length(), 7);

    EXPECT_EQ (kwstate::colourMap1Idx::choices, kwstate::colourMapIdx::choices);
    EXPECT_EQ (kwstate::colourMap2Idx::choices, kwstate::colourMapIdx::choices);
    EXPECT_EQ (kwstate::colourMapIdx::choices[5], "Seaborn Bright Dark");
}

TEST (StateParameters, ValueTables)
{
    // The refresh tables are read by the same index, so their lengths must match before the loop
    // below runs.
    ASSERT_EQ (kwstate::refreshRate::ms.size(), static_cast<size_t> (kwstate::refreshRate::choices.size()));
    ASSERT_EQ (kwstate::refreshRate::rates.size(), kwstate::refreshRate::ms.size());
    // The first interval is a fixed 39; the loop leaves it out of the 1000 / rate rule.
    EXPECT_EQ (kwstate::refreshRate::ms[0], 39);
    for (size_t i = 0; i < kwstate::refreshRate::rates.size(); ++i)
    {
        EXPECT_EQ (kwstate::refreshRate::rates[i], kwstate::refreshRate::choices[(int)i].getFloatValue());
        if (i > 0)
        {
            // The cast truncates: a rate of 60 would give 16.67 and so 16 ms.
            EXPECT_EQ (kwstate::refreshRate::ms[i], static_cast<int> (1000.0f / kwstate::refreshRate::rates[i]));
        }
    }

    // The default is an index into orders, not an order itself.
    EXPECT_EQ (kwstate::ffTOrder::orders[static_cast<size_t> (kwstate::ffTOrder::defaultV)], 12u);
    EXPECT_EQ (kwstate::ffTOrder::orders.size(), static_cast<size_t> (kwstate::ffTOrder::choices.size()));

    ASSERT_EQ (kwstate::rotaryStyle::styles.size(), static_cast<size_t> (kwstate::rotaryStyle::choices.size()));
    EXPECT_EQ (kwstate::rotaryStyle::styles[0], juce::Slider::Rotary);
    EXPECT_EQ (kwstate::rotaryStyle::styles[3], juce::Slider::RotaryHorizontalVerticalDrag);
    // Pins the numeric enum value as well as the name.
    EXPECT_EQ (static_cast<int> (kwstate::rotaryStyle::styles[3]), 7);

    // The double twins agree with the float ranges.
    for (double v : {-4.5, -1.234, 0.0, 3.333, 4.5})
        EXPECT_NEAR (kwstate::fftExtraTilt::doubleRange.convertTo0to1 (v),
                     kwstate::fftExtraTilt::range.convertTo0to1 ((float)v), 1e-6);
    EXPECT_EQ (kwstate::fftExtraSpeed::doubleRange.end, 2.0);
    EXPECT_EQ (kwstate::singleCurveThickness::doubleRange.interval, 0.01);
    EXPECT_EQ (kwstate::sumCurveThickness::doubleRange.end, 4.0);
}
