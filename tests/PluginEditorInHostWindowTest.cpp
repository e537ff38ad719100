// The built plug-in's editor in a host's window whose size the host chose, as Ardour restores a saved window size
// and jalv lets the user widen its window: the editor takes the largest size of its own shape within the window, at
// its top left, and asks the host for that size; an editor that opens asks for its stored size times the host's
// scale factor. Each format's editor is embedded in an X window of the test through the format's own interfaces,
// as hosts that impose a size drive them (JUCE's VST3 hosting classes ask the view for an allowed size first).

#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include "PluginProcessor.h"

#if ORVANE_HAS_PLUGIN_BUNDLES

#include "EditorTestSupport.h"
#include "Lv2UiHost.h"
#include "Vst3ViewHost.h"

#include <functional>

namespace
{
/** A host's plug-in window at the screen's top left with the size the host chose: an X window of the test, painted
    in a colour the editor never shows, that the plug-in's editor is embedded in. */
struct EmbeddingWindow final : public juce::Component
{
    EmbeddingWindow (int width, int height)
    {
        setOpaque (true);
        setBounds (0, 0, width, height);
        addToDesktop (0);
        setVisible (true);
    }
    ~EmbeddingWindow() override { removeFromDesktop(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::magenta); }
    void* nativeWindow() const { return getPeer()->getNativeHandle(); }
};

/** Runs the test's message loop and the host's other duties (`pump`) until `done` holds or timeoutMs have passed;
    says whether it holds. */
bool pumpUntil (const std::function<bool()>& done, const std::function<void()>& pump, int timeoutMs)
{
    return orvane_test::checkUntil (done, timeoutMs, pump);
}

/** What the screen shows of a window at its top left (xwd of the whole screen, clipped to the window), the host
    pumping while the grab runs; an invalid image without xwd and netpbm. */
juce::Image grabOnScreen (const juce::Component& window, const std::function<void()>& pump)
{
    const auto file = juce::File::createTempFile (".png");
    juce::ChildProcess process;
    if (!process.start (juce::StringArray{
            "sh", "-c", "xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > " + file.getFullPathName().quoted()}))
        return {};
    while (process.isRunning())
        pump();
    auto screen = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return screen.isValid() ? screen.getClippedImage (window.getBounds().getIntersection (screen.getBounds())) : screen;
}

/** The editor's own picture at a size, as the program paints it. */
juce::Image editorPicture (juce::Rectangle<int> size)
{
    orvane_test::EditorFixture f;
    auto& editor = f.open();
    editor.setSize (size.getWidth(), size.getHeight());
    return orvane_test::paintComponent (editor, juce::Colours::black);
}

/** Pixels of an area of an image that differ from the area's first pixel. */
int unlikeTheFirstPixel (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return 0;
    const auto first = image.getPixelAt (area.getX(), area.getY());
    return area.getWidth() * area.getHeight() - orvane_test::countPixelsNear (image.getClippedImage (area), first, 8);
}

/** Waits until the window shows the editor's picture of `editorSize` at its top left and one plain colour beside
    and below it (where the screen shows the window), and saves what it shows. */
::testing::AssertionResult showsOnlyTheEditorAtTopLeft (const juce::Component& window, juce::Rectangle<int> editorSize,
                                                        const std::function<void()>& pump, const juce::String& name)
{
    const auto expected = editorPicture (editorSize);
    juce::Image shot;
    double difference = -1.0;
    int stray = -1;
    const auto shows = [&]
    {
        shot = grabOnScreen (window, pump);
        if (!shot.isValid())
            return false;
        difference = orvane_test::meanDifference (shot, expected, editorSize.getIntersection (shot.getBounds()));
        const auto beside = shot.getBounds().withLeft (editorSize.getRight());
        const auto below = shot.getBounds().withTop (editorSize.getBottom()).withRight (editorSize.getRight());
        stray = unlikeTheFirstPixel (shot, beside) + unlikeTheFirstPixel (shot, below);
        return difference < 3.0 && stray == 0;
    };
    const auto ok = pumpUntil (shows, pump, 30000);
    if (shot.isValid())
        orvane_test::savePng (shot, name);
    if (ok)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "mean difference " << difference << " from the editor's picture at "
                                         << editorSize.toString() << ", " << stray
                                         << " pixels of another colour beside or below it";
}

bool windowsCanBeGrabbed()
{
    return orvane_test::hasDisplay() && juce::File ("/usr/bin/xwd").existsAsFile() &&
           juce::File ("/usr/bin/pnmtopng").existsAsFile();
}

/** A window size a host gives, and the editor size that fits it with the shape kept: the largest 1000 x 700 shape
    within it (width over height 1000 / 700, so 800 wide is 560 high). */
struct WindowCase
{
    juce::Rectangle<int> window, editor;
};
const WindowCase kWindowCases[] = {{{1452, 700}, {1000, 700}}, {{800, 900}, {800, 560}}};

ORVANE_THREADED_TEST (EditorInHostWindowOnScreen, Vst3EditorFitsTheViewSizeTheHostGivesAndAsksForItsOwn)
{
    if (!windowsCanBeGrabbed())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a), xwd and netpbm";

    // Opening asks for the stored size, 1000 x 700 on a fresh instance, times the host's scale factor. (The
    // controller applies a scale factor it once received to its later views, so this instance shows no other.)
    {
        EmbeddingWindow window (1500, 1050);
        orvane_test::Vst3ViewHost scaled (juce::File (ORVANE_VST3_PATH));
        ASSERT_TRUE (scaled.isValid());
        ASSERT_TRUE (scaled.openView (window.nativeWindow(), 1.5f));
        ASSERT_FALSE (scaled.getRequests().empty());
        EXPECT_EQ (scaled.getRequests().front(), juce::Rectangle<int> (1500, 1050));
    }

    orvane_test::Vst3ViewHost host (juce::File (ORVANE_VST3_PATH));
    ASSERT_TRUE (host.isValid());
    const auto pump = [] { orvane_test::runMessages (10); };
    const auto& requests = host.getRequests();

    for (const auto& c : kWindowCases)
    {
        SCOPED_TRACE (c.window.toString());
        EmbeddingWindow window (c.window.getWidth(), c.window.getHeight());
        const auto before = requests.size();
        ASSERT_TRUE (host.openView (window.nativeWindow()));
        ASSERT_GT (requests.size(), before);
        // The size a window of another shape left behind is not asked for: the editor kept the size that fitted it.
        EXPECT_EQ (requests[before], juce::Rectangle<int> (1000, 700)) << "asked for when it opens";

        const auto opened = requests.size();
        host.setViewSize (c.window.getWidth(), c.window.getHeight());
        EXPECT_TRUE (pumpUntil ([&] { return requests.size() > opened; }, pump, 20000)) << "no size asked for";
        if (requests.size() > opened)
        {
            EXPECT_EQ (requests.back(), c.editor);
        }
        EXPECT_TRUE (showsOnlyTheEditorAtTopLeft (window, c.editor, pump,
                                                  "vst3_view_" + juce::String (c.window.getWidth()) + "x" +
                                                      juce::String (c.window.getHeight())));
        host.closeView();
    }
}

ORVANE_THREADED_TEST (EditorInHostWindowOnScreen, Lv2EditorFitsTheWindowSizeTheHostGivesAndAsksForItsOwn)
{
    if (!windowsCanBeGrabbed())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a), xwd and netpbm";

    orvane_test::Lv2World world (juce::File (ORVANE_LV2_BUNDLE).getFullPathName().toStdString());
    const auto* plugin = world.plugin (ORVANE_LV2_URI);
    ASSERT_NE (plugin, nullptr);
    orvane_test::Lv2Instance instance (world, plugin, 48000.0);
    ASSERT_TRUE (instance.isValid());

    // Opening asks for the stored size, 1000 x 700 on a fresh instance, times the host's scale factor.
    {
        EmbeddingWindow window (1500, 1050);
        orvane_test::Lv2UiHost ui (plugin, instance, window.nativeWindow(), 1.5f);
        ASSERT_TRUE (ui.isValid());
        ASSERT_FALSE (ui.requests.empty());
        EXPECT_EQ (ui.requests.front(), juce::Rectangle<int> (1500, 1050));
    }

    for (const auto& c : kWindowCases)
    {
        SCOPED_TRACE (c.window.toString());
        EmbeddingWindow window (c.window.getWidth(), c.window.getHeight());
        orvane_test::Lv2UiHost ui (plugin, instance, window.nativeWindow());
        ASSERT_TRUE (ui.isValid());
        ASSERT_FALSE (ui.requests.empty());
        // The size a window of another shape left behind is not asked for: the editor kept the size that fitted it.
        EXPECT_EQ (ui.requests.front(), juce::Rectangle<int> (1000, 700)) << "asked for when it opens";
        const auto pump = [&]
        {
            orvane_test::runMessages (10);
            ui.idle();
        };

        const auto opened = ui.requests.size();
        ui.resize (c.window.getWidth(), c.window.getHeight());
        EXPECT_TRUE (pumpUntil ([&] { return ui.requests.size() > opened; }, pump, 20000)) << "no size asked for";
        if (ui.requests.size() > opened)
        {
            EXPECT_EQ (ui.requests.back(), c.editor);
        }
        EXPECT_TRUE (showsOnlyTheEditorAtTopLeft (window, c.editor, pump,
                                                  "lv2_ui_" + juce::String (c.window.getWidth()) + "x" +
                                                      juce::String (c.window.getHeight())));
    }
}
} // namespace

#endif
