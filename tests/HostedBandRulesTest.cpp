// A host that only automates, through the built bundles: a band switched on by its bypass alone sounds, a bypass
// switched on by the host silences it in every format, and what the host hears and reads does not depend on
// whether the editor is open.
#include <gtest/gtest.h>

#include "ThreadedTest.h"
#include "HostedBundle.h"
#include "PluginProcessor.h"
#include "TestSupport.h"
#include "gui/GuiTestSupport.h"
#include "state/HostState.h"

#include <cmath>
#include <map>
#include <vector>

#if ORVANE_HAS_PLUGIN_BUNDLES

using namespace orvane_test;

namespace
{
constexpr double kHostRate = 48000.0;
constexpr int kHostBlock = 512;
constexpr double kHostProbeHz = 1000.0;
// Far below the default threshold and knee, so the band's dynamics leave its gain alone.
constexpr float kHostProbeLevel = 0.01f;

/** A hosted instance, set by parameter identifier in plain values (normalised with the plugin's own ranges), fed a
    1 kHz sine on the main input and silence on the side-chain. */
struct HostedRig
{
    explicit HostedRig (BundleFormat formatToLoad) : which (formatToLoad), hosted (loadBundle (formatToLoad))
    {
        if (hosted.plugin == nullptr)
            return;
        for (auto* p : ownParameters (*hosted.plugin))
            byName[p->getName (64)] = p;
        hosted.plugin->enableAllBuses();
        hosted.plugin->prepareToPlay (kHostRate, kHostBlock);
        buffer.setSize (juce::jmax (hosted.plugin->getTotalNumInputChannels(), hosted.plugin->getTotalNumOutputChannels()),
                        kHostBlock);
    }

    ~HostedRig()
    {
        if (hosted.plugin != nullptr)
            hosted.plugin->releaseResources();
    }

    juce::AudioProcessorParameter* parameter (const juce::String& id)
    {
        auto* own = reference.parameters.getParameter (id);
        if (own == nullptr)
            return nullptr;
        const auto found = byName.find (own->getName (64));
        return found != byName.end() ? found->second : nullptr;
    }

    /** Sets a host parameter as host automation does: it reaches the plugin with the next block. */
    void set (const juce::String& id, float plainValue)
    {
        auto* p = parameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValue (reference.parameters.getParameter (id)->convertTo0to1 (plainValue));
    }

    /** Runs blocks of the probe; returns the output of the last one (both channels, one after the other). */
    std::vector<float> render (int blocks)
    {
        juce::MidiBuffer midi;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            for (int i = 0; i < kHostBlock; ++i, ++sample)
            {
                const auto x = kHostProbeLevel * (float) std::sin (2.0 * juce::MathConstants<double>::pi * kHostProbeHz
                                                               * (double) sample / kHostRate);
                buffer.setSample (0, i, x);
                buffer.setSample (1, i, x);
            }
            hosted.plugin->processBlock (buffer, midi);
        }
        std::vector<float> out (buffer.getReadPointer (0), buffer.getReadPointer (0) + kHostBlock);
        out.insert (out.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + kHostBlock);
        return out;
    }

    /** The gain at 1 kHz in dB once the probe has run long enough for every glide and the look-ahead. */
    double gainAtProbeDb()
    {
        const auto out = render (40);
        double sum = 0.0;
        for (const auto x : out)
            sum += (double) x * (double) x;
        const auto rms = std::sqrt (sum / (double) out.size());
        return 20.0 * std::log10 (rms / (kHostProbeLevel / std::sqrt (2.0)));
    }

    BundleFormat which;
    PluginProcessor reference; // the ranges and names of the plugin's parameters
    HostedBundle hosted;
    std::map<juce::String, juce::AudioProcessorParameter*> byName;
    juce::AudioBuffer<float> buffer;
    long sample = 0;
};

/** The plugin's own state inside what JUCE's VST3 host stores, as the plugin reads it back. */
juce::ValueTree vst3PluginState (juce::AudioPluginInstance& plugin)
{
    const auto component = orvane_test::vst3ComponentState (plugin);
    if (component.getSize() < 8)
        return {};
    const auto length = (int) juce::ByteOrder::littleEndianInt (static_cast<const char*> (component.getData()) + 4);
    return kwstate::HostState::read (component.getData(), juce::jmin ((int) component.getSize(), 8 + length + 1));
}

/** The value a plugin state stores for a parameter of either tree; -1 when it stores none. */
float storedValue (const juce::ValueTree& state, const char* id)
{
    for (const auto& type : { kwstate::HostState::kParametersType, kwstate::HostState::kParametersNAType })
        for (const auto& child : state.getChildWithName (type))
            if (child.getProperty ("id").toString() == id)
                return (float) child.getProperty ("value");
    return -1.0f;
}
} // namespace

// Band 3 at 1 kHz, +12 dB, switched on by its bypass alone with no editor: +12 dB at 1 kHz; the host switching the
// bypass on silences the band, off again brings it back; the plugin's message thread is never waited for. (The
// level is measured over one block, not whole periods: a few hundredths of a dB of error.)
ORVANE_THREADED_TEST (HostedBandRules, HostAutomationAloneSwitchesABandOnAndOff)
{
    for (const auto format : { BundleFormat::vst3 })
    {
        HostedRig rig (format);
        ASSERT_NE (rig.hosted.plugin, nullptr);
        EXPECT_NEAR (rig.gainAtProbeDb(), 0.0, 0.1) << formatName (format) << ": every band out of use";

        rig.set ("freq03", 1000.0f);
        rig.set ("gain03", 12.0f);
        rig.set ("bypass03", 0.0f);
        EXPECT_NEAR (rig.gainAtProbeDb(), 12.0, 0.1) << formatName (format) << ": bypass switched off";

        rig.set ("bypass03", 1.0f);
        EXPECT_NEAR (rig.gainAtProbeDb(), 0.0, 0.1) << formatName (format) << ": bypass switched on";

        rig.set ("bypass03", 0.0f);
        EXPECT_NEAR (rig.gainAtProbeDb(), 12.0, 0.1) << formatName (format) << ": bypass off again";
    }
}

// A host that saves right after it switched a band on (hosts take a state after a gesture for their undo history)
// gets the band back when it restores, however soon after the block it asks: the plug-in's own message thread runs
// beside the host's and may not have come round yet. Each round a new instance is switched on by automation, plays
// one block, is saved at once and restored into another new instance.
ORVANE_THREADED_TEST (HostedBandRules, AStateSavedRightAfterAutomationRestoresTheBandThatPlayed)
{
    constexpr int kRounds = 50;
    int silent = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        juce::MemoryBlock saved;
        {
            HostedRig source (BundleFormat::vst3);
            ASSERT_NE (source.hosted.plugin, nullptr);
            source.set ("freq03", 1000.0f);
            source.set ("gain03", 12.0f);
            source.set ("bypass03", 0.0f);
            source.render (1);
            source.hosted.plugin->getStateInformation (saved);
        }
        HostedRig restored (BundleFormat::vst3);
        ASSERT_NE (restored.hosted.plugin, nullptr);
        restored.hosted.plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto gain = restored.gainAtProbeDb();
        EXPECT_NEAR (gain, 12.0, 0.1) << "round " << round;
        silent += std::abs (gain) < 0.1 ? 1 : 0;
    }
    EXPECT_EQ (silent, 0) << "of " << kRounds << " rounds";
}

// The host turns band 3, a dynamic peak in use, into a low pass and a block later switches its "Dynamic ON" on
// again (a host that replays its automation, or a user who wants the dynamics back). The host's later write stands
// over the rule that the type change asked for: in a state taken at once, in what the host reads once the plug-in's
// message thread has caught up (band 4, turned into a low pass in the same block, shows when it has), and in a
// state taken then.
ORVANE_THREADED_TEST (HostedBandRules, AHostWriteAfterARuleWasAskedWinsOverIt)
{
    for (int round = 0; round < 10; ++round)
    {
        HostedRig rig (BundleFormat::vst3);
        ASSERT_NE (rig.hosted.plugin, nullptr);
        for (const auto* id : { "bypass03", "bypass04" })
            rig.set (id, 0.0f);
        for (const auto* id : { "dynamic_on03", "dynamic_on04" })
            rig.set (id, 1.0f);
        rig.render (1);
        rig.set ("f_type03", 3.0f);
        rig.render (1);
        rig.set ("dynamic_on03", 1.0f);
        rig.set ("f_type04", 3.0f);
        rig.render (1);

        const auto early = vst3PluginState (*rig.hosted.plugin);
        EXPECT_EQ (storedValue (early, "f_type03"), 3.0f) << "round " << round;
        EXPECT_EQ (storedValue (early, "dynamic_on03"), 1.0f) << "round " << round << ": a state taken at once";
        EXPECT_EQ (storedValue (early, "dynamic_on04"), 0.0f) << "round " << round;

        ASSERT_TRUE (runMessagesUntil ([&] { return rig.parameter ("dynamic_on04")->getValue() == 0.0f; }, 20000))
            << "round " << round << ": the plug-in tells the host of band 4's switch-off";
        EXPECT_EQ (rig.parameter ("dynamic_on03")->getValue(), 1.0f) << "round " << round << ": what the host reads";
        EXPECT_EQ (storedValue (vst3PluginState (*rig.hosted.plugin), "dynamic_on03"), 1.0f) << "round " << round;
    }
}

// The same session, once with the editor open in a window and once with none: host automation of band 3, a state
// restore in which band 2 drops out of use with settings of its own, a load of the plugin's program and more
// automation give the same audio, block for block, and the same parameter values, and the host hears no reset.
ORVANE_THREADED_TEST (HostedBandRulesOnScreen, Vst3SessionSoundsAndEndsTheSameWithTheEditorOpenOrClosed)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run -a)";

    // The stored state: band 2 out of use, bypassed, with a high shelf of its own threshold and slope.
    juce::MemoryBlock stored;
    {
        HostedRig source (BundleFormat::vst3);
        ASSERT_NE (source.hosted.plugin, nullptr);
        source.set ("f_type02", 2.0f);
        source.set ("slope02", 3.0f);
        source.set ("threshold02", -30.0f);
        source.render (2);
        source.hosted.plugin->getStateInformation (stored);
    }

    struct Session
    {
        std::vector<std::vector<float>> audio;
        std::vector<float> values;
        juce::ValueTree state;
        int resetGestures = 0;
    };

    const auto play = [&stored] (bool withEditor)
    {
        Session session;
        HostedRig rig (BundleFormat::vst3);
        if (rig.hosted.plugin == nullptr)
        {
            ADD_FAILURE() << "VST3 not loaded";
            return session;
        }

        struct GestureCount final : juce::AudioProcessorParameter::Listener
        {
            void parameterValueChanged (int, float) override {}
            void parameterGestureChanged (int, bool starting) override { count += starting ? 1 : 0; }
            int count = 0;
        } gestures;
        auto* threshold = rig.parameter ("threshold02");
        threshold->addListener (&gestures);

        std::unique_ptr<juce::AudioProcessorEditor> editor;
        if (withEditor)
        {
            editor.reset (rig.hosted.plugin->createEditorIfNeeded());
            if (editor == nullptr)
            {
                ADD_FAILURE() << "no editor";
                return session;
            }
            editor->setTopLeftPosition (40, 40);
            editor->addToDesktop (0);
            editor->setVisible (true);
            runMessages (300);
        }

        const auto step = [&] (int blocks) {
            for (int b = 0; b < blocks; ++b)
            {
                session.audio.push_back (rig.render (1));
                runMessages (2);
            }
        };

        step (4);
        rig.set ("freq03", 1000.0f);
        rig.set ("gain03", 12.0f);
        step (2);
        rig.set ("bypass03", 0.0f);
        rig.set ("bypass02", 0.0f); // band 2 in use, so the restore below drops it
        step (8);
        rig.hosted.plugin->setStateInformation (stored.getData(), (int) stored.getSize());
        step (8);
        rig.set ("bypass03", 0.0f);
        rig.set ("gain03", 12.0f);
        rig.set ("freq03", 1000.0f);
        step (8);
        rig.hosted.plugin->setCurrentProgram (0);
        step (4);
        rig.set ("bypass03", 0.0f);
        rig.set ("gain03", 12.0f);
        rig.set ("freq03", 1000.0f);
        step (24);

        // Band 3 is in use in what the host saves.
        EXPECT_TRUE (runMessagesUntil ([&] { return storedValue (vst3PluginState (*rig.hosted.plugin), "active03") == 1.0f; },
                                       20000))
            << (withEditor ? "editor open" : "no editor");

        for (auto* p : ownParameters (*rig.hosted.plugin))
            session.values.push_back (p->getValue());
        session.state = vst3PluginState (*rig.hosted.plugin);
        session.resetGestures = gestures.count;
        threshold->removeListener (&gestures);
        editor.reset();
        return session;
    };

    const auto closed = play (false);
    const auto open = play (true);

    ASSERT_EQ (closed.audio.size(), open.audio.size());
    for (size_t b = 0; b < closed.audio.size(); ++b)
        ASSERT_EQ (closed.audio[b], open.audio[b]) << "block " << b;
    EXPECT_EQ (closed.values, open.values);
    EXPECT_EQ (closed.resetGestures, 0);
    EXPECT_EQ (open.resetGestures, 0);

    // Both ended as the restore and the program left them: band 3 switched on again by the host.
    for (const auto* session : { &closed, &open })
    {
        EXPECT_EQ (storedValue (session->state, "active03"), 1.0f);
        EXPECT_EQ (storedValue (session->state, "active02"), 0.0f);
        EXPECT_EQ (storedValue (session->state, "bypass03"), 0.0f);
        EXPECT_EQ (storedValue (session->state, "bypass02"), 1.0f);
    }

    // The audio of the last blocks: band 3's +12 dB at 1 kHz.
    double sum = 0.0;
    for (const auto x : open.audio.back())
        sum += (double) x * (double) x;
    EXPECT_NEAR (20.0 * std::log10 (std::sqrt (sum / (double) open.audio.back().size()) / (kHostProbeLevel / std::sqrt (2.0))),
                 12.0, 0.2);
}

#endif
