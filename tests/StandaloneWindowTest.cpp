// The built Standalone program, run on the display as a user starts it: its window must show text. Every text in
// it, the window's own title included, is drawn in the embedded typeface the editor makes the default, so a title
// without glyphs means the program as shipped draws no text at all, which no test of the library alone can see.
// Its drop-down menus must show and choose, driven by the real pointer: the app's window holds a title bar and a
// banner above the editor, which no plug-in host has.

#include <gtest/gtest.h>

#include "MenuScreenGeometry.h"
#include "gui/GuiTestSupport.h"
#include "state/ApplicationSettings.h"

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

#if ORVANE_HAS_PLUGIN_BUNDLES

namespace
{
namespace menus = orvane_test::menus;
using namespace orvane_test::menus;

/** Runs one shell command line to its end and returns what it printed. */
juce::String shell (const juce::String& command, int timeoutMs = 10000)
{
    juce::ChildProcess process;
    if (!process.start (juce::StringArray{"sh", "-c", command}, juce::ChildProcess::wantStdOut))
        return {};
    auto out = process.readAllProcessOutput();
    process.waitForProcessToFinish (timeoutMs);
    return out.trim();
}

/** The built Standalone program started as a user starts it, with its own fresh home folder, on the display. */
class StandaloneApp
{
public:
    explicit StandaloneApp (const juce::File& homeFolder) : home (homeFolder)
    {
        const auto command = "HOME=" + home.getFullPathName().quoted ('\'') +
                             " XDG_CONFIG_HOME=" + home.getChildFile (".config").getFullPathName().quoted ('\'') +
                             " exec " + juce::String (ORVANE_STANDALONE_PATH).quoted ('\'');
        started = program.start (juce::StringArray{"sh", "-c", command}, 0);
    }

    ~StandaloneApp()
    {
        if (program.isRunning())
            program.kill();
    }

    /** Waits up to 30 s for the window to show and paint, then learns where the editor sits in it. */
    bool waitForWindow()
    {
        for (int waited = 0; waited < 30000 && started && program.isRunning(); waited += 250)
        {
            juce::Thread::sleep (250);
            windowId = shell ("xdotool search --onlyvisible --name '^Orvane$' | head -n 1");
            if (windowId.isEmpty())
                continue;
            const auto shot = grab();
            if (!shot.isValid() || titleGlyphPixels (shot) < 40)
                continue;
            // The editor (1000 x 700 at its default size) fills the bottom of the window between equal borders.
            const auto border = (shot.getWidth() - kEditorWidth) / 2;
            editorOrigin = {border, shot.getHeight() - border - kEditorHeight};
            const auto geometry = juce::StringArray::fromLines (shell ("xdotool getwindowgeometry --shell " + windowId));
            windowOrigin = {geometry[1].fromFirstOccurrenceOf ("X=", false, false).getIntValue(),
                            geometry[2].fromFirstOccurrenceOf ("Y=", false, false).getIntValue()};
            return true;
        }
        return false;
    }

    /** The window's pixels, or a null image. */
    juce::Image grab() const
    {
        const auto file = juce::File::createTempFile (".png");
        shell ("xwd -silent -id " + windowId + " | xwdtopnm 2>/dev/null | pnmtopng > " +
               file.getFullPathName().quoted ('\''));
        auto image = juce::ImageFileFormat::loadFrom (file);
        file.deleteFile();
        return image;
    }

    /** The editor's part of a window grab. */
    juce::Image editorPart (const juce::Image& window) const
    {
        return window.getClippedImage ({editorOrigin.x, editorOrigin.y, kEditorWidth, kEditorHeight});
    }

    /** Screen position of a point of the editor (its design units at the default size). */
    juce::Point<int> onScreen (juce::Point<int> editorPoint) const { return windowOrigin + editorOrigin + editorPoint; }

    void click (juce::Point<int> editorPoint, int count = 1) const
    {
        const auto p = onScreen (editorPoint);
        shell ("xdotool mousemove --sync " + juce::String (p.x) + " " + juce::String (p.y) + " click --repeat " +
               juce::String (count) + " --delay 80 1");
    }

    void moveTo (juce::Point<int> editorPoint) const
    {
        const auto p = onScreen (editorPoint);
        shell ("xdotool mousemove " + juce::String (p.x) + " " + juce::String (p.y));
    }

    /** Waits up to 15 s for an area of the editor to change from `before` by a mean of at least 6 per channel. */
    juce::Image waitForChange (const juce::Image& before, juce::Rectangle<int> area) const
    {
        for (int waited = 0; waited < 15000; waited += 200)
        {
            juce::Thread::sleep (200);
            const auto now = editorPart (grab());
            if (now.isValid() && orvane_test::meanDifference (before, now, area) >= menus::kMenuChange)
                return now;
        }
        return {};
    }

    /** Presses the close button of the window's title bar (the app then saves its state) and waits up to 20 s
        for the program to end. */
    bool closeWindow()
    {
        const auto shot = grab();
        // The close button is the last of the title bar's buttons, at its right end.
        const juce::Point<int> close{shot.getWidth() - kTitleBarHeight / 2 - kTitleBarHeight / 4 - 2,
                                     kTitleBarHeight / 2};
        const auto p = windowOrigin + close;
        shell ("xdotool mousemove --sync " + juce::String (p.x) + " " + juce::String (p.y) + " click 1");
        return program.waitForProcessToFinish (20000);
    }

    /** The plugin state the program saved when it closed, as the XML tree the processor writes. */
    std::unique_ptr<juce::XmlElement> savedState() const
    {
        const auto settings = juce::parseXML (home.getChildFile (".config/Orvane.settings"));
        if (settings == nullptr)
            return {};
        for (auto* value : settings->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == "filterState")
            {
                juce::MemoryBlock data;
                if (!data.fromBase64Encoding (value->getStringAttribute ("val")))
                    return {};
                return juce::AudioProcessor::getXmlFromBinary (data.getData(), static_cast<int> (data.getSize()));
            }
        return {};
    }

    static constexpr int kEditorWidth = 1000;
    static constexpr int kEditorHeight = 700;
    static constexpr int kTitleBarHeight = 26;

private:
    juce::File home;
    juce::ChildProcess program;
    bool started = false;
    juce::String windowId;
    juce::Point<int> windowOrigin, editorOrigin;
};

/** The plain value a saved state holds for a parameter of one of its trees. */
float savedValue (const juce::XmlElement& state, const char* tree, const char* id)
{
    if (auto* parameters = state.getChildByName (tree))
        for (auto* param : parameters->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == id)
                return static_cast<float> (param->getDoubleAttribute ("value", -1.0));
    return -1.0f;
}

} // namespace

TEST (StandaloneOnScreen, DropDownMenusShowAndChooseTheFilterTypeAndAPreset)
{
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    if (!canGrabWindows())
        GTEST_SKIP() << "needs xdotool, xwd and netpbm";

    juce::TemporaryFile homeFolder;
    const auto home = homeFolder.getFile();
    ASSERT_TRUE (home.createDirectory().wasOk());

    {
        StandaloneApp app (home);
        ASSERT_TRUE (app.waitForWindow()) << "no window called Orvane appeared";
        const auto off = app.editorPart (app.grab());
        app.click (kBandOneButton, 2); // a double-click switches band 1 on
        const auto closed = app.waitForChange (off, kBandOneButtonArea);
        ASSERT_TRUE (closed.isValid()) << "band 1 did not switch on";
        orvane_test::savePng (closed, "standalone_menu_closed");

        app.click (kStripTypeBox);
        const auto open = app.waitForChange (closed, kTypeMenu);
        ASSERT_TRUE (open.isValid()) << "the filter-type menu did not show";
        orvane_test::savePng (open, "standalone_type_menu_open");
        EXPECT_TRUE (typeMenuShowsOnlyItsItems (open, closed))
            << nearWhitePixels (open, kTypeMenuEmptyRows) << " near-white pixels in the empty rows, "
            << nearWhitePixels (closed, kTypeMenuEmptyRows) << " there with the menu closed";

        juce::Thread::sleep (kMenuIgnoresClicksForMs);
        app.click (kLowShelfRow);
        const auto chosen = app.waitForChange (open, kTypeMenu);
        ASSERT_TRUE (chosen.isValid()) << "the menu did not close";
        orvane_test::savePng (chosen, "standalone_type_chosen");
        ASSERT_TRUE (app.closeWindow()) << "the program did not end";

        const auto state = app.savedState();
        ASSERT_NE (state, nullptr) << "no state saved";
        EXPECT_EQ (savedValue (*state, "OrvaneParameters", "f_type00"), 1.0f) << "band 1 is not a low shelf";
        EXPECT_EQ (savedValue (*state, "OrvaneParameters", "bypass00"), 0.0f) << "band 1 is not on";
    }

    {
        StandaloneApp app (home);
        ASSERT_TRUE (app.waitForWindow()) << "no window called Orvane appeared";
        app.moveTo ({600, 300});
        const auto closed = app.editorPart (app.grab());
        app.click (kPresetName);
        const auto open = app.waitForChange (closed, kPresetMenuTop);
        ASSERT_TRUE (open.isValid()) << "the preset menu did not show";
        orvane_test::savePng (open, "standalone_preset_menu_open");

        app.moveTo (kFirstGroupRow);
        const auto group = app.waitForChange (open, kFirstGroupMenu);
        ASSERT_TRUE (group.isValid()) << "the first group's sub-menu did not show";
        orvane_test::savePng (group, "standalone_preset_group_open");
        juce::Thread::sleep (kMenuIgnoresClicksForMs);
        app.click (kFirstGroupFirstPreset);
        const auto loaded = app.waitForChange (group, kFirstGroupMenu);
        ASSERT_TRUE (loaded.isValid()) << "the menu did not close";
        orvane_test::savePng (loaded, "standalone_preset_loaded");
        ASSERT_TRUE (app.closeWindow()) << "the program did not end";

        const auto state = app.savedState();
        ASSERT_NE (state, nullptr) << "no state saved";
        juce::SharedResourcePointer<ApplicationSettings> settings;
        const auto expected = settings->factoryPresetNames[1] + ".preset";
        auto* na = state->getChildByName ("OrvaneParametersNA");
        ASSERT_NE (na, nullptr);
        EXPECT_TRUE (na->getStringAttribute ("Preset").endsWith (expected))
            << na->getStringAttribute ("Preset") << " is not " << expected;
    }
}

#endif
