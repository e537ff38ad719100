#pragma once

#include "PluginEditor.h"
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"

#include <BinaryData.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace orvane_test
{
/** A real processor and, on demand, its editor; tooltips in English unless a language source is given. */
struct EditorFixture
{
    PluginEditor& open (PluginEditor::LanguageSource language = [] { return juce::String(); })
    {
        editor = std::make_unique<PluginEditor> (processor, language);
        return *editor;
    }

    void close() { editor.reset(); }

    PluginProcessor processor;
    std::unique_ptr<PluginEditor> editor;
};

/** Counts the look-and-feel changes that reach a component. */
struct LookAndFeelProbe final : public juce::Component
{
    void lookAndFeelChanged() override { ++changes; }
    int changes = 0;
};

/** An embedded background picture drawn over a whole image of `width` x `height`, as the main panel draws it. */
inline juce::Image backgroundPicture (const char* resourceName, int width, int height)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (juce::ImageCache::getFromMemory (data, size), image.getBounds().toFloat());
    return image;
}
} // namespace orvane_test

namespace orvane_test
{
/** The real pointer of the X display, moved and pressed with xdotool, so events reach our windows through the
    window system like a user's. Each step waits until its input has reached our window under the pointer (when
    one takes it), then lets the message thread handle what it caused. */
struct ScreenPointer
{
    static bool isAvailable() { return juce::File ("/usr/bin/xdotool").existsAsFile(); }

    /** Runs one xdotool command line, waits for its input to arrive, then runs the message loop a little. */
    static void run (const juce::String& arguments, const std::function<void()>& waitForArrival, int settleMs = 60)
    {
        juce::ChildProcess process;
        if (process.start ("xdotool " + arguments, 0))
            process.waitForProcessToFinish (5000);
        waitForArrival();
        runMessages (settleMs);
    }

    /** Physical screen position of a logical (desktop) point. */
    static juce::Point<int> physical (juce::Point<int> logical)
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays();
        return displays.logicalToPhysical (logical);
    }

    static void moveTo (juce::Point<int> screen)
    {
        // xdotool's --sync waits for a movement, forever when the pointer is there already.
        if (juce::Desktop::getMousePosition() == screen)
            return;
        auto& arrivals = PointerArrivals::get();
        const auto p = physical (screen);
        run ("mousemove --sync " + juce::String (p.x) + " " + juce::String (p.y),
             [&] { arrivals.waitForPosition (screen); });
    }
    static void press()
    {
        auto& arrivals = PointerArrivals::get();
        const auto before = arrivals.presses;
        run ("mousedown 1", [&] { arrivals.waitForPresses (before, 1, juce::Desktop::getMousePosition()); });
    }
    static void release() { releases ("mouseup 1", 1); }
    static void click (juce::Point<int> screen)
    {
        moveTo (screen);
        // A click may open a modal window at its press, which then takes the release: nothing to wait for.
        run ("click 1", [] {});
    }
    static void doubleClick (juce::Point<int> screen)
    {
        moveTo (screen);
        releases ("click --repeat 2 --delay 60 1", 2, 200);
    }
    /** Presses at `from`, moves in steps to `to` and releases there. */
    static void drag (juce::Point<int> from, juce::Point<int> to, int steps = 12)
    {
        moveTo (from);
        press();
        for (int i = 1; i <= steps; ++i)
            moveTo (from + (to - from) * i / steps);
        release();
    }

private:
    /** Runs a command that releases the button `count` times where the pointer is, and waits for the releases. */
    static void releases (const juce::String& arguments, int count, int settleMs = 60)
    {
        auto& arrivals = PointerArrivals::get();
        const auto before = arrivals.releases;
        run (arguments, [&] { arrivals.waitForReleases (before, count, juce::Desktop::getMousePosition()); }, settleMs);
    }
};

/** An editor shown in its own desktop window at a known place, as a host shows it. */
struct OnScreenEditor
{
    explicit OnScreenEditor (float scale = 1.0f, juce::Point<int> topLeft = {40, 40}) : editor (fixture.open())
    {
        if (scale != 1.0f)
            editor.setBoundsConstrained ({0, 0, juce::roundToInt (1000.0f * scale), 700});
        editor.setTopLeftPosition (topLeft);
        editor.addToDesktop (0);
        editor.setVisible (true);
        runMessages (300);
        editor.toFront (true);
        runMessages (100);
    }

    ~OnScreenEditor()
    {
        if (fixture.editor != nullptr)
            editor.removeFromDesktop();
    }

    /** Screen position of a point in the main panel's design units. */
    juce::Point<int> onScreen (juce::Point<float> design)
    {
        return editor.getMainPanel().localPointToGlobal (design).roundToInt();
    }

    /** The window's pixels as the X server holds them (xwd), or a null image when the tools are missing. */
    juce::Image grabWindow()
    {
        auto* peer = editor.getPeer();
        if (peer == nullptr)
            return {};
        const auto id = juce::String ((juce::pointer_sized_uint) peer->getNativeHandle());
        const auto file = juce::File::createTempFile (".png");
        juce::ChildProcess process;
        if (!process.start (juce::StringArray {"sh", "-c",
                                               "xwd -silent -id " + id + " | xwdtopnm 2>/dev/null | pnmtopng > " +
                                                   file.getFullPathName().quoted()}))
            return {};
        process.waitForProcessToFinish (10000);
        auto image = juce::ImageFileFormat::loadFrom (file);
        file.deleteFile();
        return image;
    }

    EditorFixture fixture;
    PluginEditor& editor;
};
} // namespace orvane_test

namespace orvane_test
{
/** Plays noise through a processor on a thread of its own, one 512-sample block per 10.7 ms as a host's audio
    thread would, with a stereo side-chain at the same level. */
class AudioFeeder
{
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 512;

    explicit AudioFeeder (PluginProcessor& p) : processor (p)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.inputBuses.add (juce::AudioChannelSet::stereo());
        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        processor.setBusesLayout (layout);
        processor.prepareToPlay (kSampleRate, kBlockSize);
        thread = std::thread ([this] { play(); });
    }

    ~AudioFeeder()
    {
        running = false;
        thread.join();
        processor.releaseResources();
    }

    /** Blocks processed so far. */
    int getBlocks() const noexcept { return blocks.load(); }

private:
    void play()
    {
        juce::AudioBuffer<float> block (4, kBlockSize);
        juce::MidiBuffer midi;
        juce::Random random (3);
        const auto period = 1000.0 * kBlockSize / kSampleRate;
        auto next = juce::Time::getMillisecondCounterHiRes();
        while (running)
        {
            for (int c = 0; c < block.getNumChannels(); ++c)
                for (int i = 0; i < kBlockSize; ++i)
                    block.setSample (c, i, 0.3f * (random.nextFloat() - 0.5f));
            processor.processBlock (block, midi);
            ++blocks;
            next += period;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0)
                std::this_thread::sleep_for (std::chrono::microseconds (static_cast<long> (wait * 1000.0)));
        }
    }

    PluginProcessor& processor;
    std::atomic<bool> running{true};
    std::atomic<int> blocks{0};
    std::thread thread;
};
} // namespace orvane_test
