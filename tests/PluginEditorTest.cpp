#include "ThreadedTest.h"
#include "EditorTestSupport.h"
#include "gui/ContrastTestSupport.h"

#include "parameters/StateParameters.h"

#include <cstdlib>
#include <optional>

namespace
{
using orvane_test::EditorFixture;
using orvane_test::runMessages;

/** Lets the editor's posted work (restyles, clicks, loads and what they post) and its timers due within `ms` run,
    however late a loaded machine runs them. */
void settle (int ms)
{
    ASSERT_TRUE (orvane_test::runMessagesPastPostedWork());
    ASSERT_TRUE (orvane_test::runMessagesPastTimersDueWithin (ms));
}
using orvane_test::setPlain;

float mainPanelScale (PluginEditor& editor)
{
    return editor.getMainPanel().getTransform().mat00;
}

ORVANE_THREADED_TEST (PluginEditor, IsTheProcessorsEditor)
{
    EditorFixture f;
    EXPECT_TRUE (f.processor.hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (f.processor.createEditor());
    EXPECT_NE (dynamic_cast<PluginEditor*> (editor.get()), nullptr);
}

ORVANE_THREADED_TEST (PluginEditor, OpensAtTheStoredSizeAndScalesWithTheWidth)
{
    EditorFixture f;
    auto& editor = f.open();
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    EXPECT_EQ (mainPanelScale (editor), 1.0f);
    EXPECT_EQ (editor.getMainPanel().getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    ASSERT_NE (editor.getConstrainer(), nullptr);
    EXPECT_EQ (editor.getConstrainer()->getFixedAspectRatio(), 1.4285714626312256);

    // Dragging the right edge to 1400 keeps the aspect: 1400 / (1000 / 700) = 980.
    editor.setBoundsConstrained ({0, 0, 1400, 700});
    EXPECT_EQ (editor.getLocalBounds(), juce::Rectangle<int> (0, 0, 1400, 980));
    EXPECT_FLOAT_EQ (mainPanelScale (editor), 1.4f);
    EXPECT_EQ (editor.getMainPanel().getBounds(), juce::Rectangle<int> (0, 0, 1000, 700));
    EXPECT_EQ (f.processor.state.getRawParameterValue ("window_w")->load(), 1400.0f);
    EXPECT_EQ (f.processor.state.getRawParameterValue ("window_h")->load(), 980.0f);

    f.close();
    auto& reopened = f.open();
    EXPECT_EQ (reopened.getLocalBounds(), juce::Rectangle<int> (0, 0, 1400, 980));
    EXPECT_FLOAT_EQ (mainPanelScale (reopened), 1.4f);

    reopened.setBoundsConstrained ({0, 0, 400, 280});
    EXPECT_EQ (reopened.getLocalBounds(), juce::Rectangle<int> (0, 0, 500, 350));
    EXPECT_FLOAT_EQ (mainPanelScale (reopened), 0.5f);
}

ORVANE_THREADED_TEST (PluginEditor, ResolvesTheTooltipLanguageFromItsSource)
{
    struct Case
    {
        const char* tag;
        int setting;
        int expected;
    };
    const Case cases[] = {{"ja-JP", 0, 5},      {"Zh-Hant", 0, 1}, {"zh-Hant", 0, 3},    {"zh-Hans-CN", 0, 2},
                          {"zh", 0, 2},         {"zh-Hant-TW", 0, 3}, {"zh-HK", 0, 2},   {"pt-BR", 0, 1},
                          {"", 0, 1},           {"ja-JP", 4, 4}};
    for (const auto& c : cases)
    {
        EditorFixture f;
        setPlain (f.processor.state, "tool_tip_lang", static_cast<float> (c.setting));
        int asked = 0;
        auto& editor = f.open ([&] { ++asked; return juce::String (c.tag); });
        EXPECT_EQ (editor.getUIBase().languageIdx, c.expected) << c.tag << " with setting " << c.setting;
        EXPECT_EQ (asked, c.setting == 0 ? 1 : 0) << "the system is asked only for \"System\"";
    }
}

/** Sets environment variables for the scope and puts the old values back. */
class ScopedEnvironment
{
public:
    void set (const char* name, const char* value)
    {
        const char* old = std::getenv (name);
        saved.push_back ({name, old != nullptr ? std::optional<std::string> (old) : std::nullopt});
        if (value != nullptr)
            setenv (name, value, 1);
        else
            unsetenv (name);
    }

    ~ScopedEnvironment()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
            if (it->second.has_value())
                setenv (it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv (it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

ORVANE_THREADED_TEST (PluginEditor, SystemLanguageComesFromTheLocaleEnvironment)
{
    ScopedEnvironment env;
    env.set ("LANGUAGE", nullptr);
    env.set ("LC_ALL", nullptr);
    env.set ("LC_MESSAGES", nullptr);
    env.set ("LANG", "ja_JP.UTF-8");

    PluginProcessor processor;
    setPlain (processor.state, "tool_tip_lang", 0.0f);
    PluginEditor editor (processor);
    EXPECT_EQ (editor.getUIBase().languageIdx, 5);
}

ORVANE_THREADED_TEST (PluginEditor, RestylesOnceForEverySavedSettingButNotForTheWindowSize)
{
    EditorFixture f;
    auto& editor = f.open();
    orvane_test::LookAndFeelProbe probe;
    editor.getMainPanel().addChildComponent (probe);
    settle (20);

    struct Case
    {
        const char* id;
        float value;
        int restyles;
    };
    // Keys beyond the colours and display options restyle too: drag sensitivity, tooltips, renderer and the
    // tag colour change what widgets show or how they respond.
    const Case cases[] = {{"text_r", 12.0f, 1},          {"window_w", 1200.0f, 0},      {"window_h", 400.0f, 0},
                          {"drag_sensitivity", 0.5f, 1}, {"tool_tip_on", 1.0f, 1},      {"renderer", 1.0f, 1},
                          {"tag_r", 30.0f, 1},           {"text_o", 0.5f, 1},           {"tool_tip_lang", 3.0f, 1}};
    for (const auto& c : cases)
    {
        probe.changes = 0;
        setPlain (f.processor.state, c.id, c.value);
        settle (30);
        EXPECT_EQ (probe.changes, c.restyles) << c.id;
    }

    // Saving every setting at once (the settings overlay's save) restyles once.
    probe.changes = 0;
    editor.getUIBase().saveToAPVTS();
    settle (30);
    EXPECT_EQ (probe.changes, 1);

    editor.getMainPanel().removeChildComponent (&probe);
}

ORVANE_THREADED_TEST (PluginEditor, ListensToEveryInterfaceSettingButTheWindowSize)
{
    EditorFixture f;
    const auto& ids = f.open().getRestyleIDs();
    EXPECT_FALSE (ids.contains ("window_w"));
    EXPECT_FALSE (ids.contains ("window_h"));
    for (const auto* id : {"text_r", "tag_b", "glow_o", "drag_fine_sensitivity", "wheel_shift_reverse", "fft_order",
                           "renderer", "global_dyn_link", "tool_tip_on", "tool_tip_lang", "refresh_rate"})
        EXPECT_TRUE (ids.contains (id)) << id;
    // 11 colours with four keys each, and every other key of the settings tree but the two sizes.
    EXPECT_EQ (ids.size(), static_cast<int> (f.processor.state.state.getNumChildren()) - 2);
}

ORVANE_THREADED_TEST (PluginEditor, EditorFlagFollowsTheEditorsLife)
{
    EditorFixture f;
    EXPECT_FALSE (f.processor.controller.isEditorOn.load());
    f.open();
    EXPECT_TRUE (f.processor.controller.isEditorOn.load());
    f.close();
    EXPECT_FALSE (f.processor.controller.isEditorOn.load());
}

namespace resync
{
/** Runs one display frame of `editor` as its frame callback would. */
void frame (PluginEditor& editor)
{
    static double t = 0.0;
    t += 1.0 / 60.0;
    editor.onDisplayFrame (t);
}

juce::String bandID (const char* stem, size_t band)
{
    return juce::String (stem) + "0" + juce::String (band);
}

/** A strip knob as it shows while the pointer is over it: its value, not its name. */
void hover (kwgui::TwoValueRotarySlider& knob)
{
    knob.getNameLabel().setVisible (false);
    knob.getValueLabel().setVisible (true);
}

ORVANE_THREADED_TEST (PresetResync, OneFrameAfterALoadBringsTheDisplayBandsHandlesAndKnobsInLine)
{
    EditorFixture f;
    auto& editor = f.open();
    auto& panel = editor.getMainPanel();
    frame (editor);
    ASSERT_EQ (panel.getResyncCount(), 1) << "the processor loads \"Default\" when it is made";

    ASSERT_TRUE (f.processor.presetManager.loadMainPreset ("Vocal Cleaner").wasOk());
    settle (50);

    // Put every display copy off the engine's values, keep the handles' current target bindings, and leave two
    // knobs as the pointer leaves them, so that the frame's work shows.
    auto& shown = panel.getCurvePanel().getMainFilters();
    auto& handles = panel.getCurvePanel().getButtonPanel().filterButtonPanels;
    std::array<const kwgui::DraggerParameterAttach*, 8> bindingsBefore{};
    for (size_t b = 0; b < 8; ++b)
    {
        shown[b].setFreq (11.0);
        shown[b].setGain (-29.0);
        shown[b].setQ (17.0);
        bindingsBefore[b] = handles[b]->targetAttach.get();
    }
    auto& left = panel.getControlPanel().getLeftPanel();
    auto& right = panel.getControlPanel().getRightPanel();
    hover (left.getFreqKnob());
    hover (right.getReleaseKnob());

    frame (editor);
    EXPECT_EQ (panel.getResyncCount(), 2);
    for (size_t b = 0; b < 8; ++b)
    {
        const auto& engine = f.processor.controller.filters[b].getMainFilter();
        EXPECT_DOUBLE_EQ (shown[b].getFreq(), engine.getFreq()) << b;
        EXPECT_DOUBLE_EQ (shown[b].getGain(), engine.getGain()) << b;
        EXPECT_DOUBLE_EQ (shown[b].getQ(), engine.getQ()) << b;
        // The engine runs the preset's frequency.
        EXPECT_NEAR (shown[b].getFreq(), f.processor.parameters.getRawParameterValue (bandID ("freq", b))->load(), 1e-3)
            << b;

        // Bands 2 to 8 of this preset have dynamics: each gets a fresh target binding and a visible handle.
        const bool dynamic = b > 0;
        ASSERT_EQ (handles[b]->isDynamicOn.load(), dynamic) << b;
        if (dynamic)
        {
            EXPECT_NE (handles[b]->targetAttach.get(), nullptr) << b;
            EXPECT_NE (handles[b]->targetAttach.get(), bindingsBefore[b]) << b;
            EXPECT_TRUE (handles[b]->targetDragger.isVisible()) << b;
        }
    }
    for (auto* knob : {&left.getFreqKnob(), &right.getReleaseKnob()})
    {
        EXPECT_TRUE (knob->getNameLabel().isVisible());
        EXPECT_FALSE (knob->getValueLabel().isVisible());
    }

    // The display worker redraws from the copies; they are not touched again until the next load.
    shown[3].setGain (-29.0);
    frame (editor);
    EXPECT_EQ (shown[3].getGain(), -29.0);
    EXPECT_EQ (panel.getResyncCount(), 2);
}

ORVANE_THREADED_TEST (PresetResync, OncePerBatchOfLoadsNeverForAHostRestoreAndOnOpeningAfterALoad)
{
    EditorFixture f;
    auto& editor = f.open();
    auto& panel = editor.getMainPanel();
    frame (editor);
    ASSERT_EQ (panel.getResyncCount(), 1);

    ASSERT_TRUE (f.processor.presetManager.loadMainPreset ("Vocal Cleaner").wasOk());
    ASSERT_TRUE (f.processor.presetManager.loadMainPreset ("De-ess").wasOk());
    frame (editor);
    frame (editor);
    EXPECT_EQ (panel.getResyncCount(), 2) << "two loads between frames: one resync";

    // The host's saved state changes the parameters but is not a preset load.
    juce::MemoryBlock saved;
    f.processor.getStateInformation (saved);
    setPlain (f.processor.parameters, "freq00", 5000.0f);
    f.processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    settle (50);
    frame (editor);
    EXPECT_EQ (panel.getResyncCount(), 2) << "no resync after a host restore";

    // A load while no editor exists is taken by the first frame of the next editor.
    f.close();
    ASSERT_TRUE (f.processor.presetManager.loadMainPreset ("Vocal Cleaner").wasOk());
    auto& reopened = f.open();
    frame (reopened);
    EXPECT_EQ (reopened.getMainPanel().getResyncCount(), 1);
}

ORVANE_THREADED_TEST (PresetResync, TargetHandleSpansTheLoadedDisplayMaximum)
{
    struct Case
    {
        float maximumChoice;
        double maximumDB;
    };
    // A drag over a tenth of the handle's height moves the target gain by a tenth of the range -M..+M.
    for (const auto& c : {Case{2.0f, 30.0}, Case{1.0f, 12.0}, Case{0.0f, 6.0}})
    {
        EditorFixture f;
        auto& editor = f.open();
        ASSERT_TRUE (f.processor.presetManager.loadMainPreset ("Vocal Cleaner").wasOk());
        setPlain (f.processor.parametersNA, "maximum_db", c.maximumChoice);
        setPlain (f.processor.parameters, "target_gain02", 0.0f);
        settle (50);
        frame (editor);

        auto& band = *editor.getMainPanel().getCurvePanel().getButtonPanel().filterButtonPanels[2];
        auto& dragger = band.targetDragger;
        const auto area = dragger.getButtonArea();
        ASSERT_GT (area.getHeight(), 0.0f);
        // The handle where the display shows a target gain of 0 dB: the middle of its area.
        dragger.updateButton (area.getCentre());
        auto& button = dragger.getButton();
        const float dy = -0.1f * area.getHeight();
        dragger.mouseDown (orvane_test::mouseEventAt (button, {0.0f, 0.0f}));
        dragger.mouseDrag (orvane_test::mouseEventAt (button, {0.0f, dy}));
        dragger.mouseUp (orvane_test::mouseEventAt (button, {0.0f, dy}));

        const auto expected = 0.1 * 2.0 * c.maximumDB;
        EXPECT_NEAR (f.processor.parameters.getRawParameterValue ("target_gain02")->load(), expected, 0.02)
            << c.maximumDB << " dB";
    }
}
} // namespace resync

namespace picture
{
using orvane_test::backgroundPicture;
using orvane_test::meanDifference;
using orvane_test::paintComponent;
using orvane_test::savePng;

/** An area of the design, in the pixels of an editor `scale` times the design size. */
juce::Rectangle<int> scaled (juce::Rectangle<int> design, float scale)
{
    return design.toFloat().transformedBy (juce::AffineTransform::scale (scale)).getSmallestIntegerContainer();
}

ORVANE_THREADED_TEST (PluginEditorPicture, BackgroundLogosAndGlobalControlsAtDesignSizeAndLarger)
{
    for (const float scale : {1.0f, 1.4f})
    {
        EditorFixture f;
        auto& editor = f.open();
        editor.setBoundsConstrained ({0, 0, juce::roundToInt (1000 * scale), 700});
        settle (200);
        const auto suffix = scale == 1.0f ? juce::String ("1000") : juce::String ("1400");
        const int w = editor.getWidth(), h = editor.getHeight();
        const auto plain = backgroundPicture ("background_png", w, h);
        const auto noDynamic = backgroundPicture ("no_dynamic_background_png", w, h);

        const auto firstBand = paintComponent (editor);
        savePng (firstBand, "editor_" + suffix);
        // The first band has no dynamics section behind the control strip: no frame and no "DYNAMICS" title.
        const auto dynamicsFrame = scaled ({404, 542, 48, 20}, scale);
        EXPECT_LT (meanDifference (firstBand, noDynamic, dynamicsFrame), 4.0) << scale;
        EXPECT_GT (meanDifference (firstBand, plain, dynamicsFrame), meanDifference (firstBand, noDynamic, dynamicsFrame));

        // The selected first band's button is framed in wheat.
        const auto wheatIn = [scale] (const juce::Image& image, juce::Rectangle<int> design)
        { return orvane_test::countPixelsNear (image.getClippedImage (scaled (design, scale)), juce::Colours::wheat, 30); };
        const juce::Rectangle<int> firstButton (37, 515, 38, 23), secondButton (84, 515, 38, 23);
        EXPECT_GT (wheatIn (firstBand, firstButton), (38 + 23) * scale) << "at least half the outline";
        EXPECT_EQ (wheatIn (firstBand, secondButton), 0) << scale;

        // The preset bar shows the current preset's name in white, and the settings overlay is closed.
        EXPECT_GT (orvane_test::countPixelsNear (firstBand.getClippedImage (scaled ({305, 18, 390, 25}, scale)),
                                                 juce::Colours::white, 40),
                   30 * scale * scale)
            << "\"Default\"";
        EXPECT_FALSE (editor.getMainPanel().getSettingsPanel().isVisible());
        const auto tabRow = scaled ({130, 2, 110, 14}, scale);
        EXPECT_LT (meanDifference (firstBand, noDynamic, tabRow), 2.0) << "no overlay over the top bar";

        // The product logo is drawn over the background.
        EXPECT_GT (meanDifference (firstBand, noDynamic, scaled ({885, 33, 105, 21}, scale)), 10.0) << scale;
        // Without a side chain the collision switch is hidden.
        const auto collisionArea = scaled ({820, 515, 59, 23}, scale);
        EXPECT_LT (meanDifference (firstBand, noDynamic, collisionArea), 2.0) << scale;

        setPlain (f.processor.parametersNA, "selected_band_idx", 1.0f);
        editor.getMainPanel().getSideChainButton().triggerClick();
        settle (200);
        const auto secondBand = paintComponent (editor);
        EXPECT_EQ (wheatIn (secondBand, firstButton), 0) << scale;
        EXPECT_GT (wheatIn (secondBand, secondButton), (38 + 23) * scale) << scale;
        savePng (secondBand, "editor_" + suffix + "_band2_side_chain");
        EXPECT_LT (meanDifference (secondBand, plain, dynamicsFrame), 4.0) << scale;
        EXPECT_GT (meanDifference (secondBand, plain, collisionArea), 10.0) << "the collision switch shows";

        editor.getMainPanel().getSettingsButton().triggerClick();
        settle (200);
        const auto settings = paintComponent (editor);
        savePng (settings, "editor_" + suffix + "_settings");
        EXPECT_GT (meanDifference (settings, noDynamic, tabRow), 4.0) << "the overlay covers the panel";
    }
}

ORVANE_THREADED_TEST (PluginEditorPicture, DynamicsFrameHoldsItsButtonsAndDuckReads)
{
    EditorFixture f;
    auto& editor = f.open();
    editor.setBoundsConstrained ({0, 0, 1000, 700});
    setPlain (f.processor.parameters, "dynamic_on01", 1.0f);
    setPlain (f.processor.parameters, "dr_type01", 0.0f);
    setPlain (f.processor.parametersNA, "selected_band_idx", 1.0f);
    auto& panel = editor.getMainPanel();
    auto& dynamics = panel.getControlPanel().getRightPanel();
    ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return dynamics.isVisible() && dynamics.getAlpha() == 1.0f; }));
    const auto picture = paintComponent (editor);
    savePng (picture, "editor_1000_dynamics_row");

    // At 1000 wide a design unit is a pixel. In the background the frame's fill lies behind every button with
    // a margin, and no border line runs under one.
    const auto background = backgroundPicture ("background_png", 1000, 700);
    const auto frameFill = background.getPixelAt (420, 640); // inside the frame, left of the threshold knob
    for (auto* button : {&dynamics.getDirectionButton(), &dynamics.getAutoAttackButton(), &dynamics.getAutoReleaseButton()})
    {
        const auto bounds = panel.getLocalArea (button, button->getLocalBounds());
        const auto behind = background.getClippedImage (bounds.expanded (2));
        EXPECT_EQ (orvane_test::countPixels (behind,
                                             [frameFill] (juce::Colour c)
                                             {
                                                 return std::abs (c.getRed() - frameFill.getRed()) > 2 ||
                                                        std::abs (c.getGreen() - frameFill.getGreen()) > 2 ||
                                                        std::abs (c.getBlue() - frameFill.getBlue()) > 2;
                                             }),
                   0)
            << "frame line or strip behind the button at " << bounds.toString();
    }

    // "DUCK": letters of a readable height, contrasting clearly with their plate.
    const auto duck = panel.getLocalArea (&dynamics.getDirectionButton(),
                                          dynamics.getDirectionButton().getLocalBounds());
    const auto plate = orvane_test::groundColour (picture, duck.reduced (4));
    const auto letters = orvane_test::inkIn (picture, duck.reduced (6, 3), plate);
    EXPECT_GE (letters.height(), 7) << "pixels at 1000 wide";
    EXPECT_GE (letters.strongestContrast, 4.5);
}
} // namespace picture
} // namespace
