// Loads the built VST3 and LV2 bundles through JUCE's own hosting classes, the way a host would,
// and checks what a host sees: name, buses, parameter count, and that a block of audio goes through.
#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include "AudioThreadProbe.h"
#include "EditorTestSupport.h"
#include "HostedBundle.h"
#include "MenuScreenGeometry.h"
#include "state/ApplicationSettings.h"

#include <cmath>

#if ORVANE_HAS_PLUGIN_BUNDLES

namespace
{
// Both formats are held to this one number, so a parameter gained or lost in just one of them
// fails its test. Adding or removing a plug-in parameter means changing it here.
constexpr int kHostParameterCount = 283;

// An ASSERT that fails in here leaves only this function, and the calling test carries on after
// it; both callers therefore make this their last step.
void checkWhatAHostSees (juce::AudioPluginInstance& plugin)
{
    EXPECT_EQ (plugin.getName(), "Orvane");
    EXPECT_EQ ((int) orvane_test::ownParameters (plugin).size(), kHostParameterCount);

    // These two stop the function rather than just report, because bus 0 of each direction is
    // dereferenced right after.
    ASSERT_GE (plugin.getBusCount (true), 1);
    ASSERT_GE (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());

    // A side-chain bus is offered to the host.
    EXPECT_EQ (plugin.getBusCount (true), 2);

    // The buses have to be on before prepare, and before the channel totals are read for the
    // buffer size below.
    plugin.enableAllBuses();
    plugin.prepareToPlay (48000.0, 512);
    // Processing is in place, so the buffer needs room for the larger side: four inputs (main and
    // side-chain) against two outputs gives four channels.
    const auto channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, 512);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, 0.25f * std::sin (0.05f * (float) i));
    juce::MidiBuffer midi;
    // The buffer is not refilled, so each block takes the previous block's output as its input.
    // That is enough here, since only finite samples are asked for and no particular level.
    for (int block = 0; block < 8; ++block)
        plugin.processBlock (buffer, midi);

    for (int ch = 0; ch < plugin.getTotalNumOutputChannels(); ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    plugin.releaseResources();
}
} // namespace

ORVANE_THREADED_TEST (PluginHosting, Vst3BundleLoadsAndProcesses)
{
    auto hosted = orvane_test::loadBundle (orvane_test::BundleFormat::vst3);
    ASSERT_NE (hosted.plugin, nullptr);
    EXPECT_EQ (hosted.description->name, "Orvane");
    EXPECT_EQ (hosted.description->manufacturerName, "Vantrel");
    checkWhatAHostSees (*hosted.plugin);
}

ORVANE_THREADED_TEST (PluginHosting, Lv2BundleLoadsAndProcesses)
{
    auto hosted = orvane_test::loadBundle (orvane_test::BundleFormat::lv2);
    ASSERT_NE (hosted.plugin, nullptr);
    EXPECT_EQ (hosted.description->name, "Orvane");
    checkWhatAHostSees (*hosted.plugin);
}

// The VST3's process path, as a host drives it with the main and the side-chain input both active and automates
// band frequencies, gains and Qs between blocks, makes no heap allocation on the audio thread, in either precision.
// JUCE's hosting side fills its own channel pointer lists in the first block after prepare, so counting starts
// with the third.
ORVANE_THREADED_TEST (PluginHosting, Vst3ProcessingAllocatesNothingWithSideChain)
{
    if (! orvane_test::AudioThreadProbe::isAvailable())
        GTEST_SKIP() << "allocations are only counted with the C library's own allocator";
    auto hosted = orvane_test::loadBundle (orvane_test::BundleFormat::vst3);
    ASSERT_NE (hosted.plugin, nullptr);
    auto& plugin = *hosted.plugin;
    // Checked ahead of the loop, whose second pass switches the plug-in to double precision.
    ASSERT_TRUE (plugin.supportsDoublePrecisionProcessing());

    // The stems start with different letters, so no parameter can be added twice. They are matched
    // as prefixes, which also takes in the band number that follows. The pointers belong to the
    // plug-in and hold only while it is loaded.
    std::vector<juce::AudioProcessorParameter*> automated;
    for (auto* p : orvane_test::ownParameters (plugin))
        for (const char* stem : { "Freq", "Gain", "Q" })
            if (p->getName (64).startsWith (stem))
                automated.push_back (p);
    // Eight bands with three parameters each make 24; it is a lower bound because a prefix may
    // match further names.
    ASSERT_GE (automated.size(), 24u) << "every band's frequency, gain and Q";

    plugin.enableAllBuses();
    ASSERT_EQ (plugin.getTotalNumInputChannels(), 4) << "stereo main and side-chain inputs";
    constexpr int kBlock = 512;

    for (const auto precision : { juce::AudioProcessor::singlePrecision, juce::AudioProcessor::doublePrecision })
    {
        // Precision is chosen before prepare, which sets the plug-in up for it; the release at the
        // end of each pass lets the next one switch an unprepared plug-in.
        plugin.setProcessingPrecision (precision);
        plugin.prepareToPlay (48000.0, kBlock);
        juce::AudioBuffer<float> floats (4, kBlock);
        juce::AudioBuffer<double> doubles (4, kBlock);
        juce::MidiBuffer midi;
        // Blocks 0 and 1 run with a probe too, but their counts are dropped, which leaves 62 of
        // the 64 blocks counted for each precision.
        constexpr int kWarmUp = 2;
        long allocations = 0, blocks = 0;
        for (int block = 0; block < 64; ++block)
        {
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < kBlock; ++i)
                {
                    // The sample index runs on across blocks, so the sines have no jump at block
                    // edges. The factor (ch + 1) gives each channel its own frequency, about 237
                    // Hz for the first and four times that for the fourth. The refill is needed
                    // because processing overwrote the buffer.
                    const auto x = 0.3 * std::sin (0.031 * (double) (block * kBlock + i) * (ch + 1));
                    floats.setSample (ch, i, (float) x);
                    doubles.setSample (ch, i, x);
                }
            // The host's own queue takes the change on this thread before the block; the wrapper applies it inside.
            auto* p = automated[(size_t) block % automated.size()];
            // Wraps within 0 to 1, so 0.8 becomes 0.17 and the value moves by a large step each
            // time. One parameter changes per block, in turn: with 24 of them, 64 blocks go
            // through the list twice and reach the first 16 a third time.
            p->setValue (std::fmod (p->getValue() + 0.37f, 1.0f));

            // Created after the signal and the parameter change, and read straight after
            // processBlock, so the test's own work stays out of the count.
            orvane_test::AudioThreadProbe probe;
            if (precision == juce::AudioProcessor::doublePrecision)
                plugin.processBlock (doubles, midi);
            else
                plugin.processBlock (floats, midi);
            if (block >= kWarmUp)
            {
                allocations += probe.allocations();
                ++blocks;
            }
        }
        EXPECT_EQ (allocations, 0) << "over " << blocks << " blocks in "
                                   << (precision == juce::AudioProcessor::doublePrecision ? "double" : "single")
                                   << " precision";
        plugin.releaseResources();
    }
}

namespace
{
/** The hosted plug-in's parameter with this name, or null. */
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (64) == name)
            return p;
    return nullptr;
}

/** The plug-in's own state inside what the VST3 host keeps of it: its XML tree. */
std::unique_ptr<juce::XmlElement> ownStateOf (juce::AudioPluginInstance& plugin)
{
    // The result is null when the data does not carry the header JUCE writes in front of its XML,
    // so callers have to check it.
    const auto own = orvane_test::vst3ComponentState (plugin);
    return juce::AudioProcessor::getXmlFromBinary (own.getData(), (int) own.getSize());
}

/** A host's plug-in window on the display holding the hosted editor at its default size. */
struct HostWindow
{
    explicit HostWindow (juce::AudioProcessorEditor& e) : editor (e)
    {
        window.setBounds (40, 40, editor.getWidth(), editor.getHeight());
        window.addAndMakeVisible (editor);
        // No style flags means no native title bar, so the grabbed picture starts at the
        // component's own top left corner. Being on the desktop also gives the window the peer
        // that grab() needs.
        window.addToDesktop (0);
        window.setVisible (true);
        window.toFront (true);
    }

    ~HostWindow()
    {
        // The window does not own the editor, so it lets go of it here. The editor must outlive
        // this object.
        window.removeChildComponent (&editor);
        window.removeFromDesktop();
    }

    // Captures the X window from outside with command-line tools, since the plug-in draws into a
    // native window of its own that a JUCE snapshot of this component would not contain. Without a
    // peer, or when the capture fails, the image is invalid, and callers test for that.
    juce::Image grab()
    {
        auto* peer = window.getPeer();
        if (peer == nullptr)
            return {};
        const auto id = juce::String ((juce::pointer_sized_uint) peer->getNativeHandle());
        const auto file = juce::File::createTempFile (".png");
        juce::ChildProcess process;
        if (process.start (juce::StringArray{"sh", "-c",
                                             "xwd -silent -id " + id + " | xwdtopnm 2>/dev/null | pnmtopng > " +
                                                 file.getFullPathName().quoted()}))
            while (process.isRunning())
                orvane_test::runMessages (20); // the plug-in paints while the grab runs
        auto image = juce::ImageFileFormat::loadFrom (file);
        file.deleteFile();
        // Cropping makes the picture's coordinates those of the editor, so the same points and
        // areas serve for clicking and for comparing.
        return image.isValid() ? image.getClippedImage (editor.getBounds()) : image;
    }

    juce::Point<int> onScreen (juce::Point<int> editorPoint) { return editor.localPointToGlobal (editorPoint); }

    /** Waits up to 15 s, running the message loop, for an area to change from `before` like a menu opening. */
    juce::Image waitForChange (const juce::Image& before, juce::Rectangle<int> area)
    {
        // Makes up to 75 tries, 200 ms of messages before each. A failed grab counts as no change
        // and is tried again. Success returns the changed picture, which the caller can use as the
        // next baseline; running out of tries returns an invalid image.
        for (int waited = 0; waited < 15000; waited += 200)
        {
            orvane_test::runMessages (200);
            const auto now = grab();
            if (now.isValid() && orvane_test::meanDifference (before, now, area) >= orvane_test::menus::kMenuChange)
                return now;
        }
        return {};
    }

    juce::AudioProcessorEditor& editor;
    juce::Component window;
};
} // namespace

ORVANE_THREADED_TEST (HostedEditorOnScreen, Vst3DropDownMenusShowAndChooseTheFilterTypeAndAPreset)
{
    using namespace orvane_test::menus;
    using orvane_test::ScreenPointer;
    if (!orvane_test::hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";
    if (!ScreenPointer::isAvailable() || !juce::File ("/usr/bin/xwd").existsAsFile())
        GTEST_SKIP() << "needs xdotool and xwd";

    auto hosted = orvane_test::loadBundle (orvane_test::BundleFormat::vst3);
    ASSERT_NE (hosted.plugin, nullptr);
    auto& plugin = *hosted.plugin;
    plugin.enableAllBuses();
    plugin.prepareToPlay (48000.0, 512);
    // Band 1 in the failure messages is index 00 in the parameter names.
    auto* type = parameterNamed (plugin, "Type00");
    auto* bypass = parameterNamed (plugin, "Bypass00");
    ASSERT_NE (type, nullptr);
    ASSERT_NE (bypass, nullptr);

    // Declared after the hosted plug-in and before the host window, so at the end of the test the
    // window detaches the editor first, then the editor goes, and the plug-in last.
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    // The click points and compared areas are fixed editor coordinates, so they only fit this
    // size.
    ASSERT_EQ (editor->getWidth(), 1000);
    HostWindow host (*editor);
    // The plug-in paints its editor into its own window; wait until the grab shows more than one colour.
    juce::Image closed;
    // Takes the colour at one point and waits until fewer than nine tenths of the pixels are close
    // to it. An unpainted window is one flat colour, matches everywhere and keeps the wait going.
    // The last grab stays in `closed` as the first baseline.
    ASSERT_TRUE (orvane_test::runMessagesUntil (
        [&]
        {
            closed = host.grab();
            return closed.isValid() && orvane_test::countPixelsNear (closed, closed.getPixelAt (500, 350), 2) <
                                           closed.getWidth() * closed.getHeight() * 9 / 10;
        },
        20000))
        << "the editor never painted";

    ScreenPointer::doubleClick (host.onScreen (kBandOneButton));
    ASSERT_TRUE (orvane_test::runMessagesUntil ([&] { return bypass->getValue() < 0.5f; }, 10000))
        << "band 1 did not switch on";
    // The baseline is renewed with the band shown on; otherwise that change could be counted as
    // part of the menu opening.
    closed = host.waitForChange (closed, kBandOneButtonArea);
    ASSERT_TRUE (closed.isValid()) << "band 1's button did not show it on";

    ScreenPointer::click (host.onScreen (kStripTypeBox));
    const auto open = host.waitForChange (closed, kTypeMenu);
    ASSERT_TRUE (open.isValid()) << "the filter-type menu did not show";
    orvane_test::savePng (open, "vst3_type_menu_open");
    EXPECT_TRUE (typeMenuShowsOnlyItsItems (open, closed))
            << nearWhitePixels (open, kTypeMenuEmptyRows) << " near-white pixels in the empty rows, "
            << nearWhitePixels (closed, kTypeMenuEmptyRows) << " there with the menu closed";

    // A click too soon after the menu appears would be ignored and the choice lost; the preset
    // click further down waits for the same reason.
    orvane_test::runMessages (kMenuIgnoresClicksForMs);
    ScreenPointer::click (host.onScreen (kLowShelfRow));
    // Values from 0.24 to 0.26 pass, which leaves room for float rounding. A miss is reported
    // without ending the test, so the preset menu is still tried.
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return std::abs (type->getValue() - 0.25f) < 0.01f; }, 10000))
        << "band 1 is not a low shelf: " << type->getCurrentValueAsText();
    const auto chosen = host.waitForChange (open, kTypeMenu);
    ASSERT_TRUE (chosen.isValid()) << "the menu did not close";
    orvane_test::savePng (chosen, "vst3_type_chosen");

    // Moves the pointer off the controls and takes a new baseline, because the chosen type has
    // changed the picture since the last one.
    ScreenPointer::moveTo (host.onScreen ({600, 300}));
    const auto noMenu = host.grab();
    ScreenPointer::click (host.onScreen (kPresetName));
    const auto presets = host.waitForChange (noMenu, kPresetMenuTop);
    ASSERT_TRUE (presets.isValid()) << "the preset menu did not show";
    orvane_test::savePng (presets, "vst3_preset_menu_open");
    // Hovering alone opens the sub-menu, so there is no click here; the comparison is with the
    // picture of the open preset menu.
    ScreenPointer::moveTo (host.onScreen (kFirstGroupRow));
    const auto group = host.waitForChange (presets, kFirstGroupMenu);
    ASSERT_TRUE (group.isValid()) << "the first group's sub-menu did not show";
    orvane_test::savePng (group, "vst3_preset_group_open");
    orvane_test::runMessages (kMenuIgnoresClicksForMs);
    ScreenPointer::click (host.onScreen (kFirstGroupFirstPreset));

    juce::SharedResourcePointer<ApplicationSettings> settings;
    // The first preset in the first group is entry 1 of the list, not entry 0. Only the end of the
    // stored name is compared, so a folder in front of it does not matter.
    const auto expected = settings->factoryPresetNames[1] + ".preset";
    juce::String loaded;
    EXPECT_TRUE (orvane_test::runMessagesUntil (
        [&]
        {
            // The load is confirmed from the saved state, asked for anew on each poll. A missing
            // tree, child or attribute gives an empty string, which cannot match, so the wait goes
            // on. `state` has to stay alive while `na` points into it.
            const auto state = ownStateOf (plugin);
            auto* na = state != nullptr ? state->getChildByName ("OrvaneParametersNA") : nullptr;
            loaded = na != nullptr ? na->getStringAttribute ("Preset") : juce::String();
            return loaded.endsWith (expected);
        },
        10000))
        << loaded << " is not " << expected;
    orvane_test::savePng (host.grab(), "vst3_preset_loaded");
    plugin.releaseResources();
}

#endif
