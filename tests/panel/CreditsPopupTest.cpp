#include <gtest/gtest.h>

#include "TestSupport.h"
#include "gui/ContrastTestSupport.h"
#include "gui/GuiTestSupport.h"
#include "panel/CreditsPopup.h"

namespace
{
TEST (CreditsPopupOnScreen, EveryLineReadsAtTheWindowsSize)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";

    juce::Component editorArea;
    editorArea.setBounds (0, 0, 1000, 700);
    juce::Component::SafePointer<kwpanel::CreditsPopup> credits (new kwpanel::CreditsPopup (editorArea));
    ASSERT_NE (credits.getComponent(), nullptr);
    ASSERT_EQ (credits->getContentComponent()->getBounds().getWidth(), 393);

    const auto picture = orvane_test::paintComponent (*credits->getContentComponent());
    orvane_test::savePng (picture, "credits_window");
    credits->closeButtonPressed();

    // Inside the frame of the picture, each run of inked rows is one line of text; the smallest must still
    // have the height of ordinary interface text.
    const auto inside = picture.getBounds().reduced (6);
    const auto ground = orvane_test::groundColour (picture, inside);
    const auto ink = orvane_test::inkIn (picture, inside, ground, 3.0);
    ASSERT_GE (ink.rowRuns.size(), 4u) << "title, subtitle and the credit lines";
    for (const auto& line : ink.rowRuns)
        EXPECT_GE (line.getLength(), 9) << "line at rows " << line.getStart() << " to " << line.getEnd();
    EXPECT_GE (ink.strongestContrast, 7.0);
}
} // namespace
