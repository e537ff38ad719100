/*
 * Tests how the UI settings object is loaded from a parameter tree and saved back to it. A helper
 * owns a processor with its tree and counts the gestures and writes that a save causes. The tests
 * set parameters, construct a UIBase that reads them, inspect its fields, and often save and build
 * a second object to see what persisted. The second constructor argument supplies the desktop
 * language and is consulted only when the stored language is the System entry. Damaged indices,
 * missing keys and colour map lookups out of range are covered too.
 */
#include <gtest/gtest.h>

#include <map>

#include "gui/UIBase.h"
#include "parameters/SharedTables.h"
#include "parameters/StateParameters.h"
#include "state/DummyProcessor.h"

namespace kwgui
{
namespace
{
/** The "OrvaneState" tree on its own inert processor, with a counter of gestures and writes. */
struct StateTree : juce::AudioProcessorListener
{
    // The tree needs a live processor, so the processor must stay declared before it: members are
    // initialised in declaration order. The layout is a parameter so that a test can supply a
    // distorted one.
    explicit StateTree (juce::AudioProcessorValueTreeState::ParameterLayout layout = kwstate::getStateParameterLayout())
        : tree (processor, nullptr, "OrvaneState", std::move (layout))
    {
        processor.addListener (this);
    }
    ~StateTree() override { processor.removeListener (this); }

    // Takes a value in the parameter's own units and converts it to the 0 to 1 form that the tree
    // expects. An unknown key fails the test and returns before the null pointer is used.
    void set (const juce::String& key, float plainValue)
    {
        auto* p = tree.getParameter (key);
        ASSERT_NE (p, nullptr) << key;
        p->setValueNotifyingHost (p->convertTo0to1 (plainValue));
    }
    float normalised (const juce::String& key) { return tree.getParameter (key)->getValue(); }
    // Listener callbacks deliver only an index, so the counters translate it to the parameter's
    // ID. A parameter without an ID gives an empty string.
    juce::String idOf (int index) const
    {
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]);
        return withId != nullptr ? withId->paramID : juce::String();
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++writes[idOf (index)]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++begins[idOf (index)];
        // Holds the index of the gesture in progress, or -1 when there is none. A second begin
        // before the matching end, or an end for another parameter, fails here.
        EXPECT_EQ (open, -1) << "gestures must not nest";
        open = index;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ++ends[idOf (index)];
        EXPECT_EQ (open, index);
        open = -1;
    }

    // The processor comes first because the tree refers to it, and is therefore destroyed after
    // it.
    kwstate::DummyProcessor processor;
    juce::AudioProcessorValueTreeState tree;
    std::map<juce::String, int> begins, ends, writes;
    int open = -1;
};

// Stands in for the desktop language where it should not be needed. It counts its calls and
// answers German, so a wrong call would show in the count and also give language 6.
juce::String noLanguageExpected (int& asked)
{
    ++asked;
    return "de-DE";
}

TEST (UIBase, DefaultTreeGivesTheDefaultSettings)
{
    StateTree s;
    int asked = 0;
    UIBase ui (s.tree, [&asked] { return noLanguageExpected (asked); });

    // The expected red, green, blue and opacity for each of the 11 colour slots when nothing has
    // been changed in the tree.
    const struct
    {
        int index;
        int r, g, b;
        float opacity;
    } colours[] = {{0, 247, 246, 244, 1.0f}, {1, 20, 16, 9, 1.0f},      {2, 0, 0, 0, 1.0f},
                   {3, 70, 66, 62, 1.0f},    {4, 247, 246, 244, 0.1f},  {5, 247, 246, 244, 0.1f},
                   {6, 252, 18, 197, 0.1f},  {7, 247, 246, 244, 0.25f}, {8, 137, 125, 109, 1.0f},
                   {9, 247, 246, 244, 1.0f}, {10, 247, 246, 244, 0.33f}};
    for (const auto& c : colours)
    {
        const auto& colour = ui.colours[static_cast<size_t> (c.index)];
        EXPECT_EQ (colour.getRed(), c.r) << c.index;
        EXPECT_EQ (colour.getGreen(), c.g) << c.index;
        EXPECT_EQ (colour.getBlue(), c.b) << c.index;
        // Opacity to alpha: nearest of 0..255.
        EXPECT_NEAR (colour.getAlpha(), c.opacity * 255.0f, 0.5f) << c.index;
    }
    // These values pin the rounding where the tolerance above leaves room: 0.25 x 255 = 63.75
    // gives 64, and 0.33 x 255 = 84.15 gives 84.
    EXPECT_EQ (ui.colours[0].getAlpha(), 255);
    EXPECT_EQ (ui.colours[7].getAlpha(), 64);
    EXPECT_EQ (ui.colours[10].getAlpha(), 84);

    EXPECT_FLOAT_EQ (ui.wheelSensitivity, 1.0f);
    EXPECT_FLOAT_EQ (ui.wheelFineSensitivity, 0.12f);
    EXPECT_FLOAT_EQ (ui.dragSensitivity, 1.0f);
    EXPECT_FLOAT_EQ (ui.dragFineSensitivity, 0.25f);
    EXPECT_FALSE (ui.isWheelShiftReverse.load());
    EXPECT_EQ (ui.rotaryStyleIdx, 3u);
    EXPECT_FLOAT_EQ (ui.rotaryDragSensitivity, 10.0f);
    EXPECT_TRUE (ui.isSliderDoubleClickOpenEditor.load());
    EXPECT_EQ (ui.refreshRateIdx.load(), 2u);
    EXPECT_FLOAT_EQ (ui.fftExtraTilt.load(), 0.0f);
    EXPECT_FLOAT_EQ (ui.fftExtraSpeed.load(), 1.0f);
    EXPECT_FLOAT_EQ (ui.singleCurveThickness.load(), 1.0f);
    EXPECT_FLOAT_EQ (ui.sumCurveThickness.load(), 1.0f);
    EXPECT_EQ (ui.defaultPassFilterSlopeIdx.load(), 1);
    EXPECT_EQ (ui.fftOrderIdx, 1);
    EXPECT_EQ (ui.colourMap1Idx, 1u);
    EXPECT_EQ (ui.colourMap2Idx, 5u);
    EXPECT_TRUE (ui.isGlobalDynLinkOn.load());
    EXPECT_EQ (ui.rendererIdx.load(), 0);
    EXPECT_TRUE (ui.isTooltipOn);
    // tooltipLangIdx is the stored choice and languageIdx the language in use. They agree here,
    // and differ only when the choice is System.
    EXPECT_EQ (ui.tooltipLangIdx, 1);
    EXPECT_EQ (ui.languageIdx, 1);
    EXPECT_EQ (asked, 0) << "an explicit language must not consult the desktop";

    // Values that no key feeds.
    EXPECT_FLOAT_EQ (ui.fontSize, 0.0f);
    EXPECT_TRUE (ui.isHardwareRenderer.load());
    EXPECT_FALSE (ui.isEditorShowing);
    for (const auto& inLasso : ui.isBandInLasso)
        EXPECT_FALSE (inLasso.load());
    // Both setting trees must exist with their type names even though no parameter feeds them.
    EXPECT_TRUE (ui.uiSettingTree.hasType ("ui_setting"));
    EXPECT_TRUE (ui.boxSettingTree.hasType ("box_setting"));
}

TEST (UIBase, OpacityRoundsToTheNearestAlphaWithHalvesToEven)
{
    // opacity, alpha: 0.3 × 255 = 76.5 and 0.7 × 255 = 178.5 round to the even neighbour.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.3f, 76}, {0.5f, 128}, {0.7f, 178}, {1.0f, 255}};
    for (const auto& [opacity, alpha] : cases)
    {
        // Each opacity gets its own tree and UIBase, because the colours are worked out when the
        // object is constructed.
        StateTree s;
        s.set ("grid_o", opacity);
        s.set ("tag_r", 300.0f); // clamped by the tree to 255
        UIBase ui (s.tree, [] { return juce::String(); });
        EXPECT_EQ (ui.colours[7].getAlpha(), alpha) << opacity;
        EXPECT_EQ (ui.colours[8].getRed(), 255);
    }
}

TEST (UIBase, SystemLanguageFollowsTheDesktopAndStaysSystem)
{
    // Chinese is traditional only when the tag names the script Hant; zh-HK has no script part and
    // gives 2. Two and three letter codes are accepted, regions are ignored for the other
    // languages, and an unsupported or empty tag falls back to 1.
    const std::pair<const char*, int> cases[] = {{"zh-Hant-TW", 3}, {"zh-Hans-CN", 2}, {"zh-HK", 2}, {"zh", 2},
                                                 {"ita-IT", 4},     {"jpn", 5},        {"de-AT", 6}, {"es-419", 7},
                                                 {"en-GB", 1},      {"fr", 1},         {"pt-BR", 1}, {"", 1}};
    for (const auto& [tag, expected] : cases)
    {
        StateTree s;
        s.set ("tool_tip_lang", 0.0f);
        // The tag is copied into the lambda, so the callback does not depend on the loop variable.
        UIBase ui (s.tree, [t = juce::String (tag)] { return t; });
        EXPECT_EQ (ui.languageIdx, expected) << tag;
        EXPECT_EQ (ui.tooltipLangIdx, 0) << tag;

        // Saving has to write the stored choice 0, not the language found for it. Otherwise one
        // save would tie the user to the current desktop language.
        ui.saveToAPVTS();
        EXPECT_FLOAT_EQ (s.normalised ("tool_tip_lang"), 0.0f) << "saving keeps the System setting";
    }

    StateTree s;
    // With an explicit choice the German answer must never be asked for.
    s.set ("tool_tip_lang", 5.0f);
    int asked = 0;
    UIBase ui (s.tree, [&asked] { return noLanguageExpected (asked); });
    EXPECT_EQ (ui.languageIdx, 5);
    EXPECT_EQ (asked, 0);
    EXPECT_EQ (ui.getToolTipText (multilingual::Labels{64}), "ダブルクリック：UI設定を開きます。");
}

TEST (UIBase, LanguageChosenLaterTakesEffectInTheNextObject)
{
    StateTree s;
    UIBase first (s.tree, [] { return juce::String(); });
    // Changes the choice only. The language in use was fixed at construction, so after the save
    // this object still gives English tips.
    first.tooltipLangIdx = 6;
    first.saveToAPVTS();
    EXPECT_EQ (first.getToolTipText (multilingual::Labels{10}), "Switch bands using the left/right arrows.");

    // The new object reads the saved choice and switches to language 6.
    UIBase second (s.tree, [] { return juce::String(); });
    EXPECT_EQ (second.languageIdx, 6);
    EXPECT_NE (second.getToolTipText (multilingual::Labels{10}), first.getToolTipText (multilingual::Labels{10}));
}

TEST (UIBase, SaveWritesEveryKeyOnceInItsOwnGestureAndLeavesTheWindowAlone)
{
    StateTree s;
    UIBase ui (s.tree, [] { return juce::String(); });
    // Starts counting from zero, so that only the save below is measured.
    s.begins.clear();
    s.ends.clear();
    s.writes.clear();

    ui.saveToAPVTS();

    const auto& params = s.processor.getParameters();
    // 67 parameters less the two for the window size leave the 65 that a save writes.
    ASSERT_EQ (params.size(), 67);
    int written = 0;
    for (int i = 0; i < params.size(); ++i)
    {
        const auto id = s.idOf (i);
        const bool isWindow = id == "window_w" || id == "window_h";
        // Looking up an ID that was never counted creates an entry of 0, which is what the window
        // keys must give.
        EXPECT_EQ (s.begins[id], isWindow ? 0 : 1) << id;
        EXPECT_EQ (s.ends[id], isWindow ? 0 : 1) << id;
        EXPECT_EQ (s.writes[id], isWindow ? 0 : 1) << id;
        written += isWindow ? 0 : 1;
    }
    EXPECT_EQ (written, 65);
    // The last gesture must have been closed as well.
    EXPECT_EQ (s.open, -1);
}

TEST (UIBase, SaveNormalisesIndicesByTheirChoiceCounts)
{
    StateTree s;
    UIBase ui (s.tree, [] { return juce::String(); });
    ui.tooltipLangIdx = 3;
    ui.rotaryStyleIdx = 2;
    ui.refreshRateIdx = 4;
    ui.colourMap1Idx = 3;
    ui.rendererIdx = 2;
    ui.defaultPassFilterSlopeIdx = 6;
    ui.wheelFineSensitivity = 0.5f;
    ui.rotaryDragSensitivity = 17.0f;
    ui.fftExtraTilt = -4.5f;
    ui.saveToAPVTS();

    // An index is divided by the number of choices less one. Eight language entries make index 3
    // equal 3/7, and the fifth of five refresh rates gives 4/4 = 1.
    EXPECT_NEAR (s.normalised ("tool_tip_lang"), 3.0f / 7.0f, 1e-6f);
    EXPECT_NEAR (s.normalised ("rotary_style"), 2.0f / 3.0f, 1e-6f);
    EXPECT_NEAR (s.normalised ("refresh_rate"), 1.0f, 1e-6f);
    EXPECT_NEAR (s.normalised ("colour_map_1_idx"), 3.0f / 5.0f, 1e-6f);
    EXPECT_NEAR (s.normalised ("renderer"), 2.0f / 5.0f, 1e-6f);
    EXPECT_NEAR (s.normalised ("default_pass_filter_slope"), 1.0f, 1e-6f);
    // Continuous settings are scaled by their range instead. For 0.01 to 1 the value 0.5 gives
    // 0.49 / 0.99, about 0.495, and for 2 to 32 the value 17 gives 15 / 30 = 0.5.
    EXPECT_NEAR (s.normalised ("wheel_fine_sensitivity"), (0.5f - 0.01f) / (1.0f - 0.01f), 1e-5f);
    EXPECT_NEAR (s.normalised ("rotary_drag_sensitivity"), (17.0f - 2.0f) / 30.0f, 1e-5f);
    // -4.5 is the lower end of the tilt range and so becomes 0.
    EXPECT_NEAR (s.normalised ("fft_extra_tilt"), 0.0f, 1e-6f);
}

TEST (UIBase, LoadSaveLoadIsTheIdentity)
{
    StateTree s;
    // The values include range ends and fractions that a detour through 8-bit colour would damage.
    // An opacity of 0.07 becomes alpha 18, and saving 18 / 255 = 0.0706 instead of 0.07 would fail
    // the comparison.
    const std::pair<const char*, float> settings[] = {
        {"text_r", 12.0f},
        {"text_g", 200.0f},
        {"text_b", 99.0f},
        {"text_o", 0.5f},
        {"side_o", 0.33f},
        {"glow_g", 1.0f},
        {"side_loudness_o", 0.07f},
        {"wheel_sensitivity", 0.37f},
        {"wheel_fine_sensitivity", 0.01f},
        {"drag_sensitivity", 0.5f},
        {"drag_fine_sensitivity", 0.99f},
        {"wheel_shift_reverse", 1.0f},
        {"rotary_style", 1.0f},
        {"rotary_drag_sensitivity", 31.5f},
        {"slider_double_click_func", 0.0f},
        {"refresh_rate", 4.0f},
        {"fft_extra_tilt", -1.25f},
        {"fft_extra_speed", 1.75f},
        {"single_curve_thickness", 2.5f},
        {"sum_curve_thickness", 0.25f},
        {"default_pass_filter_slope", 5.0f},
        {"colour_map_1_idx", 4.0f},
        {"colour_map_2_idx", 0.0f},
        {"fft_order", 2.0f},
        {"global_dyn_link", 0.0f},
        {"renderer", 2.0f},
        {"tool_tip_on", 0.0f},
        {"tool_tip_lang", 7.0f},
    };
    for (const auto& [key, value] : settings)
        s.set (key, value);

    // Recorded after the settings are written, so the reference is what the tree really holds,
    // including any clamping or snapping it applied. Parameters that were not set are compared
    // too.
    std::vector<float> before;
    for (auto* p : s.processor.getParameters())
        before.push_back (p->getValue());

    UIBase first (s.tree, [] { return juce::String(); });
    first.saveToAPVTS();
    for (int i = 0; i < s.processor.getParameters().size(); ++i)
        EXPECT_FLOAT_EQ (s.processor.getParameters()[i]->getValue(), before[static_cast<size_t> (i)]) << s.idOf (i);

    // Built from the saved tree, this object shows that the values survive a second load and not
    // just the save.
    UIBase second (s.tree, [] { return juce::String(); });
    for (size_t i = 0; i < first.colours.size(); ++i)
        EXPECT_EQ (second.colours[i].getARGB(), first.colours[i].getARGB()) << i;
    EXPECT_EQ (second.colours[0].getARGB(),
               juce::Colour (juce::uint8{12}, juce::uint8{200}, juce::uint8{99}, 0.5f).getARGB());
    EXPECT_FLOAT_EQ (second.wheelSensitivity, 0.37f);
    EXPECT_FLOAT_EQ (second.wheelFineSensitivity, 0.01f);
    EXPECT_FLOAT_EQ (second.dragFineSensitivity, 0.99f);
    EXPECT_TRUE (second.isWheelShiftReverse.load());
    EXPECT_EQ (second.rotaryStyleIdx, 1u);
    EXPECT_FLOAT_EQ (second.rotaryDragSensitivity, 31.5f);
    EXPECT_FALSE (second.isSliderDoubleClickOpenEditor.load());
    EXPECT_EQ (second.refreshRateIdx.load(), 4u);
    EXPECT_FLOAT_EQ (second.fftExtraTilt.load(), -1.25f);
    EXPECT_FLOAT_EQ (second.fftExtraSpeed.load(), 1.75f);
    EXPECT_FLOAT_EQ (second.singleCurveThickness.load(), 2.5f);
    EXPECT_FLOAT_EQ (second.sumCurveThickness.load(), 0.25f);
    EXPECT_EQ (second.defaultPassFilterSlopeIdx.load(), 5);
    EXPECT_EQ (second.colourMap1Idx, 4u);
    EXPECT_EQ (second.colourMap2Idx, 0u);
    EXPECT_EQ (second.fftOrderIdx, 2);
    EXPECT_FALSE (second.isGlobalDynLinkOn.load());
    EXPECT_EQ (second.rendererIdx.load(), 2);
    EXPECT_FALSE (second.isTooltipOn);
    EXPECT_EQ (second.tooltipLangIdx, 7);
    EXPECT_EQ (second.languageIdx, 7);
}

/** A settings tree from a foreign or damaged source: its index keys offer far more entries than the
    tables they select from, and hold values past those tables. */
juce::AudioProcessorValueTreeState::ParameterLayout oversizedIndexLayout()
{
    juce::StringArray many;
    // Forty entries make 39 a legal value for the parameter itself, so the tree does not clamp it
    // and the range check is left to UIBase.
    for (int i = 0; i < 40; ++i)
        many.add (juce::String (i));
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto* key : {"rotary_style", "refresh_rate", "default_pass_filter_slope", "colour_map_1_idx",
                            "colour_map_2_idx", "fft_order", "renderer", "tool_tip_lang"})
        layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID{key, 1}, key, many, 39));
    return layout;
}

TEST (UIBase, StoredIndicesPastTheirTablesFallBackToTheDefaults)
{
    // Only the eight index keys exist in this tree. Everything else has to cope with a missing
    // parameter.
    StateTree s (oversizedIndexLayout());
    // The desktop answers Japanese, which would give language 5. A result of 1 shows that the bad
    // index was replaced by the default choice and not treated as System.
    UIBase ui (s.tree, [] { return juce::String ("ja"); });

    EXPECT_EQ (ui.rotaryStyleIdx, 3u);
    EXPECT_EQ (ui.refreshRateIdx.load(), 2u);
    EXPECT_EQ (ui.defaultPassFilterSlopeIdx.load(), 1);
    EXPECT_EQ (ui.colourMap1Idx, 1u);
    EXPECT_EQ (ui.colourMap2Idx, 5u);
    EXPECT_EQ (ui.fftOrderIdx, 1);
    EXPECT_EQ (ui.rendererIdx.load(), 0);
    EXPECT_EQ (ui.tooltipLangIdx, 1);
    EXPECT_EQ (ui.languageIdx, 1);
    EXPECT_EQ (ui.getToolTipText (multilingual::Labels{0}), "Enable or bypass the selected band.");

    // Keys the tree lacks keep their starting values.
    EXPECT_EQ (ui.colours[0].getARGB(), 0u);
    EXPECT_FLOAT_EQ (ui.rotaryDragSensitivity, 1.0f);
    EXPECT_TRUE (ui.isTooltipOn);

    // A valid index inside the oversized range is taken as it stands.
    s.set ("colour_map_1_idx", 2.0f);
    // Index 0 is System, so now the desktop is asked and its answer, Japanese, gives 5.
    s.set ("tool_tip_lang", 0.0f);
    UIBase again (s.tree, [] { return juce::String ("ja"); });
    EXPECT_EQ (again.colourMap1Idx, 2u);
    EXPECT_EQ (again.languageIdx, 5);
}

TEST (UIBase, ColourMapLookupsWrapEntriesAndSurviveBadMapIndices)
{
    StateTree s;
    UIBase ui (s.tree, [] { return juce::String(); });
    // An entry number wraps at the size of the chosen map: 12 in a map of 10 is entry 2, and 20 in
    // a map of 17 is entry 3.
    ui.colourMap1Idx = 0;
    EXPECT_EQ (ui.getColourMap1Colour (12), kColourMaps[0][2]); // 10 colours
    ui.colourMap1Idx = 1;
    EXPECT_EQ (ui.getColourMap1Colour (20), kColourMaps[1][3]); // 17 colours
    EXPECT_EQ (ui.getColourMap2Colour (0), juce::Colour (0xFFFFC000));

    // 6 is one past the last map and -1 becomes the largest size_t. Each lookup must fall back to
    // its own default, map 1 for the first and map 5 for the second, and still wrap the entry
    // number.
    ui.colourMap1Idx = 6;
    ui.colourMap2Idx = static_cast<size_t> (-1);
    EXPECT_EQ (ui.getColourMap1Colour (3), kColourMaps[1][3]);
    EXPECT_EQ (ui.getColourMap2Colour (7), kColourMaps[5][1]);
}
} // namespace
} // namespace kwgui
