/*
 * Opens the real editor on a real processor, changes something by a click or a parameter write,
 * and checks that buttons, parameters and analyzers agree afterwards. Most changes travel as
 * posted messages and timer polls, so a test lets the message loop run between the change and the
 * check. Checks go both ways: from a control to its parameter and the processor, and from a
 * parameter back to the controls. Fixtures are local to each test, while the application settings
 * are shared within the process, so the tests that touch them set them explicitly.
 */
#include "ThreadedTest.h"
#include "EditorTestSupport.h"

#include "parameters/NAParameters.h"
#include "parameters/StateParameters.h"
#include "state/ScopedConfigHome.h"

#include <cmath>

namespace kwpanel
{
namespace
{
using orvane_test::EditorFixture;
using orvane_test::runMessages;

/** Lets the panel's posted work (clicks, restyles and what they post) and its timers due within `ms` run,
    however late a loaded machine runs them. */
void settle (int ms)
{
    // Posted work runs first, so a timer it starts is already pending when the second wait begins.
    // A failing ASSERT leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE (orvane_test::runMessagesPastPostedWork());
    ASSERT_TRUE (orvane_test::runMessagesPastTimersDueWithin (ms));
}
using orvane_test::setPlain;

// Gives the 0 to 1 value, not the plain one: a choice of three reads 0, 0.5 or 1. The id must
// exist in the given tree, because getParameter returns null for an unknown one.
float normalised (juce::AudioProcessorValueTreeState& tree, const char* id)
{
    return tree.getParameter (id)->getValue();
}

/** Clicks a button the way the mouse does (the framework's click, delivered as a message). */
void click (juce::Button& button)
{
    button.triggerClick();
    // triggerClick returns before the click is handled, so without this wait the caller would read
    // the state from before it.
    settle (40);
}

// One click has to reach the button, two parameter trees and the analyzer's own flag. Each is
// checked separately, in both directions, so a broken link between two of them shows up.
ORVANE_THREADED_TEST (MainPanel, SideChainSwitchBringsTheCollisionDisplayAndTheSideSpectrum)
{
    EditorFixture f;
    auto& panel = f.open().getMainPanel();
    auto& sideChain = panel.getSideChainButton();
    auto& collision = panel.getCollisionButton();
    auto& na = f.processor.parametersNA;
    auto& conflict = f.processor.controller.conflictAnalyzer;
    // Lets work posted while the editor opened finish, so the checks below see the settled
    // starting state.
    settle (20);
    ASSERT_FALSE (sideChain.getToggleState());
    EXPECT_FALSE (collision.isVisible());

    click (sideChain);
    EXPECT_TRUE (f.processor.parameters.getRawParameterValue ("side_chain")->load() > 0.5f);
    // Visibility and toggle state are checked apart, since the button can be visible while
    // switched off.
    EXPECT_TRUE (collision.isVisible());
    EXPECT_TRUE (collision.getToggleState());
    // The second of three choices has index 1, which normalises to 1 / (3 - 1) = 0.5.
    EXPECT_FLOAT_EQ (normalised (na, "fft_side_on"), 0.5f) << "\"ON\" of OFF/ON/FRZ";
    EXPECT_FLOAT_EQ (normalised (na, "conflict_on"), 1.0f);
    EXPECT_TRUE (conflict.isON.load());

    click (sideChain);
    EXPECT_FALSE (collision.isVisible());
    EXPECT_FALSE (collision.getToggleState());
    EXPECT_FLOAT_EQ (normalised (na, "fft_side_on"), 0.0f);
    EXPECT_FLOAT_EQ (normalised (na, "conflict_on"), 0.0f);
    EXPECT_FALSE (conflict.isON.load());
}

ORVANE_THREADED_TEST (MainPanel, UsersCollisionChoiceSurvivesBandSelectionDisplaySettingsAndHover)
{
    EditorFixture f;
    auto& editor = f.open();
    auto& panel = editor.getMainPanel();
    auto& collision = panel.getCollisionButton();
    auto& conflict = f.processor.controller.conflictAnalyzer;
    click (panel.getSideChainButton());
    ASSERT_TRUE (collision.getToggleState());

    // Creates the state that must survive: the side chain stays on while the collision display is
    // off.
    click (collision);
    ASSERT_FALSE (collision.getToggleState());
    EXPECT_FLOAT_EQ (normalised (f.processor.parametersNA, "conflict_on"), 0.0f);
    EXPECT_FALSE (conflict.isON.load());

    // None of these is a side-chain change, so none may switch the collision display back on.
    setPlain (f.processor.parametersNA, "selected_band_idx", 2.0f);
    settle (30);
    editor.getUIBase().refreshRateIdx = 4;
    editor.getUIBase().fftExtraTilt = 1.5f;
    editor.getUIBase().fftExtraSpeed = 0.5f;
    editor.getUIBase().saveToAPVTS();
    // The checks below expect nothing to change, so they would pass without proving anything if
    // made before the messages had run.
    settle (30);
    EXPECT_FALSE (collision.getToggleState());
    EXPECT_FALSE (conflict.isON.load());
    EXPECT_FLOAT_EQ (normalised (f.processor.parametersNA, "conflict_on"), 0.0f);

    // Hovering and pressing states of the button leave the accumulated collisions alone.
    click (collision);
    ASSERT_TRUE (conflict.isON.load());
    // Cleared by hand so that an earlier request from switching on cannot hide the result; a true
    // value later would point to the state changes below.
    conflict.toResetConflicts = false;
    // setState notifies the button at once, through the same callback that a toggle uses, so no
    // wait is needed before the check.
    collision.setState (juce::Button::buttonOver);
    collision.setState (juce::Button::buttonNormal);
    EXPECT_FALSE (conflict.toResetConflicts.load());
    EXPECT_TRUE (collision.getToggleState());
}

// Takes the opposite route to the clicks: the parameter is written, and the button and the
// analyzer have to follow it.
ORVANE_THREADED_TEST (MainPanel, CollisionSwitchFollowsItsParameter)
{
    EditorFixture f;
    auto& panel = f.open().getMainPanel();
    click (panel.getSideChainButton());
    setPlain (f.processor.parametersNA, "conflict_on", 0.0f);
    settle (30);
    EXPECT_FALSE (panel.getCollisionButton().getToggleState());
    EXPECT_FALSE (f.processor.controller.conflictAnalyzer.isON.load());
    EXPECT_TRUE (panel.getCollisionButton().isVisible()) << "the side chain is still on";
}

ORVANE_THREADED_TEST (MainPanel, ReopenedEditorKeepsTheStoredCollisionChoice)
{
    EditorFixture f;
    {
        // The reference is confined to this block, so nothing after close can use the first
        // editor's panel.
        auto& panel = f.open().getMainPanel();
        click (panel.getSideChainButton());
        click (panel.getCollisionButton());
        f.close();
    }
    auto& panel = f.open().getMainPanel();
    settle (30);
    // The side chain is still on in the processor, which outlives the editor, so the button shows.
    // Opening must not repeat what a click on the side chain does, namely switch the collision
    // display on.
    EXPECT_TRUE (panel.getCollisionButton().isVisible());
    EXPECT_FALSE (panel.getCollisionButton().getToggleState());
    EXPECT_FALSE (f.processor.controller.conflictAnalyzer.isON.load());
}

ORVANE_THREADED_TEST (MainPanel, AnalyzerDecayFollowsTheRefreshRate)
{
    EditorFixture f;
    auto& editor = f.open();
    // "fft_speed" "Medium" is a decay of 0.95 per 23.4375 frames per second; at 120 frames per second each
    // frame decays by 0.95 ^ (23.4375 / 120) = 0.9900318.
    setPlain (f.processor.parametersNA, "fft_speed", 2.0f);
    editor.getUIBase().refreshRateIdx = 4;
    editor.getUIBase().fftExtraSpeed = 1.0f;
    editor.getUIBase().saveToAPVTS();
    settle (30);

    const auto expected = std::pow (0.95, 23.4375 / 120.0);
    // Checks the formula against the worked number, so a slip in the expression cannot pass as the
    // expected value.
    EXPECT_NEAR (expected, 0.9900318, 1e-7);
    auto& controller = f.processor.controller;
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR (controller.prePostAnalyzer.fftAnalyzer.getFrameDecayRate (i), expected, 1e-7) << i;

    // Half speed halves the distance to 1 before the conversion: (0.5 * (0.95 - 1) + 1) ^ (23.4375 / 60).
    editor.getUIBase().refreshRateIdx = 2;
    editor.getUIBase().fftExtraSpeed = 0.5f;
    editor.getUIBase().saveToAPVTS();
    settle (30);
    // This comes to about 0.990159, only 0.00013 from the earlier rate, so the tolerance must stay
    // well below that gap for a stale rate to fail.
    EXPECT_NEAR (controller.prePostAnalyzer.fftAnalyzer.getFrameDecayRate (1), std::pow (0.975, 23.4375 / 60.0),
                 1e-6);
}

ORVANE_THREADED_TEST (MainPanel, InfoButtonSwitchesTooltipsAndStoresTheChoice)
{
    EditorFixture f;
    // All holders of a SharedResourcePointer share one object, so the test reads and writes the
    // same settings as the editor.
    juce::SharedResourcePointer<ApplicationSettings> settings;
    // Set before the editor opens, so its starting state does not depend on what an earlier run
    // stored.
    settings->setTipOn (false);
    auto& editor = f.open();
    auto& panel = editor.getMainPanel();
    EXPECT_FALSE (panel.getInfoButton().getToggleState());
    EXPECT_FALSE (panel.getTooltipWindow().isShowingTips);

    click (panel.getInfoButton());
    EXPECT_TRUE (settings->isTipOn());
    EXPECT_TRUE (panel.getTooltipWindow().isShowingTips);

    // A restyle for another setting keeps the button's choice; the settings' own switch takes over.
    setPlain (f.processor.state, "text_r", 100.0f);
    settle (30);
    EXPECT_TRUE (panel.getTooltipWindow().isShowingTips);
    // Takes the opposite of what is showing, so the save is a real change whichever state came
    // before.
    editor.getUIBase().isTooltipOn = !panel.getTooltipWindow().isShowingTips;
    editor.getUIBase().saveToAPVTS();
    settle (30);
    EXPECT_EQ (panel.getTooltipWindow().isShowingTips, editor.getUIBase().isTooltipOn);
    EXPECT_EQ (panel.getInfoButton().getToggleState(), editor.getUIBase().isTooltipOn);
    settings->setTipOn (false);
}

ORVANE_THREADED_TEST (MainPanel, TooltipSwitchShowsOneTruthOnTheInfoButtonAndTheSettingsPage)
{
    // A first run: a configuration folder of its own, without a settings file.
    kwstate::test::ScopedEnvironment environment;
    juce::TemporaryFile configHome;
    // Must precede the settings pointer, because the shared object is built when its first holder
    // appears. The environment guard is declared first and so destroyed last, after the settings
    // and the fixture.
    kwstate::test::ScopedEnvironment::set ("XDG_CONFIG_HOME", configHome.getFile().getFullPathName());
    juce::SharedResourcePointer<ApplicationSettings> settings;
    EditorFixture f;
    ASSERT_NE (settings->userSettings, nullptr);
    // A stored choice would override the default that the first check relies on, so the test stops
    // here if there is one.
    ASSERT_FALSE (settings->hasTipSetting());
    auto& editor = f.open();
    auto& panel = editor.getMainPanel();
    auto& overlay = panel.getSettingsPanel();
    auto& tooltipBox = overlay.getOtherPanel().getTooltipOnBox();
    const auto tooltipSetting = [&] { return f.processor.state.getRawParameterValue ("tool_tip_on")->load(); };

    // What each of the three shows: the info button, the tooltip window and the settings page's box.
    struct Shown
    {
        bool button, window;
        juce::String page;
    };
    const auto shown = [&]
    {
        // The page is shown for the reading and hidden again, so the box is read as it stands when
        // a user opens the overlay.
        overlay.setVisible (true);
        Shown s{panel.getInfoButton().getToggleState(), panel.getTooltipWindow().isShowingTips, tooltipBox.getText()};
        overlay.setVisible (false);
        return s;
    };
    const auto expectAll = [&] (bool on, const char* when)
    {
        const auto s = shown();
        EXPECT_EQ (s.button, on) << when;
        EXPECT_EQ (s.window, on) << when;
        EXPECT_EQ (s.page, on ? "ON" : "OFF") << when;
        EXPECT_EQ (tooltipSetting(), on ? 1.0f : 0.0f) << when;
    };

    expectAll (true, "first run: the setting's default");

    click (panel.getInfoButton());
    expectAll (false, "info button switched off");
    EXPECT_EQ (settings->userSettings->getValue (ApplicationSettings::kTipKey), "0");

    overlay.setVisible (true);
    overlay.showPage (kwpanel::UISettingPanel::otherPage);
    // Chosen after the page is shown, so showing it cannot replace the choice. The synchronous
    // notification lets the box's listeners run before the save is triggered.
    tooltipBox.setSelectedId (2, juce::sendNotificationSync);
    overlay.getSaveButton().getButton().triggerClick();
    // Waits for the result itself, up to ten seconds, because the save click is only posted by the
    // line above.
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return panel.getInfoButton().getToggleState(); }, 10000));
    overlay.setVisible (false);
    expectAll (true, "settings page switched on");
    EXPECT_EQ (settings->userSettings->getValue (ApplicationSettings::kTipKey), "1");

    click (panel.getInfoButton());
    expectAll (false, "info button switched off again");

    // The next session starts from the choice the user made, on a fresh settings tree.
    f.close();
    // A new processor starts with the parameter at its default, which the first check found to be
    // on. The off state expected below therefore has to come from the application settings, which
    // the pointer above keeps alive.
    EditorFixture next;
    auto& nextPanel = next.open().getMainPanel();
    EXPECT_FALSE (nextPanel.getInfoButton().getToggleState());
    EXPECT_FALSE (nextPanel.getTooltipWindow().isShowingTips);
    EXPECT_EQ (next.processor.state.getRawParameterValue ("tool_tip_on")->load(), 0.0f);
    settings->setTipOn (false);
}

ORVANE_THREADED_TEST (MainPanel, FontSizeFollowsTheDesignWidth)
{
    EditorFixture f;
    auto& editor = f.open();
    editor.setBoundsConstrained ({0, 0, 1400, 700});
    // Resizing lays the editor out synchronously, so the font size can be read without running
    // messages.
    EXPECT_FLOAT_EQ (editor.getUIBase().fontSize, 14.287762f) << "the panel stays 1000 wide; the editor scales it";
}
} // namespace
} // namespace kwpanel

namespace kwpanel
{
namespace
{
ORVANE_THREADED_TEST (MainPanel, UnplacedControlsFollowTheirParametersWithoutTakingSpace)
{
    orvane_test::EditorFixture f;
    auto& panel = f.open().getMainPanel();
    auto& p = f.processor.parameters;
    orvane_test::setPlain (p, "dyn_lookahead", 5.0f);
    orvane_test::setPlain (p, "dyn_rms", 30.0f);
    orvane_test::setPlain (p, "scale", -50.0f);
    orvane_test::setPlain (p, "phase_flip", 1.0f);
    orvane_test::setPlain (p, "filter_structure", 1.0f);
    settle (50);

    EXPECT_DOUBLE_EQ (panel.getLookaheadSlider().getSlider().getValue(), 5.0);
    EXPECT_DOUBLE_EQ (panel.getRmsSlider().getSlider().getValue(), 30.0);
    EXPECT_DOUBLE_EQ (panel.getScaleSlider().getSlider().getValue(), -50.0);
    EXPECT_TRUE (panel.getPhaseButton().getToggleState());
    // Item indices count from 0, so plain value 1 is the second item; setSelectedId, used for the
    // tooltip box, takes item ids instead.
    EXPECT_EQ (panel.getStructureBox().getBox().getSelectedItemIndex(), 1) << "\"Parallel\"";
    for (juce::Component* c : {static_cast<juce::Component*> (&panel.getLookaheadSlider()),
                               static_cast<juce::Component*> (&panel.getRmsSlider()),
                               static_cast<juce::Component*> (&panel.getScaleSlider()),
                               static_cast<juce::Component*> (&panel.getPhaseButton()),
                               static_cast<juce::Component*> (&panel.getStructureBox()),
                               static_cast<juce::Component*> (&panel.getOldRightControlPanel())})
    {
        EXPECT_TRUE (c->getBounds().isEmpty());
        // Empty bounds alone would also fit a control that was never added, so the parent is
        // checked too.
        EXPECT_EQ (c->getParentComponent(), &panel);
    }
}

ORVANE_THREADED_TEST (MainPanel, OlderDynamicsPanelFollowsTheSelectedBand)
{
    orvane_test::EditorFixture f;
    auto& panel = f.open().getMainPanel();
    settle (30);
    // Establishes band 0 first, so the later 5 proves that the panel moved with the selection.
    EXPECT_EQ (panel.getOldRightControlPanel().getBand(), 0u);
    orvane_test::setPlain (f.processor.parametersNA, "selected_band_idx", 5.0f);
    settle (50);
    EXPECT_EQ (panel.getOldRightControlPanel().getBand(), 5u);
}
} // namespace
} // namespace kwpanel
