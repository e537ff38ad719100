#include "GuiTestSupport.h"

#include "gui/QueuedWindowEvents.h"

namespace kwgui
{
namespace
{
struct ClickCounter final : public juce::Component
{
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    void mouseUp (const juce::MouseEvent&) override { ++releases; }
    int presses = 0, releases = 0;
};

TEST (QueuedWindowEventsOnScreen, AClickAPointerQueryReadOffTheConnectionIsHandledByTheNextCall)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    if (!juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "needs xdotool";

    orvane_test::OnScreenWindow screen;
    ClickCounter target;
    target.setBounds (100, 100, 200, 200);
    screen.content.addAndMakeVisible (target);
    screen.show();
    ASSERT_TRUE (screen.movePointer (target, target.getLocalBounds().getCentre()));

    // xdotool returns once the server has taken the click, which is then on its way to us. Asking where the
    // pointer is reads everything before the answer into the client's queue, the click too; no loop runs here.
    juce::ChildProcess xdotool;
    ASSERT_TRUE (xdotool.start ("xdotool click 1", 0));
    ASSERT_TRUE (xdotool.waitForProcessToFinish (5000));
    juce::ignoreUnused (juce::Desktop::getMousePosition());
    ASSERT_EQ (target.presses, 0) << "nothing handled the click yet";

    dispatchQueuedWindowEvents();
    EXPECT_EQ (target.presses, 1);
    EXPECT_EQ (target.releases, 1);

    // With nothing queued it does nothing.
    dispatchQueuedWindowEvents();
    EXPECT_EQ (target.presses, 1);
}
} // namespace
} // namespace kwgui
