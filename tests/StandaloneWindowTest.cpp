// The built Standalone program, run on the display as a user starts it: its window must show text. Every text in
// it, the window's own title included, is drawn in the embedded typeface the editor makes the default, so a title
// without glyphs means the program as shipped draws no text at all, which no test of the library alone can see.

#include <gtest/gtest.h>

#include "gui/GuiTestSupport.h"

#if ORVANE_HAS_PLUGIN_BUNDLES

namespace
{
/** Whether xdotool, xwd and netpbm can find and grab a window. */
bool canGrabWindows()
{
    juce::ChildProcess which;
    return which.start (juce::StringArray{"sh", "-c",
                                          "command -v xdotool && command -v xwd && command -v xwdtopnm && "
                                          "command -v pnmtopng"},
                        0) &&
           which.waitForProcessToFinish (5000) && which.getExitCode() == 0;
}

/** The pixels of the shown top-level window titled `title`, or a null image while there is none. The title is
    UTF-8, which xwd's own search by name does not read, so xdotool finds the window. */
juce::Image grabWindowTitled (const juce::String& title)
{
    const auto file = juce::File::createTempFile (".png");
    const auto find = "xdotool search --onlyvisible --name " + ("^" + title + "$").quoted ('\'') + " | head -n 1";
    juce::ChildProcess grab;
    if (grab.start (juce::StringArray{"sh", "-c",
                                      "id=$(" + find +
                                          ") && [ -n \"$id\" ] && xwd -silent -id \"$id\" | "
                                          "xwdtopnm 2>/dev/null | pnmtopng > " +
                                          file.getFullPathName().quoted ('\'')},
                    0))
        grab.waitForProcessToFinish (10000);
    auto image = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return image;
}

/** Pixels in the middle of the title bar that stand out from the bar's colour: the glyphs of the title. */
int titleGlyphPixels (const juce::Image& window)
{
    // The title bar is 26 pixels high; the title sits centred in it, well inside a fifth of the width either side.
    constexpr int kTitleBarHeight = 26;
    const auto area =
        juce::Rectangle<int> (window.getWidth() * 3 / 10, 2, window.getWidth() * 4 / 10, kTitleBarHeight - 4)
            .getIntersection (window.getBounds());
    const auto bar = window.getPixelAt (area.getX(), area.getY());
    int glyphPixels = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = window.getPixelAt (x, y);
            const auto difference = std::abs (p.getRed() - bar.getRed()) + std::abs (p.getGreen() - bar.getGreen()) +
                                    std::abs (p.getBlue() - bar.getBlue());
            if (difference > 120)
                ++glyphPixels;
        }
    return glyphPixels;
}
} // namespace

TEST (StandaloneOnScreen, WindowTitleShowsText)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    if (!canGrabWindows())
        GTEST_SKIP() << "needs xdotool, xwd and netpbm";

    juce::ChildProcess program;
    ASSERT_TRUE (program.start (juce::StringArray{ORVANE_STANDALONE_PATH}, 0)) << ORVANE_STANDALONE_PATH;
    struct Stop
    {
        juce::ChildProcess& process;
        ~Stop() { process.kill(); }
    } stop{program};

    // The title "Orvane" makes over a hundred such pixels; an empty bar none. Waits while the window opens and paints.
    constexpr int kEnoughForAWord = 40;
    juce::Image shot;
    int glyphPixels = 0;
    for (int waited = 0; waited < 30000 && glyphPixels < kEnoughForAWord; waited += 250)
    {
        ASSERT_TRUE (program.isRunning()) << "the program ended by itself";
        juce::Thread::sleep (250);
        if (auto grabbed = grabWindowTitled ("Orvane"); grabbed.isValid())
        {
            shot = grabbed;
            glyphPixels = titleGlyphPixels (shot);
        }
    }
    ASSERT_TRUE (shot.isValid()) << "no window called Orvane appeared";
    orvane_test::savePng (shot, "standalone_window");
    EXPECT_GE (glyphPixels, kEnoughForAWord) << "the title bar shows no glyphs";
}

#endif
