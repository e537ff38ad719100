#include <gtest/gtest.h>

#include "PluginProcessor.h"
#include "TestSupport.h"
#include "ThreadedTest.h"
#include "state/HostState.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using orvane_test::runMessages;
using orvane_test::setPlain;

/** Prepares a processor for stereo in/out with a stereo side-chain and lets it report its latency. */
void prepareStereo (PluginProcessor& p, double rate, int block)
{
    orvane_test::prepareStereoWithSideChain (p, rate, block);
    orvane_test::runMessagesPastPostedWork();
}

/** Feeds `input` (one channel, copied to both main and side-chain channels) through in blocks of `block`. */
std::vector<float> render (PluginProcessor& p, const std::vector<float>& input, int block)
{
    std::vector<float> out (input.size());
    juce::MidiBuffer midi;
    for (size_t start = 0; start < input.size(); start += (size_t) block)
    {
        const auto n = (int) std::min<size_t> ((size_t) block, input.size() - start);
        juce::AudioBuffer<float> buffer (4, n);
        for (int ch = 0; ch < 4; ++ch)
            for (int i = 0; i < n; ++i)
                buffer.setSample (ch, i, input[start + (size_t) i]);
        p.processBlock (buffer, midi);
        for (int i = 0; i < n; ++i)
            out[start + (size_t) i] = buffer.getSample (0, i);
    }
    return out;
}

double rmsDb (const std::vector<float>& x, size_t from)
{
    double sum = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        sum += (double) x[i] * x[i];
    return 10.0 * std::log10 (sum / (double) (x.size() - from));
}

/** The latency a preparation at rate reports with a look-ahead of ms and zero latency off. */
int latencyAt (double rate, float ms)
{
    return (int) std::floor (rate * (double) ms / 1000.0 + 1.0e-9) + (int) std::floor (rate / 1000.0);
}

/** A host's listener that, on the next latency change it hears on the message thread, runs `onChange` there. */
struct HostOnLatencyChange final : juce::AudioProcessorListener
{
    std::function<void()> onChange;
    std::atomic<bool> armed{false};

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged && juce::MessageManager::existsAndIsCurrentThread() && armed.exchange (false))
            onChange();
    }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
};
} // namespace

TEST (PluginProcessor, FreshInstanceShowsOnlyTheHostTree)
{
    PluginProcessor p;
    EXPECT_EQ (p.getName(), "Orvane");
    ASSERT_EQ (p.getBusCount (true), 2);
    ASSERT_EQ (p.getBusCount (false), 1);
    const char* names[] = { "Input", "Aux" };
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (p.getBus (true, i)->getName(), names[i]);
        EXPECT_EQ (p.getBus (true, i)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    }
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (p.getParameters().size(), 283);
    for (auto* parameter : p.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID();
        EXPECT_EQ (p.parametersNA.getParameter (id), nullptr) << id;
        EXPECT_EQ (p.state.getParameter (id), nullptr) << id;
    }
    // The factory "Default" is loaded at construction.
    ASSERT_TRUE (p.presetManager.getEmbeddedText ("Default.preset").isNotEmpty());
    EXPECT_EQ (p.parametersNA.state.getProperty ("Preset").toString(), "Default");
}

TEST (PluginProcessor, ReportsLatencyAndDelaysTheInputByIt)
{
    PluginProcessor p;
    prepareStereo (p, 48000.0, 512);
    EXPECT_EQ (p.getLatencySamples(), 528);

    std::vector<float> input (4096, 0.0f);
    input[100] = 1.0f;
    const auto out = render (p, input, 512);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_NEAR (out[i], i == 628 ? 1.0f : 0.0f, 1e-6f) << i;
}

// Hosts read the latency right after prepareToPlay: it is there before any message is handled, for every
// look-ahead and latency mode: the look-ahead in whole samples plus one 1 ms sub-block unless zero latency is on.
TEST (PluginProcessor, LatencyIsReportedInsidePrepare)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (const float lookaheadMs : { 0.0f, 0.1f, 1.0f, 10.0f, 20.0f })
            for (const bool zeroLatency : { false, true })
            {
                PluginProcessor p;
                setPlain (p.parameters, "dyn_lookahead", lookaheadMs);
                setPlain (p.parameters, "zero_latency", zeroLatency ? 1.0f : 0.0f);
                p.prepareToPlay (rate, 256);
                const auto lookahead = (int) std::floor (rate * (double) lookaheadMs / 1000.0 + 1.0e-9);
                const auto subBlock = (int) std::floor (rate / 1000.0);
                EXPECT_EQ (p.getLatencySamples(), lookahead + (zeroLatency ? 0 : subBlock))
                    << rate << " Hz, " << lookaheadMs << " ms, zero latency " << zeroLatency;
            }
}

// A latency-changing parameter moved while playing reaches the host from the message thread, without a new
// prepare; the audio thread never reports anything itself.
TEST (PluginProcessor, ALatencyChangeIsReportedFromTheMessageThread)
{
    PluginProcessor p;
    prepareStereo (p, 48000.0, 512);
    ASSERT_EQ (p.getLatencySamples(), 480 + 48);
    setPlain (p.parameters, "dyn_lookahead", 5.0f);
    EXPECT_EQ (p.getLatencySamples(), 480 + 48) << "nothing reported from inside the listener";
    orvane_test::runMessagesUntil ([&] { return p.getLatencySamples() != 480 + 48; }, 20000);
    EXPECT_EQ (p.getLatencySamples(), 240 + 48);
    setPlain (p.parameters, "zero_latency", 1.0f);
    orvane_test::runMessagesUntil ([&] { return p.getLatencySamples() != 240 + 48; }, 20000);
    EXPECT_EQ (p.getLatencySamples(), 240);
}

// Hosts activate a plug-in on a thread of their own while its message thread runs: there the controller's timer
// reports the look-ahead the host automates. The two never hand the latency to the processor at once, and once
// the automation rests, each preparation has reported its own latency when it returns, whatever the timer does.
ORVANE_THREADED_TEST (PluginProcessor, APreparationOnAHostThreadAndTheTimersReportsNeverMeet)
{
    PluginProcessor p;
    prepareStereo (p, 48000.0, 512);
    constexpr double rates[] = {96000.0, 44100.0};

    std::atomic<bool> automating{true}, stop{false};
    std::atomic<int> preparations{0}, wrongAfterPrepare{0};
    std::atomic<double> lastRate{48000.0};
    std::thread host (
        [&]
        {
            for (int i = 0; !stop.load(); ++i)
            {
                const bool checks = !automating.load();
                const double rate = rates[i % 2];
                p.prepareToPlay (rate, 256);
                lastRate.store (rate);
                if (checks && p.getLatencySamples() != latencyAt (rate, 10.0f))
                    ++wrongAfterPrepare;
                if (checks)
                    ++preparations;
            }
        });

    // The host automates the look-ahead through a few dozen of the timer's reports, then leaves it at 10 ms.
    for (int round = 0; round < 40; ++round)
    {
        setPlain (p.parameters, "dyn_lookahead", round % 2 == 0 ? 5.0f : 10.0f);
        orvane_test::runMessagesPastTimersDueWithin (kwp::Controller<double>::kHandOverIntervalMs);
    }
    setPlain (p.parameters, "dyn_lookahead", 10.0f);
    orvane_test::runMessagesPastTimersDueWithin (kwp::Controller<double>::kHandOverIntervalMs);
    automating.store (false);
    const bool preparedAfter = orvane_test::runMessagesUntil ([&] { return preparations.load() >= 20; }, 60000);
    stop.store (true);
    host.join();

    EXPECT_TRUE (preparedAfter);
    EXPECT_EQ (wrongAfterPrepare.load(), 0) << "a host read another latency right after its preparation";
    const auto expected = latencyAt (lastRate.load(), 10.0f);
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return p.getLatencySamples() == expected; }, 20000))
        << p.getLatencySamples() << " instead of " << expected;
}

// The message thread's report may be inside the host, waiting for a lock the host holds while it prepares on its
// own thread. The preparation must not wait for that report without end (both would hang): it returns, and the
// message thread reports the prepared latency as soon as the host lets it go on.
ORVANE_THREADED_TEST (PluginProcessor, APreparationDoesNotWaitForeverForAReportStuckInTheHost)
{
    PluginProcessor p;
    prepareStereo (p, 48000.0, 512);
    std::mutex hostLock;
    std::atomic<bool> locked{false}, reportInHost{false}, prepared{false};
    HostOnLatencyChange listener;
    // Relaxed: a host holding its lock learns nothing from the plug-in's report, so this signal, which only makes
    // the preparation start while the report waits, must not order the two for the thread sanitizer either.
    listener.onChange = [&]
    {
        reportInHost.store (true, std::memory_order_relaxed);
        const std::lock_guard<std::mutex> wait (hostLock);
    };
    p.addListener (&listener);

    std::thread host (
        [&]
        {
            const std::lock_guard<std::mutex> hold (hostLock);
            locked.store (true);
            if (orvane_test::waitUntil ([&] { return reportInHost.load (std::memory_order_relaxed); }))
                p.prepareToPlay (96000.0, 256);
            prepared.store (true);
        });
    ASSERT_TRUE (orvane_test::waitUntil ([&] { return locked.load(); }));
    listener.armed.store (true);
    setPlain (p.parameters, "dyn_lookahead", 5.0f);
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return prepared.load(); }, 60000));
    host.join();
    EXPECT_TRUE (reportInHost.load());

    EXPECT_TRUE (
        orvane_test::runMessagesUntil ([&] { return p.getLatencySamples() == latencyAt (96000.0, 5.0f); }, 20000))
        << p.getLatencySamples();
    p.removeListener (&listener);
}

// A host may prepare again from inside the latency notification, on the thread that reported it: that preparation
// reports its own latency before it returns, and nothing waits on itself.
TEST (PluginProcessor, APreparationInsideTheLatencyNotificationReportsItsOwnLatency)
{
    PluginProcessor p;
    prepareStereo (p, 48000.0, 512);
    std::atomic<int> afterPrepare{-1};
    HostOnLatencyChange listener;
    listener.onChange = [&]
    {
        p.prepareToPlay (96000.0, 256);
        afterPrepare.store (p.getLatencySamples());
    };
    p.addListener (&listener);
    listener.armed.store (true);
    setPlain (p.parameters, "dyn_lookahead", 5.0f);
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return afterPrepare.load() >= 0; }, 20000));
    EXPECT_EQ (afterPrepare.load(), latencyAt (96000.0, 5.0f));
    // Whatever the timer reports afterwards, the processor ends with that latency.
    orvane_test::runMessagesPastTimersDueWithin (kwp::Controller<double>::kHandOverIntervalMs);
    EXPECT_TRUE (orvane_test::runMessagesUntil ([&] { return p.getLatencySamples() == latencyAt (96000.0, 5.0f); },
                                                20000))
        << p.getLatencySamples();
    p.removeListener (&listener);
}

// A block longer than prepared, also one longer than the work buffer's reserve of 8192 samples (walked in pieces),
// comes out whole: every impulse exactly one latency later.
TEST (PluginProcessor, LongerBlockThanPreparedIsProcessedWhole)
{
    for (const int length : { 1024, 20000 })
    {
        PluginProcessor p;
        prepareStereo (p, 48000.0, 512);
        std::vector<float> input ((size_t) length, 0.0f);
        for (const size_t at : { 0u, 9000u, 17000u })
            if (at < input.size())
                input[at] = 1.0f;
        const auto out = render (p, input, length);
        for (size_t i = 0; i < out.size(); ++i)
        {
            const bool impulse = i >= 528 && input[i - 528] == 1.0f;
            ASSERT_NEAR (out[i], impulse ? 1.0f : 0.0f, 1e-6f) << "block of " << length << ", sample " << i;
        }
    }
}

TEST (PluginProcessor, ActiveBandChangesTheLevelByItsGain)
{
    PluginProcessor p;
    setPlain (p.parametersNA, "active00", 1.0f);
    setPlain (p.parameters, "bypass00", 0.0f);
    setPlain (p.parameters, "dynamic_on00", 0.0f);
    setPlain (p.parameters, "freq00", 1000.0f);
    setPlain (p.parameters, "gain00", 6.0f);
    prepareStereo (p, 48000.0, 512);

    std::vector<float> sine (48000);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.25f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) i / 48000.0);
    const auto out = render (p, sine, 512);
    EXPECT_NEAR (rmsDb (out, 24000) - rmsDb (sine, 24000), 6.0, 0.1);
}

TEST (PluginProcessor, LayoutsAcceptedAndRefused)
{
    PluginProcessor p;
    using Set = juce::AudioChannelSet;
    const auto layoutOf = [] (Set in, Set side, Set out) {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.inputBuses.add (side);
        l.outputBuses.add (out);
        return l;
    };
    for (auto main : { Set::mono(), Set::stereo() })
        for (auto side : { Set::disabled(), Set::mono(), Set::stereo() })
            for (auto out : {Set::mono(), Set::stereo()})
                EXPECT_TRUE (p.checkBusesLayoutSupported (layoutOf (main, side, out)));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::createLCR(), Set::stereo())));
    EXPECT_FALSE (p.checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::disabled(), Set::create5point1())));
}

// Hosts give a mono track stereo in with a mono out (the second input channel unconnected) or mono in with a stereo
// out. Either sounds exactly as a mono input does: in every channel mode of a band, and with that band's dynamics
// listening to the side-chain, whose host channels follow all of the main input's.
TEST (PluginProcessor, MonoTrackArrangementsSoundAsAMonoInput)
{
    using Set = juce::AudioChannelSet;
    struct Arrangement
    {
        const char* what;
        Set main, out;
    };
    const Arrangement arrangements[] = {
        {"mono in, mono out", Set::mono(), Set::mono()},
        {"stereo in, mono out", Set::stereo(), Set::mono()},
        {"mono in, stereo out", Set::mono(), Set::stereo()},
    };
    constexpr int kBlock = 256, kBlocks = 24;
    const auto signal = [] (double hz, double level, int i)
    { return (float)(level * std::sin (juce::MathConstants<double>::twoPi * hz * i / 48000.0)); };

    for (int mode = 0; mode < 5; ++mode)
    {
        std::vector<float> reference;
        for (const auto& arrangement : arrangements)
        {
            SCOPED_TRACE (std::string (arrangement.what) + ", channel mode " + std::to_string (mode));
            PluginProcessor p;
            setPlain (p.parametersNA, "active00", 1.0f);
            setPlain (p.parameters, "bypass00", 0.0f);
            setPlain (p.parameters, "freq00", 1000.0f);
            setPlain (p.parameters, "gain00", 6.0f);
            setPlain (p.parameters, "lr_type00", (float)mode);
            setPlain (p.parameters, "threshold00", -40.0f);
            setPlain (p.parameters, "side_chain", 1.0f);

            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (arrangement.main);
            layout.inputBuses.add (Set::stereo());
            layout.outputBuses.add (arrangement.out);
            ASSERT_TRUE (p.setBusesLayout (layout));
            p.prepareToPlay (48000.0, kBlock);
            orvane_test::runMessagesPastPostedWork();

            const auto mainChannels = arrangement.main.size();
            juce::AudioBuffer<float> buffer (juce::jmax (mainChannels + 2, arrangement.out.size()), kBlock);
            juce::MidiBuffer midi;
            std::vector<float> in, out;
            for (int block = 0; block < kBlocks; ++block)
            {
                buffer.clear();
                for (int i = 0; i < kBlock; ++i)
                {
                    const auto n = block * kBlock + i;
                    buffer.setSample (0, i, signal (1000.0, 0.1, n) + signal (150.0, 0.1, n));
                    // What a host leaves on an unconnected second input: nothing the track plays may hear it.
                    if (mainChannels > 1)
                        buffer.setSample (1, i, signal (1000.0, 0.8, n));
                    // The side-chain rises over the run, so the dynamics move the band.
                    const auto ramp = (double)n / (double)(kBlocks * kBlock);
                    buffer.setSample (mainChannels, i, signal (1000.0, ramp, n));
                    buffer.setSample (mainChannels + 1, i, signal (1000.0, 0.5 * ramp, n));
                }
                in.insert (in.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
                p.processBlock (buffer, midi);
                out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
            }

            if (reference.empty())
            {
                // A stereo, left or mid band is heard on a mono signal; a right or side band leaves it as it is.
                const auto latency = (size_t)p.getLatencySamples();
                float moved = 0.0f;
                for (size_t i = latency; i < out.size(); ++i)
                    moved = std::max (moved, std::abs (out[i] - in[i - latency]));
                if (mode == 0 || mode == 1 || mode == 3)
                    EXPECT_GT (moved, 0.01f);
                else
                    EXPECT_EQ (moved, 0.0f);
                reference = out;
                continue;
            }
            ASSERT_EQ (out.size(), reference.size());
            for (size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ (out[i], reference[i]) << "sample " << i;
        }
    }
}

TEST (PluginProcessor, UnpreparedOrMismatchedBlocksPassUntouched)
{
    PluginProcessor p;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 64);
    for (int i = 0; i < 64; ++i)
    {
        buffer.setSample (0, i, (float) i);
        buffer.setSample (1, i, (float) -i);
    }
    juce::AudioBuffer<float> original (buffer);
    p.processBlock (buffer, midi); // before prepareToPlay
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (buffer.getSample (ch, i), original.getSample (ch, i));

    prepareStereo (p, 48000.0, 64); // stereo + stereo side-chain: four host channels expected
    juce::AudioBuffer<float> narrow (original);
    p.processBlock (narrow, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ (narrow.getSample (ch, i), original.getSample (ch, i));
}

TEST (PluginProcessor, BypassDelaysTheDryPathByTheLatency)
{
    PluginProcessor p;
    prepareStereo (p, 48000.0, 256);
    juce::MidiBuffer midi;
    std::vector<float> left;
    for (int block = 0; block < 4; ++block)
    {
        juce::AudioBuffer<float> buffer (4, 256);
        buffer.clear();
        if (block == 0)
            buffer.setSample (0, 10, 1.0f);
        p.processBlockBypassed (buffer, midi);
        for (int i = 0; i < 256; ++i)
            left.push_back (buffer.getSample (0, i));
    }
    EXPECT_FLOAT_EQ (left[10 + 528], 1.0f);
    EXPECT_FLOAT_EQ (left[10], 0.0f);
}

TEST (PluginProcessor, HostStateRoundTripRestoresBothTrees)
{
    PluginProcessor source;
    setPlain (source.parameters, "freq03", 2345.6f);
    setPlain (source.parameters, "output_gain", -3.5f);
    setPlain (source.parametersNA, "active02", 1.0f);
    setPlain (source.parametersNA, "fft_tilt", 1.0f);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);

    PluginProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    for (auto* tree : { &source.parameters, &source.parametersNA })
    {
        auto& other = tree == &source.parameters ? restored.parameters : restored.parametersNA;
        for (const auto child : tree->state)
        {
            const auto id = child.getProperty ("id").toString();
            if (id.isNotEmpty())
            {
                EXPECT_FLOAT_EQ (tree->getRawParameterValue (id)->load(), other.getRawParameterValue (id)->load()) << id;
            }
        }
    }
    EXPECT_EQ (restored.parametersNA.state.getProperty ("Preset").toString(), "Default");
}

TEST (PluginProcessor, BrokenStateBlocksChangeNothing)
{
    PluginProcessor source;
    setPlain (source.parameters, "freq01", 333.0f);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);

    PluginProcessor p;
    juce::MemoryBlock before;
    p.getStateInformation (before); // the first save writes every parameter into the trees
    p.getStateInformation (before);

    juce::Random random (7);
    const auto expectUnchanged = [&] (const void* data, int size) {
        p.setStateInformation (data, size);
        juce::MemoryBlock after;
        p.getStateInformation (after);
        ASSERT_EQ (after, before) << "a broken block of " << size << " bytes changed the state";
    };
    // Every truncation of a good block, and blocks of random bytes.
    for (int size = 0; size < (int) saved.getSize() - 1; size += 7)
        expectUnchanged (saved.getData(), size);
    for (int trial = 0; trial < 300; ++trial)
    {
        juce::MemoryBlock junk ((size_t) (1 + random.nextInt (600)));
        random.fillBitsRandomly (junk.getData(), junk.getSize());
        expectUnchanged (junk.getData(), (int) junk.getSize());
    }
    // A root without the parameter trees leaves the current values in place.
    juce::MemoryBlock empty;
    kwstate::HostState::write (juce::ValueTree ("Other"), juce::ValueTree ("Other2"), {}, empty);
    p.setStateInformation (empty.getData(), (int) empty.getSize());
    EXPECT_NEAR (p.parameters.getRawParameterValue ("freq01")->load(), 1000.0f, 0.01f);
}

TEST (PluginProcessor, HostileInputStaysFiniteAndRecovers)
{
    PluginProcessor p;
    for (int b = 0; b < 8; ++b)
    {
        const juce::String s = "0" + juce::String (b);
        setPlain (p.parametersNA, "active" + s, 1.0f);
        setPlain (p.parameters, "bypass" + s, 0.0f);
        setPlain (p.parameters, "dynamic_on" + s, 1.0f);
        setPlain (p.parameters, "freq" + s, 50.0f * (float) (b + 1) * (float) (b + 1));
        setPlain (p.parameters, "gain" + s, b % 2 == 0 ? 12.0f : -12.0f);
        setPlain (p.parameters, "threshold" + s, -40.0f);
    }
    prepareStereo (p, 48000.0, 512);

    std::vector<float> hostile (48000 * 10);
    for (size_t i = 0; i < hostile.size(); ++i)
        hostile[i] = (i / 50) % 2 == 0 ? 1.0f : -1.0f; // full-scale square
    for (size_t i = 1000; i < 1100; ++i)
        hostile[i] = std::numeric_limits<float>::quiet_NaN();
    for (size_t i = 5000; i < 5010; ++i)
        hostile[i] = std::numeric_limits<float>::infinity();
    for (size_t i = 9000; i < 12000; ++i)
        hostile[i] = 1.0e-40f; // denormal
    auto out = render (p, hostile, 512);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_TRUE (std::isfinite (out[i]) && std::abs (out[i]) < 100.0f) << i;

    std::vector<float> clean (48000 * 2);
    for (size_t i = 0; i < clean.size(); ++i)
        clean[i] = 0.1f * (float) std::sin (0.05 * (double) i);
    out = render (p, clean, 512);
    for (size_t i = 48000; i < out.size(); ++i)
        ASSERT_TRUE (std::isfinite (out[i]) && std::abs (out[i]) < 10.0f) << i;
}
