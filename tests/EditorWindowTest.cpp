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

TEST (EditorOnScreen, FrameCallbackRunsOnlyWhileShowing)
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

    ASSERT_TRUE (waitFor ([&] { return editor.isFrameCallbackAttached(); }, 1000));
    EXPECT_TRUE (editor.getUIBase().isEditorShowing);
    const auto start = editor.getMainPanel().getDisplayFrameCount();
    runMessages (300);
    EXPECT_GT (editor.getMainPanel().getDisplayFrameCount(), start + 5) << "frames arrive while showing";

    hostWindow.setVisible (false);
    const auto hiddenAt = juce::Time::getMillisecondCounterHiRes();
    ASSERT_TRUE (waitFor ([&] { return !editor.isFrameCallbackAttached(); }, 1000));
    EXPECT_LE (juce::Time::getMillisecondCounterHiRes() - hiddenAt, 500.0 + 100.0) << "the 500 ms check";
    EXPECT_FALSE (editor.getUIBase().isEditorShowing);
    const auto stopped = editor.getMainPanel().getDisplayFrameCount();
    runMessages (200);
    EXPECT_EQ (editor.getMainPanel().getDisplayFrameCount(), stopped) << "no frame while hidden";

    hostWindow.setVisible (true);
    EXPECT_TRUE (waitFor ([&] { return editor.isFrameCallbackAttached(); }, 1000)) << "a new callback when shown";

    hostWindow.removeChildComponent (&editor);
    hostWindow.removeFromDesktop();
}

TEST (EditorOnScreen, OpenAndCloseRepeatedly)
{
    ORVANE_NEEDS_DISPLAY();

    EditorFixture f;
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        auto& editor = f.open();
        editor.setTopLeftPosition (50 + cycle, 50);
        editor.addToDesktop (0);
        editor.setVisible (true);
        ASSERT_TRUE (waitFor ([&] { return editor.getMainPanel().getDisplayFrameCount() > 2; }, 2000)) << cycle;
        EXPECT_TRUE (f.processor.controller.isEditorOn.load());
        editor.removeFromDesktop();
        f.close();
        EXPECT_FALSE (f.processor.controller.isEditorOn.load());
    }
}

TEST (EditorOnScreen, AutoRendererFollowsTheWindowsSoftwareEngine)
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

TEST (EditorOnScreen, TopRightCornerTogglesTheCreditsWindow)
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
TEST (EditorOnScreen, WindowShowsWhatTheEditorPaints)
{
    ORVANE_NEEDS_DISPLAY();

    OnScreenEditor screen;
    runMessages (300);
    const auto shot = screen.grabWindow();
    if (!shot.isValid())
        GTEST_SKIP() << "needs xwd and netpbm";
    orvane_test::savePng (shot, "editor_window_1000");
    ASSERT_EQ (shot.getBounds(), screen.editor.getLocalBounds());
    const auto painted = orvane_test::paintComponent (screen.editor);
    EXPECT_LT (orvane_test::meanDifference (shot, painted, shot.getBounds()), 3.0);
}
} // namespace
