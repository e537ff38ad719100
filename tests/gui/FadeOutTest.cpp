#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ExternalProcess.h"
#include "TestSupport.h"
#include "gui/FadeOut.h"

namespace
{
constexpr int kFadeMs = 150;
constexpr int kGenerousMs = 20000;
// An X display name that names no server: the child process below opens no display with it.
constexpr const char* kNoDisplay = ":orvane-no-display";

bool displayExists()
{
    return !juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

TEST (FadeOut, HidesAtOnceAndFadesAStandInOnlyWhereADisplayExists)
{
    // Runs both with and without a display (see the next test): each way the component is hidden at once.
    const bool display = displayExists();
    if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}) == kNoDisplay)
    {
        ASSERT_FALSE (display) << "the process sent here without a display has none";
    }
    juce::Component parent, child;
    parent.setBounds (0, 0, 200, 100);
    child.setBounds (20, 20, 50, 30);
    parent.addAndMakeVisible (child);
    juce::ComponentAnimator animator;

    kwgui::fadeOut (animator, child, kFadeMs);
    EXPECT_FALSE (child.isVisible()) << "hidden at once";
    EXPECT_EQ (animator.isAnimating (&child), display);
    EXPECT_EQ (parent.getNumChildComponents(), display ? 2 : 1) << "a stand-in fades in its place on a display";

    ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return !animator.isAnimating(); }, kGenerousMs))
        << "the fade ends";
    EXPECT_EQ (parent.getNumChildComponents(), 1) << "the stand-in is gone";
    EXPECT_FALSE (child.isVisible()) << "the fade's end leaves it hidden";
}

TEST (FadeOut, WithoutADisplayThePopUpCheckHidesThePopUpWithoutCrashing)
{
    // The suite usually runs on a virtual display, where the path without one would go untried: this binary runs
    // the fade's test and the pop-up check's (which fades a pop-up out) again in a process that has none.
    if (!displayExists())
        GTEST_SKIP() << "no display here: the fade's and the pop-up check's tests run without one in this process";

    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    orvane_test::ExternalProcess child (
        {self.toStdString(), "--gtest_filter=FadeOut.HidesAtOnceAndFadesAStandInOnlyWhereADisplayExists:"
                                              "HandleLayer.TeardownWithAFadeAndACheckPendingIsSafe"},
        {std::string ("DISPLAY=") + kNoDisplay});
    ASSERT_TRUE (child.started());
    const auto exitCode = child.waitForExit (120000);
    const auto output = child.output();
    ASSERT_EQ (exitCode, 0) << output;
    EXPECT_NE (output.find ("[  PASSED  ] 2 tests."), std::string::npos) << output;
}
} // namespace
