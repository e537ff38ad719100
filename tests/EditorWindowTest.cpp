#include "ThreadedTest.h"
#include "EditorTestSupport.h"

namespace
{
using orvane_test::EditorFixture;
using orvane_test::OnScreenEditor;
using orvane_test::runMessages;
using orvane_test::ScreenPointer;

#define ORVANE_NEEDS_DISPLAY()                                                                                         \
    if (!orvane_test::hasDisplay())                                                                                    \
    GTEST_SKIP() << "needs a display (run under xvfb-run -a)"

/** Waits up to `timeoutMs` for `condition`, running the message loop. */
bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        if (condition())
            return true;
        runMessages (10);
    }
    return condition();
}

ORVANE_THREADED_TEST (EditorOnScreen, FrameCallbackRunsOnlyWhileShowing)
{
    ORVANE_NEEDS_DISPLAY();

    // A host window that holds the editor: hiding it is a change no callback of the editor reports.
    juce::Component hostWindow;
    EditorFixture f;
    auto& editor = f.open();
    EXPECT_FALSE (editor.isFrameCallbackAttached()) << "not on screen yet";
    hostWindow.setBounds (60, 60, editor.getWidth(), editor.getHeight());
    hostWindow.addAndMakeVisible (editor);
    hostWindow.addToDesktop (0);
    hostWindow.setVisible (true);

    const auto frames = [&] { return editor.getMainPanel().getDisplayFrameCount(); };
    ASSERT_TRUE (waitFor ([&] { return editor.isFrameCallbackAttached(); }, 10000));
    EXPECT_TRUE (editor.getUIBase().isEditorShowing);
    // How long six frames take here sets how long "no frame" must hold below: a loaded machine is slow in both.
    const auto start = frames();
    const auto startedAt = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (waitFor ([&] { return frames() > start + 5; }, 20000)) << "frames arrive while showing";
    const auto sixFramesMs = juce::Time::getMillisecondCounterHiRes() - startedAt;

    hostWindow.setVisible (false);
    const auto hiddenAt = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (waitFor ([&] { return !editor.isFrameCallbackAttached(); }, 10000));
    // The check runs every 500 ms; a busy message thread may be late, but not by a whole further period.
    EXPECT_LE (juce::Time::getMillisecondCounterHiRes() - hiddenAt, 2.0 * PluginEditor::kVisibilityCheckMs + 500.0)
        << "the 500 ms check";
    EXPECT_FALSE (editor.getUIBase().isEditorShowing);
    const auto stopped = frames();
    runMessages (juce::jmax (200, 2 * juce::roundToInt (sixFramesMs)));
    EXPECT_EQ (frames(), stopped) << "no frame while hidden, over twice the time six frames took while showing";

    hostWindow.setVisible (true);
    EXPECT_TRUE (waitFor ([&] { return editor.isFrameCallbackAttached(); }, 10000)) << "a new callback when shown";
    EXPECT_TRUE (waitFor ([&] { return frames() > stopped; }, 20000)) << "and frames again";

    hostWindow.removeChildComponent (&editor);
    hostWindow.removeFromDesktop();
}

ORVANE_THREADED_TEST (EditorOnScreen, OpenAndCloseRepeatedly)
{
    ORVANE_NEEDS_DISPLAY();

    EditorFixture f;
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        auto& editor = f.open();
        editor.setTopLeftPosition (50 + cycle, 50);
        editor.addToDesktop (0);
        editor.setVisible (true);
        ASSERT_TRUE (waitFor ([&] { return editor.getMainPanel().getDisplayFrameCount() > 2; }, 10000)) << cycle;
        EXPECT_TRUE (f.processor.controller.isEditorOn.load());
        editor.removeFromDesktop();
        f.close();
        EXPECT_FALSE (f.processor.controller.isEditorOn.load());
    }
}

ORVANE_THREADED_TEST (EditorOnScreen, AutoRendererFollowsTheWindowsSoftwareEngine)
{
    ORVANE_NEEDS_DISPLAY();

    EditorFixture f;
    orvane_test::setPlain (f.processor.state, "renderer", 0.0f);
    auto& editor = f.open();
    ASSERT_EQ (editor.getUIBase().rendererIdx.load(), 0) << "\"Auto\"";
    EXPECT_TRUE (editor.getUIBase().isHardwareRenderer.load()) << "nothing is known before the window exists";

    editor.addToDesktop (0);
    editor.setVisible (true);
    runMessages (100);
    ASSERT_NE (editor.getPeer(), nullptr);
    EXPECT_EQ (editor.getPeer()->getAvailableRenderingEngines(), juce::StringArray ("Software Renderer"));
    EXPECT_FALSE (editor.getUIBase().isHardwareRenderer.load()) << "the window draws in software";
    editor.removeFromDesktop();
}

ORVANE_THREADED_TEST (EditorOnScreen, TopRightCornerTogglesTheCreditsWindow)
{
    ORVANE_NEEDS_DISPLAY();
    if (!ScreenPointer::isAvailable())
        GTEST_SKIP() << "needs xdotool";

    for (const float scale : {1.0f, 1.4f})
    {
        // The larger window reaches past a 1280 pixel wide screen; its left edge may hang off instead.
        OnScreenEditor screen (scale, {scale == 1.0f ? 40 : -150, 20});
        auto& panel = screen.editor.getMainPanel();

        for (const auto miss : {juce::Point<float> (899.0f, 50.0f), juce::Point<float> (950.0f, 100.0f)})
        {
            ScreenPointer::click (screen.onScreen (miss));
            EXPECT_EQ (panel.getCreditsWindow(), nullptr) << miss.toString() << " at " << scale;
        }

        ScreenPointer::click (screen.onScreen ({950.0f, 50.0f}));
        auto* credits = panel.getCreditsWindow();
        ASSERT_NE (credits, nullptr) << scale;
        EXPECT_TRUE (credits->isOnDesktop());
        EXPECT_EQ (credits->getName(), "VANTREL");
        // Half of the 787 x 332 picture, centred on the panel as it shows on screen.
        EXPECT_EQ (credits->getWidth(), 393);
        EXPECT_EQ (credits->getHeight(), 166);
        const auto panelCentre = panel.getScreenBounds().getCentre();
        EXPECT_LE (credits->getScreenBounds().getCentre().getDistanceFrom (panelCentre), 1) << scale;

        ScreenPointer::click (screen.onScreen ({950.0f, 50.0f}));
        EXPECT_EQ (panel.getCreditsWindow(), nullptr) << "a second press closes it";

        // Closing the editor with the window open closes the window with it.
        ScreenPointer::click (screen.onScreen ({990.0f, 5.0f}));
        ASSERT_NE (panel.getCreditsWindow(), nullptr);
        screen.editor.removeFromDesktop();
        const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
        screen.fixture.close();
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore - 1) << "the credits window is gone";
    }
}
ORVANE_THREADED_TEST (EditorOnScreen, WindowShowsWhatTheEditorPaints)
{
    ORVANE_NEEDS_DISPLAY();

    OnScreenEditor screen;
    if (!screen.grabWindow().isValid())
        GTEST_SKIP() << "needs xwd and netpbm";
    // The window system shows the editor's paint once the message thread has drawn it: wait for that.
    const auto painted = orvane_test::paintComponent (screen.editor);
    juce::Image shot;
    const auto matches = [&]
    {
        shot = screen.grabWindow();
        return shot.getBounds() == screen.editor.getLocalBounds() &&
               orvane_test::meanDifference (shot, painted, shot.getBounds()) < 3.0;
    };
    EXPECT_TRUE (waitFor (matches, 20000));
    orvane_test::savePng (shot, "editor_window_1000");
    ASSERT_EQ (shot.getBounds(), screen.editor.getLocalBounds());
    EXPECT_LT (orvane_test::meanDifference (shot, painted, shot.getBounds()), 3.0);

    // Nothing has played yet: the display shows its dark background between the grid lines, no spectrum.
    float brightness = 0.0f;
    const juce::Rectangle<int> betweenGridLines (130, 150, 60, 150);
    for (int y = betweenGridLines.getY(); y < betweenGridLines.getBottom(); ++y)
        for (int x = betweenGridLines.getX(); x < betweenGridLines.getRight(); ++x)
            brightness += shot.getPixelAt (x, y).getBrightness();
    EXPECT_LT (brightness / static_cast<float> (betweenGridLines.getWidth() * betweenGridLines.getHeight()), 0.1f);
}
/** Screen position of the centre of a component that is on screen. */
juce::Point<int> centreOnScreen (juce::Component& c)
{
    return c.localPointToGlobal (c.getLocalBounds().getCentre());
}

ORVANE_THREADED_TEST (EditorOnScreen, PresetBarAndSettingsOverlayWithTheRealPointer)
{
    ORVANE_NEEDS_DISPLAY();
    if (!ScreenPointer::isAvailable())
        GTEST_SKIP() << "needs xdotool";

    OnScreenEditor screen;
    orvane_test::AudioFeeder feeder (screen.fixture.processor);
    auto& panel = screen.editor.getMainPanel();
    auto& presets = screen.fixture.processor.presetManager;
    const auto currentPreset = [&]
    { return juce::File (presets.getCurrentPreset().path).getFileNameWithoutExtension(); };
    ASSERT_EQ (currentPreset(), "Default");

    // The next factory preset after "Default" is the first of the drum group.
    ScreenPointer::click (centreOnScreen (panel.getPresetBox().getNextButton()));
    ASSERT_TRUE (waitFor ([&] { return currentPreset() == "2 band soft transient shaper"; }, 10000)) << currentPreset();
    EXPECT_EQ (panel.getPresetBox().getComboBox().getText(), "2 band soft transient shaper");
    EXPECT_GT (feeder.getBlocks(), 0);

    auto& overlay = panel.getSettingsPanel();
    ASSERT_FALSE (overlay.isVisible());
    ScreenPointer::click (centreOnScreen (panel.getSettingsButton()));
    ASSERT_TRUE (waitFor ([&] { return overlay.isShowing(); }, 10000));
    EXPECT_EQ (overlay.getBounds(), panel.getLocalBounds());
    runMessages (200);
    if (const auto shot = screen.grabWindow(); shot.isValid())
        orvane_test::savePng (shot, "editor_window_settings");

    ScreenPointer::click (centreOnScreen (overlay.getCloseButton()));
    EXPECT_TRUE (waitFor ([&] { return !overlay.isVisible(); }, 10000)) << "its close button hides it";
    ScreenPointer::click (centreOnScreen (panel.getSettingsButton()));
    EXPECT_TRUE (waitFor ([&] { return overlay.isShowing(); }, 10000)) << "and it opens again";
}
ORVANE_THREADED_TEST (EditorOnScreen, DraggingAndDoubleClickingBandOnesHandleWithTheRealPointer)
{
    ORVANE_NEEDS_DISPLAY();
    if (!ScreenPointer::isAvailable())
        GTEST_SKIP() << "needs xdotool";

    OnScreenEditor screen;
    auto& processor = screen.fixture.processor;
    orvane_test::AudioFeeder feeder (processor);
    // Band 1 switched on as a host would: a 1 kHz peak at 0 dB, in the middle of the display.
    orvane_test::setPlain (processor.parameters, "bypass00", 0.0f);
    orvane_test::setPlain (processor.parametersNA, "active00", 1.0f);
    const auto value = [&] (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); };
    ASSERT_EQ (value ("freq00"), 1000.0f);
    ASSERT_EQ (value ("gain00"), 0.0f);

    auto& curves = screen.editor.getMainPanel().getCurvePanel();
    auto& band = *curves.getButtonPanel().filterButtonPanels[0];
    auto& handle = band.mainDragger.getButton();
    ASSERT_TRUE (waitFor ([&] { return band.isShowing() && handle.isShowing(); }, 10000)) << "the display shows it";

    // Where the display's axes put 1 kHz and 0 dB: x = 860 ln(1000 / 10) / ln 2200, the middle of the height.
    const auto expectedCentre = curves.localPointToGlobal (
        juce::Point<float> (860.0f * std::log (100.0f) / std::log (2200.0f), 220.0f));
    // The display's frames place the handle.
    waitFor ([&] { return centreOnScreen (handle).getDistanceFrom (expectedCentre.roundToInt()) <= 2; }, 10000);
    const auto start = centreOnScreen (handle);
    EXPECT_LE (start.getDistanceFrom (expectedCentre.roundToInt()), 2) << start.toString();

    // 100 units right and 60 up: ln(f / 1000) = 100 ln 2200 / 860, and 60 of the 411.4 units that span
    // -12..+12 dB.
    ScreenPointer::drag (start, start + juce::Point<int> (100, -60));
    ASSERT_TRUE (waitFor ([&] { return value ("freq00") > 1000.0f; }, 10000));
    // The frames move the handle after the values.
    waitFor ([&] { return centreOnScreen (handle).getDistanceFrom (start + juce::Point<int> (100, -60)) <= 2; }, 10000);
    EXPECT_NEAR (value ("freq00"), 1000.0 * std::exp (100.0 * std::log (2200.0) / 860.0), 30.0);
    EXPECT_NEAR (value ("gain00"), 60.0 / (440.0 - 2.0 * 14.287762) * 24.0, 0.15);
    EXPECT_EQ (processor.parametersNA.getRawParameterValue ("selected_band_idx")->load(), 0.0f);
    runMessages (200);
    if (const auto shot = screen.grabWindow(); shot.isValid())
        orvane_test::savePng (shot, "editor_window_band1_dragged");

    // A double-click on the handle, where it now is, bypasses the band; another brings it back.
    const auto moved = centreOnScreen (handle);
    EXPECT_LE (moved.getDistanceFrom (start + juce::Point<int> (100, -60)), 2) << "the handle followed the pointer";
    ScreenPointer::doubleClick (moved);
    EXPECT_TRUE (waitFor ([&] { return value ("bypass00") == 1.0f; }, 10000));
    // Past the double-click interval, so the next two clicks are a new double-click, not a third and fourth.
    runMessages (juce::MouseEvent::getDoubleClickTimeout() + 200);
    ScreenPointer::doubleClick (moved);
    EXPECT_TRUE (waitFor ([&] { return value ("bypass00") == 0.0f; }, 10000));
    EXPECT_GT (feeder.getBlocks(), 0);
}

ORVANE_THREADED_TEST (EditorOnScreen, ClosingWhileABandPopUpFadesOutIsSafe)
{
    ORVANE_NEEDS_DISPLAY();
    if (!ScreenPointer::isAvailable())
        GTEST_SKIP() << "needs xdotool";

    const auto windowsBefore = juce::Desktop::getInstance().getNumComponents();
    OnScreenEditor screen;
    orvane_test::setPlain (screen.fixture.processor.parameters, "bypass00", 0.0f);
    orvane_test::setPlain (screen.fixture.processor.parametersNA, "active00", 1.0f);
    auto& curves = screen.editor.getMainPanel().getCurvePanel();
    auto& band = *curves.getButtonPanel().filterButtonPanels[0];
    auto& handle = band.mainDragger.getButton();
    ASSERT_TRUE (waitFor ([&] { return handle.isShowing(); }, 10000));
    runMessages (200);

    ScreenPointer::moveTo (centreOnScreen (handle));
    ASSERT_TRUE (waitFor ([&] { return band.buttonPopUp.isVisible(); }, 10000)) << "hovering shows the pop-up";

    // Away from handle and pop-up, the check hides the pop-up and fades a picture of it out beside it. The host
    // closes the editor at the next message after that picture appears, so well inside the 150 ms fade.
    struct CloseWhenTheFadeStarts final : juce::ComponentListener
    {
        CloseWhenTheFadeStarts (juce::Component& b, OnScreenEditor& s)
            : band (b), screen (s), children (b.getNumChildComponents())
        {
            band.addComponentListener (this);
        }
        ~CloseWhenTheFadeStarts() override
        {
            if (!closing)
                band.removeComponentListener (this);
        }
        void componentChildrenChanged (juce::Component&) override
        {
            if (closing || band.getNumChildComponents() <= children)
                return;
            closing = true;
            band.removeComponentListener (this);
            juce::MessageManager::callAsync (
                [this]
                {
                    // The fading picture leaves the band when its fade ends.
                    fadingAtClose = band.getNumChildComponents() > children;
                    screen.editor.removeFromDesktop();
                    screen.fixture.close();
                });
        }
        juce::Component& band;
        OnScreenEditor& screen;
        const int children;
        bool closing = false, fadingAtClose = false;
    } closer (band, screen);
    ScreenPointer::moveTo (curves.localPointToGlobal (juce::Point<int> (20, 420)));
    ASSERT_TRUE (waitFor ([&] { return screen.fixture.editor == nullptr; }, 10000)) << "the fade started and the editor closed";
    EXPECT_TRUE (closer.fadingAtClose) << "the pop-up's picture was still fading when the editor closed";

    // Whatever the fade still had to do has had its turn; nothing of the editor stays on the desktop.
    ASSERT_TRUE (orvane_test::runMessagesPastTimersDueWithin (kwpanel::ButtonPanel::kPopUpFadeOutMs + 100));
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windowsBefore);
    EXPECT_FALSE (screen.fixture.processor.controller.isEditorOn.load());
}

/** The first call-out box among the descendants of `parent`. */
juce::CallOutBox* findCallOut (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* box = dynamic_cast<juce::CallOutBox*> (child))
            return box;
        if (auto* found = findCallOut (*child))
            return found;
    }
    return nullptr;
}

ORVANE_THREADED_TEST (EditorOnScreen, ClosingWithAColourPickerOpenIsSafe)
{
    ORVANE_NEEDS_DISPLAY();
    if (!ScreenPointer::isAvailable())
        GTEST_SKIP() << "needs xdotool";

    OnScreenEditor screen;
    auto& panel = screen.editor.getMainPanel();
    ScreenPointer::click (centreOnScreen (panel.getSettingsButton()));
    ASSERT_TRUE (waitFor ([&] { return panel.getSettingsPanel().isShowing(); }, 10000));

    auto& swatch = panel.getSettingsPanel().getColourPanel().getRow (0).getSelector();
    ScreenPointer::click (centreOnScreen (swatch));
    juce::Component::SafePointer<juce::CallOutBox> picker;
    ASSERT_TRUE (waitFor ([&] { return (picker = findCallOut (panel)) != nullptr; }, 10000))
        << "the picker opens";

    screen.editor.removeFromDesktop();
    screen.fixture.close();
    EXPECT_TRUE (waitFor ([&] { return picker.getComponent() == nullptr; }, 10000)) << "the picker went with the editor";
    EXPECT_FALSE (screen.fixture.processor.controller.isEditorOn.load());
}

ORVANE_THREADED_TEST (EditorOnScreen, ClosingDuringThePresetSaveDialogIsSafe)
{
    ORVANE_NEEDS_DISPLAY();

    OnScreenEditor screen;
    auto& presets = screen.fixture.processor.presetManager;
    const auto presetBefore = presets.getCurrentPreset().path;

    // The dialog runs its own message loop inside the save button's click; the host closes the editor from
    // within that loop once the dialog is up, and the user then cancels the dialog.
    struct Host final : juce::Timer
    {
        explicit Host (OnScreenEditor& s) : screen (s) { startTimer (20); }
        void timerCallback() override
        {
            if (screen.fixture.editor != nullptr)
            {
                if (juce::Component::getNumCurrentlyModalComponents() == 0)
                    return;
                closedInsideDialog = true;
                screen.editor.removeFromDesktop();
                screen.fixture.close();
                return;
            }
            stopTimer();
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        }
        OnScreenEditor& screen;
        bool closedInsideDialog = false;
    } host (screen);
    screen.editor.getMainPanel().getPresetBox().getSaveButton().triggerClick();
    waitFor ([&] { return !host.isTimerRunning() && juce::Component::getNumCurrentlyModalComponents() == 0; }, 20000);
    const bool closedInsideDialog = host.closedInsideDialog;

    EXPECT_TRUE (closedInsideDialog) << "the editor was closed while the dialog was open";
    EXPECT_EQ (screen.fixture.editor, nullptr);
    EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0);
    EXPECT_EQ (presets.getCurrentPreset().path, presetBefore) << "nothing was saved";
    EXPECT_FALSE (screen.fixture.processor.controller.isEditorOn.load());
}
} // namespace
