// The built VST3 driven through the SDK's interfaces, as real hosts arrange and process its buses: what Ardour does
// for a mono track (it asks for stereo in, mono out, does not check the answer and processes with two output
// channels all the same), the mono and stereo arrangements of other hosts, and hosts that process with more or
// fewer channels than arranged. The plug-in always plays: a band out of use passes the input through exactly, a band
// boosting 1 kHz by 12 dB boosts every output channel by 12 dB.
#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include "AudioThreadProbe.h"
#include "PluginProcessor.h"
#include "Vst3DirectHost.h"

#include <cmath>
#include <vector>

#if ORVANE_HAS_PLUGIN_BUNDLES

namespace
{
using Steinberg::Vst::SpeakerArrangement;
namespace Speakers = Steinberg::Vst::SpeakerArr;

constexpr double kArrangementRate = 48000.0;
constexpr int kArrangementBlock = 512;
constexpr double kArrangementProbeHz = 1000.0;
// Far below the band's default threshold, so its dynamics leave the gain alone.
constexpr double kArrangementProbeLevel = 0.01;
// 100 periods of the probe at 48 kHz.
constexpr int kArrangementMeasured = 4800;

struct Arrangement
{
    std::vector<SpeakerArrangement> inputs, outputs;
};

struct HostCase
{
    const char* what;
    bool sideChainActive;
    std::vector<Arrangement> arrangements; // setBusArrangements calls in order, answers ignored
    std::vector<int> inputChannels;        // per input bus (main, side-chain), as passed to process
    std::vector<int> outputSources;        // per output channel: the main input channel whose audio it carries
    bool secondMainSilent;                 // the host passes nothing on a second main channel
    bool doublePrecision;
    bool startsProcessing; // calls setProcessing (true) before processing
};

/** A host's input: the probe on main channel 0, the probe at half level and shifted on channel 1 (or silence),
    a loud 3 kHz tone on the side-chain, which no band listens to. */
double hostInput (const HostCase& c, int bus, int channel, long sample)
{
    const auto t = (double)sample / kArrangementRate;
    if (bus == 1)
        return 0.25 * std::sin (juce::MathConstants<double>::twoPi * 3000.0 * t);
    if (channel > 0 && c.secondMainSilent)
        return 0.0;
    const auto level = channel == 0 ? kArrangementProbeLevel : 0.5 * kArrangementProbeLevel;
    return level * std::sin (juce::MathConstants<double>::twoPi * kArrangementProbeHz * t + 0.7 * channel);
}

/** Runs one host through its calls: the band out of use for a few blocks, then band 3 boosting 1 kHz by 12 dB
    from the parameter changes of one process call on. */
template <typename FloatType>
void runHost (orvane_test::Vst3Module& module, const HostCase& c, PluginProcessor& reference)
{
    using namespace Steinberg;
    orvane_test::Vst3Effect effect (module);
    ASSERT_TRUE (effect.isReady());

    // Ardour's order: the processing set-up right after initialising, then per arrangement the buses activated
    // and arranged, with an activation between two arrangements; Ardour never calls setProcessing.
    ASSERT_TRUE (
        effect.setUp (kArrangementRate, kArrangementBlock, c.doublePrecision ? Vst::kSample64 : Vst::kSample32));
    for (size_t i = 0; i < c.arrangements.size(); ++i)
    {
        if (i > 0)
        {
            ASSERT_TRUE (effect.activate (true));
            ASSERT_TRUE (effect.activate (false));
        }
        effect.component->activateBus (Vst::kAudio, Vst::kInput, 0, true);
        effect.component->activateBus (Vst::kAudio, Vst::kInput, 1, c.sideChainActive);
        effect.component->activateBus (Vst::kAudio, Vst::kOutput, 0, true);
        auto arrangement = c.arrangements[i];
        effect.processor->setBusArrangements (arrangement.inputs.data(), (int32)arrangement.inputs.size(),
                                              arrangement.outputs.data(), (int32)arrangement.outputs.size());
    }
    ASSERT_TRUE (effect.activate (true));
    if (c.startsProcessing)
        effect.startProcessing();
    const auto latency = (int)effect.processor->getLatencySamples();

    orvane_test::Vst3Buses<FloatType> inputs (c.inputChannels, kArrangementBlock);
    orvane_test::Vst3Buses<FloatType> outputs ({(int)c.outputSources.size()}, kArrangementBlock);
    const auto outputCount = (int)c.outputSources.size();

    // What each output channel carried and what its source input channel was, for the whole run.
    std::vector<std::vector<double>> heard ((size_t)outputCount), sent ((size_t)outputCount);
    long sample = 0, allocations = 0, systemCalls = 0;
    const auto play = [&] (int blocks, Vst::IParameterChanges* changes)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int bus = 0; bus < inputs.busCount(); ++bus)
                for (int ch = 0; ch < inputs.channelCount (bus); ++ch)
                    for (int i = 0; i < kArrangementBlock; ++i)
                        inputs.channel (bus, ch)[i] = (FloatType)hostInput (c, bus, ch, sample + i);
            // A host's output buffers hold whatever was there: the plug-in must write them.
            for (int ch = 0; ch < outputCount; ++ch)
                std::fill_n (outputs.channel (0, ch), kArrangementBlock, (FloatType)0.5);
            {
                // Whatever channels the host passes, the audio thread allocates nothing and makes no system call
                // once the first blocks have run.
                orvane_test::AudioThreadProbe probe;
                ASSERT_EQ (effect.process (inputs, outputs, b == 0 ? changes : nullptr), kResultTrue);
                if (sample >= 2 * kArrangementBlock)
                {
                    allocations += probe.allocations();
                    systemCalls += probe.systemCalls();
                }
            }
            for (int ch = 0; ch < outputCount; ++ch)
                for (int i = 0; i < kArrangementBlock; ++i)
                {
                    heard[(size_t)ch].push_back ((double)outputs.channel (0, ch)[i]);
                    sent[(size_t)ch].push_back (
                        (double)(FloatType)hostInput (c, 0, c.outputSources[(size_t)ch], sample + i));
                }
            sample += kArrangementBlock;
        }
    };
    const auto rms = [] (const std::vector<double>& x, size_t from, size_t count)
    {
        double sum = 0.0;
        for (size_t i = from; i < from + count; ++i)
            sum += x[i] * x[i];
        return std::sqrt (sum / (double)count);
    };

    // Every band out of use: each output channel is its source input, delayed by the latency, sample for sample.
    play (12, nullptr);
    ASSERT_LT (latency, 12 * kArrangementBlock - kArrangementMeasured);
    for (int ch = 0; ch < outputCount; ++ch)
    {
        const auto& out = heard[(size_t)ch];
        const auto& in = sent[(size_t)ch];
        const auto end = out.size();
        ASSERT_GT (rms (out, end - kArrangementMeasured, kArrangementMeasured),
                   0.5 * kArrangementProbeLevel / std::sqrt (2.0))
            << "output " << ch << " is silent";
        double worst = 0.0;
        for (size_t i = (size_t)latency; i < end; ++i)
            worst = std::max (worst, std::abs (out[i] - in[i - (size_t)latency]));
        EXPECT_LT (worst, 1.0e-6) << "output " << ch << " against input " << c.outputSources[(size_t)ch];
    }

    // Band 3 on at 1 kHz, +12 dB, static, from the host's parameter changes.
    orvane_test::Vst3ParameterChanges changes;
    const auto set = [&] (const char* id, float plain)
    {
        auto* parameter = reference.parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        changes.add (orvane_test::vst3ParameterId (id), parameter->convertTo0to1 (plain));
    };
    set ("freq03", 1000.0f);
    set ("gain03", 12.0f);
    set ("dynamic_on03", 0.0f);
    set ("bypass03", 0.0f);
    play (40, &changes);
    for (int ch = 0; ch < outputCount; ++ch)
    {
        const auto end = heard[(size_t)ch].size();
        const auto gain = 20.0 * std::log10 (rms (heard[(size_t)ch], end - kArrangementMeasured, kArrangementMeasured) /
                                             rms (sent[(size_t)ch], end - kArrangementMeasured - (size_t)latency,
                                                  kArrangementMeasured));
        EXPECT_NEAR (gain, 12.0, 0.2) << "output " << ch;
    }
    if (orvane_test::AudioThreadProbe::isAvailable())
    {
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (systemCalls, 0);
    }
}
} // namespace

ORVANE_THREADED_TEST (Vst3HostArrangements, EveryHostArrangementPlaysAndBoostsByTheBand)
{
    const SpeakerArrangement mono = Speakers::kMono, stereo = Speakers::kStereo, surround = Speakers::k51;
    // Columns: what, side-chain bus activated, setBusArrangements calls, input channels passed per bus, output
    // channels passed with the main input channel each carries, second main channel silent, 64-bit processing,
    // setProcessing called.
    const HostCase cases[] = {
        // Ardour's mono track with strict I/O (its default), as seen on its calls: stereo arranged, then a mono
        // output; it processes with a two-channel main input whose second channel is silent, a two-channel
        // side-chain and, although it asked for a mono output, a two-channel output bus of which it plays the first.
        {"Ardour mono track, strict I/O",
         true,
         {{{stereo, stereo}, {stereo}}, {{stereo, stereo}, {mono}}},
         {2, 2},
         {0, 0},
         true,
         false,
         false},
        {"Ardour mono track, strict I/O, 64-bit",
         true,
         {{{stereo, stereo}, {stereo}}, {{stereo, stereo}, {mono}}},
         {2, 2},
         {0, 0},
         true,
         true,
         false},
        // Hosts that process with the channels they arranged.
        {"stereo in, mono out", true, {{{stereo, stereo}, {mono}}}, {2, 2}, {0}, true, false, true},
        {"mono in, stereo out", true, {{{mono, stereo}, {stereo}}}, {1, 2}, {0, 0}, false, false, true},
        {"mono in, mono out", true, {{{mono, stereo}, {mono}}}, {1, 2}, {0}, false, false, true},
        {"stereo, side-chain active", true, {{{stereo, stereo}, {stereo}}}, {2, 2}, {0, 1}, false, false, true},
        {"stereo, side-chain active, 64-bit", true, {{{stereo, stereo}, {stereo}}}, {2, 2}, {0, 1}, false, true, true},
        {"stereo, side-chain inactive", false, {{{stereo, stereo}, {stereo}}}, {2, 0}, {0, 1}, false, false, true},
        // Hosts that process with other channel counts than arranged: extra input channels are not heard, a missing
        // one repeats the bus's last, and an output beyond the plug-in's carries its last channel.
        {"mono arranged, stereo passed", true, {{{mono, stereo}, {mono}}}, {2, 2}, {0, 0}, false, false, true},
        {"stereo arranged, mono passed", true, {{{stereo, stereo}, {stereo}}}, {1, 1}, {0}, false, false, true},
        // A layout the plug-in refuses leaves one the host's buffers are processed with.
        {"5.1 out refused, 5.1 passed",
         true,
         {{{stereo, stereo}, {surround}}},
         {2, 2},
         {0, 1, 1, 1, 1, 1},
         false,
         false,
         true},
    };

    orvane_test::Vst3Module module{juce::File (ORVANE_VST3_PATH)};
    ASSERT_NE (module.factory, nullptr) << ORVANE_VST3_PATH;
    PluginProcessor reference; // the ranges of the plug-in's parameters
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (c.doublePrecision)
            runHost<double> (module, c, reference);
        else
            runHost<float> (module, c, reference);
    }
}

#endif
