// Validates the built VST3 and LV2 bundles the way a host (and a plugin validator) would: bus layouts,
// parameters and their defaults, state round trips, odd block sizes and sample rates, parameter fuzzing
// and the reported latency against the delay measured on an impulse.
#include "ThreadedTest.h"
#include <gtest/gtest.h>

#include "HostedBundle.h"
#include "PluginProcessor.h"

#include <cmath>
#include <map>
#include <vector>

#if ORVANE_HAS_PLUGIN_BUNDLES

namespace
{
using orvane_test::BundleFormat;
using BusesLayout = juce::AudioProcessor::BusesLayout;

constexpr int kOwnParameterCount = 283;

BusesLayout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& side, const juce::AudioChannelSet& out)
{
    BusesLayout layout;
    layout.inputBuses.add (in);
    layout.inputBuses.add (side);
    layout.outputBuses.add (out);
    return layout;
}

juce::String describe (const BusesLayout& layout)
{
    auto name = [] (const juce::AudioChannelSet& set) { return set.isDisabled() ? juce::String ("disabled") : set.getDescription(); };
    return name (layout.inputBuses[0]) + " in, " + name (layout.inputBuses[1]) + " side-chain, " + name (layout.outputBuses[0]) + " out";
}

/** Lets the host side deliver what the plugins' own message threads have posted (latency reports). */
void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** A host-sized buffer: room for every input channel (main and side-chain) and every output channel. */
juce::AudioBuffer<float> makeHostBuffer (const juce::AudioProcessor& plugin, int numSamples)
{
    return juce::AudioBuffer<float> (juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels()), numSamples);
}

void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float level)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, level * (2.0f * random.nextFloat() - 1.0f));
}

/** Index of the first non-finite output sample, or -1. */
int firstNonFinite (const juce::AudioBuffer<float>& buffer, int outputChannels)
{
    for (int ch = 0; ch < outputChannels; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return i;
    return -1;
}

/** Sets every parameter of the processor itself to a random normalised value, as a fuzzing host would. */
void randomiseOwnParameters (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    for (auto* p : orvane_test::ownParameters (plugin))
        p->setValue (random.nextFloat());
}

/** Runs numBlocks blocks of seeded noise (main and side-chain) and returns the main output, channel after
    channel, so two runs can be compared sample by sample. */
std::vector<float> renderNoise (juce::AudioPluginInstance& plugin, int seed, int numBlocks, int blockSize)
{
    juce::Random random (seed);
    auto buffer = makeHostBuffer (plugin, blockSize);
    juce::MidiBuffer midi;
    std::vector<float> out;
    for (int block = 0; block < numBlocks; ++block)
    {
        fillNoise (buffer, random, 0.3f);
        plugin.processBlock (buffer, midi);
        for (int ch = 0; ch < plugin.getMainBusNumOutputChannels(); ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + blockSize);
    }
    return out;
}

/** Delay, in samples, of a unit impulse fed to both main channels (side-chain silent), taken as the first
    output sample above half scale on channel 0; -1 if none turns up within maxDelay samples. Also returns
    the peak seen. */
int measureImpulseDelay (juce::AudioPluginInstance& plugin, int blockSize, int maxDelay, float& peak)
{
    auto buffer = makeHostBuffer (plugin, blockSize);
    juce::MidiBuffer midi;
    int delay = -1;
    peak = 0.0f;
    for (int start = 0; start <= maxDelay; start += blockSize)
    {
        buffer.clear();
        if (start == 0)
            for (int ch = 0; ch < plugin.getMainBusNumInputChannels(); ++ch)
                buffer.setSample (ch, 0, 1.0f);
        plugin.processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
        {
            const auto y = std::abs (buffer.getSample (0, i));
            peak = juce::jmax (peak, y);
            if (delay < 0 && y > 0.5f)
                delay = start + i;
        }
    }
    return delay;
}

/** Processes a few silent blocks and lets the messages they cause through. */
void settle (juce::AudioPluginInstance& plugin, int blockSize)
{
    auto buffer = makeHostBuffer (plugin, blockSize);
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
        pumpMessages (5);
    }
}

/** Processes silent blocks and lets messages through until the reported latency equals expected or about
    two seconds have gone by; returns the last latency reported. */
int waitForReportedLatency (juce::AudioPluginInstance& plugin, int expected, int blockSize)
{
    auto buffer = makeHostBuffer (plugin, blockSize);
    juce::MidiBuffer midi;
    for (int attempt = 0; attempt < 200 && plugin.getLatencySamples() != expected; ++attempt)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
        pumpMessages (10);
    }
    return plugin.getLatencySamples();
}

class PluginValidation : public ::testing::TestWithParam<BundleFormat>
{
protected:
    void SetUp() override
    {
        hosted = orvane_test::loadBundle (GetParam());
        ASSERT_NE (hosted.plugin, nullptr);
    }

    void TearDown() override
    {
        if (hosted.plugin != nullptr)
            hosted.plugin->releaseResources();
    }

    juce::AudioPluginInstance& plugin() { return *hosted.plugin; }

    orvane_test::HostedBundle hosted;
};
} // namespace

ORVANE_THREADED_TEST_P (PluginValidation, AcceptsMonoAndStereoLayoutsWithAnySideChainAndRefusesOthers)
{
    using Set = juce::AudioChannelSet;
    ASSERT_EQ (plugin().getBusCount (true), 2);
    ASSERT_EQ (plugin().getBusCount (false), 1);
    EXPECT_EQ (plugin().getBus (true, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_EQ (plugin().getBus (false, 0)->getCurrentLayout(), Set::stereo());

    // LV2 ports are fixed when the bundle is written, so an LV2 host can only use the stereo layout the
    // bundle declares; VST3 negotiates every layout with the processor.
    const bool negotiates = GetParam() == BundleFormat::vst3;
    struct Case
    {
        BusesLayout layout;
        bool accepted;
    };
    const Case cases[] = {
        {layoutOf (Set::stereo(), Set::stereo(), Set::stereo()), true},
        {layoutOf (Set::stereo(), Set::mono(), Set::stereo()), negotiates},
        {layoutOf (Set::stereo(), Set::disabled(), Set::stereo()), negotiates},
        {layoutOf (Set::mono(), Set::disabled(), Set::mono()), negotiates},
        {layoutOf (Set::mono(), Set::mono(), Set::mono()), negotiates},
        {layoutOf (Set::mono(), Set::stereo(), Set::mono()), negotiates},
        // What hosts arrange for mono tracks.
        {layoutOf (Set::mono(), Set::stereo(), Set::stereo()), negotiates},
        {layoutOf (Set::mono(), Set::disabled(), Set::stereo()), negotiates},
        {layoutOf (Set::stereo(), Set::stereo(), Set::mono()), negotiates},
        {layoutOf (Set::stereo(), Set::disabled(), Set::mono()), negotiates},
        {layoutOf (Set::stereo(), Set::createLCR(), Set::stereo()), false},
        {layoutOf (Set::stereo(), Set::stereo(), Set::create5point1()), false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (describe (c.layout).toStdString());
        // An LV2 host may leave an optional side-chain unconnected, and JUCE 7.0.5's LV2 client then reads
        // from the missing ports: the LV2 side-chain is only ever offered connected.
        if (! negotiates && c.layout.inputBuses[1].isDisabled())
            continue;
        EXPECT_EQ (plugin().checkBusesLayoutSupported (c.layout), c.accepted);
        EXPECT_EQ (plugin().setBusesLayout (c.layout), c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ (plugin().getBusesLayout(), c.layout);

            // The layout really works: a block of noise comes back finite on every output channel.
            plugin().prepareToPlay (48000.0, 256);
            auto buffer = makeHostBuffer (plugin(), 256);
            juce::Random random (7);
            juce::MidiBuffer midi;
            for (int block = 0; block < 4; ++block)
            {
                fillNoise (buffer, random, 0.5f);
                plugin().processBlock (buffer, midi);
                EXPECT_EQ (firstNonFinite (buffer, plugin().getTotalNumOutputChannels()), -1);
            }
            plugin().releaseResources();
        }
    }
}

ORVANE_THREADED_TEST_P (PluginValidation, ListsTheProcessorsParametersWithItsNamesAndDefaults)
{
    PluginProcessor direct;
    const auto& expected = direct.getParameters();
    const auto own = orvane_test::ownParameters (plugin());
    ASSERT_EQ (expected.size(), kOwnParameterCount);
    ASSERT_EQ ((int) own.size(), kOwnParameterCount);

    std::map<juce::String, juce::AudioProcessorParameter*> byName;
    for (auto* p : expected)
        byName[p->getName (128)] = p;
    ASSERT_EQ ((int) byName.size(), kOwnParameterCount) << "parameter names must be unique";

    for (size_t i = 0; i < own.size(); ++i)
    {
        const auto name = own[i]->getName (128);
        SCOPED_TRACE ("hosted parameter " + juce::String ((int) i) + " " + name);
        const auto found = byName.find (name);
        ASSERT_NE (found, byName.end());
        // VST3 keeps the processor's order (hosts' automation refers to it); LV2 lists its parameters by URI.
        if (GetParam() == BundleFormat::vst3)
        {
            EXPECT_EQ (found->second->getParameterIndex(), (int) i);
            EXPECT_NEAR (own[i]->getDefaultValue(), found->second->getDefaultValue(), 1.0e-5f);
        }
        else
        {
            // An LV2 bundle states plain defaults and ranges, and JUCE's LV2 host normalises them linearly
            // over the range, whatever the processor's skew: compare in plain units.
            const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (found->second);
            ASSERT_NE (ranged, nullptr);
            const auto& range = ranged->getNormalisableRange();
            const auto expectedPlain = ranged->convertFrom0to1 (ranged->getDefaultValue());
            const auto hostedPlain = range.start + own[i]->getDefaultValue() * (range.end - range.start);
            EXPECT_NEAR (hostedPlain, expectedPlain, 1.0e-4f * (range.end - range.start));
        }
        byName.erase (found);
    }
}

ORVANE_THREADED_TEST_P (PluginValidation, RestoredStateGivesTheSameParametersAndTheSameOutput)
{
    constexpr int kBlock = 512;
    plugin().enableAllBuses();
    plugin().prepareToPlay (48000.0, kBlock);

    // Random but legal values (choices, switches and steps snapped as the processor snaps them), so what
    // the host set is what the processor holds.
    PluginProcessor direct;
    std::map<juce::String, juce::RangedAudioParameter*> byName;
    for (auto* p : direct.getParameters())
        byName[p->getName (128)] = dynamic_cast<juce::RangedAudioParameter*> (p);
    juce::Random random (1234);
    for (auto* p : orvane_test::ownParameters (plugin()))
    {
        auto* legal = byName[p->getName (128)];
        ASSERT_NE (legal, nullptr) << p->getName (128);
        // The original plays before it is saved and the automatic times keep their crest history across a new
        // prepare, so the outputs are compared with automatic times off; the solo and the side-chain link stay off
        // so that both instances play the full band set (a restore of everything is checked on the processor).
        const auto name = p->getName (128);
        const bool writesBack = name.startsWith ("Auto Attack") || name.startsWith ("Auto Release")
                                || name.startsWith ("Solo") || name.startsWith ("Side Solo")
                                || name.startsWith ("Dynamic Link");
        legal->setValue (writesBack ? 0.0f : random.nextFloat());
        // A band turned into a pass filter has its dynamics switched off by the plugin a moment later: the types
        // stay those with a gain (peak and shelves), so what the host set stands.
        if (name.startsWith ("Type"))
            legal->setValue (legal->convertTo0to1 ((float) random.nextInt (3)));
        const auto& range = legal->getNormalisableRange();
        const auto linear = (legal->convertFrom0to1 (legal->getValue()) - range.start) / (range.end - range.start);
        p->setValue (GetParam() == BundleFormat::vst3 ? legal->getValue() : linear);
    }
    // Some formats hand parameter changes over with the next block; let them arrive before saving.
    renderNoise (plugin(), 1, 4, kBlock);
    pumpMessages (20);

    juce::MemoryBlock saved;
    plugin().getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    auto fresh = orvane_test::loadBundle (GetParam());
    ASSERT_NE (fresh.plugin, nullptr);
    auto& restored = *fresh.plugin;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    restored.enableAllBuses();
    restored.prepareToPlay (48000.0, kBlock);
    renderNoise (restored, 1, 4, kBlock);
    pumpMessages (20);

    const auto before = orvane_test::ownParameters (plugin());
    const auto after = orvane_test::ownParameters (restored);
    ASSERT_EQ (before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR (after[i]->getValue(), before[i]->getValue(), 1.0e-5f) << before[i]->getName (128);

    // Both start from cleared histories and hear the same noise: the outputs must match.
    plugin().releaseResources();
    plugin().prepareToPlay (48000.0, kBlock);
    restored.releaseResources();
    restored.prepareToPlay (48000.0, kBlock);
    const auto original = renderNoise (plugin(), 99, 40, kBlock);
    const auto copy = renderNoise (restored, 99, 40, kBlock);
    ASSERT_EQ (original.size(), copy.size());
    float worst = 0.0f;
    double energy = 0.0;
    for (size_t i = 0; i < original.size(); ++i)
    {
        worst = juce::jmax (worst, std::abs (original[i] - copy[i]));
        energy += (double) original[i] * original[i];
    }
    EXPECT_GT (energy, 0.0);
    EXPECT_LT (worst, 1.0e-5f);
    restored.releaseResources();
}

ORVANE_THREADED_TEST_P (PluginValidation, OddBlockSizesAndSampleRatesGiveFiniteOutput)
{
    struct Case
    {
        double sampleRate;
        int maxBlock;
    };
    const Case cases[] = { { 22050.0, 8192 }, { 44100.0, 1 },    { 48000.0, 333 },   { 88200.0, 8192 },
                           { 96000.0, 64 },   { 176400.0, 4096 }, { 192000.0, 8192 } };

    // Active bands with dynamics and odd settings, so the engine has real work in every configuration.
    juce::Random random (77);
    randomiseOwnParameters (plugin(), random);
    plugin().enableAllBuses();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, blocks of up to " + juce::String (c.maxBlock));
        plugin().prepareToPlay (c.sampleRate, c.maxBlock);
        auto buffer = makeHostBuffer (plugin(), c.maxBlock);
        juce::MidiBuffer midi;
        int processed = 0;
        for (int block = 0; block < 300 && processed < 24000; ++block)
        {
            // The longest block first, then single samples now and then, otherwise anything in between.
            const auto n = block == 0 ? c.maxBlock : (block % 7 == 3 ? 1 : random.nextInt ({ 1, c.maxBlock + 1 }));
            buffer.setSize (buffer.getNumChannels(), n, false, false, true);
            fillNoise (buffer, random, 0.5f);
            plugin().processBlock (buffer, midi);
            ASSERT_EQ (firstNonFinite (buffer, plugin().getTotalNumOutputChannels()), -1) << "block " << block << " of " << n;
            processed += n;
        }
        plugin().releaseResources();
    }
}

ORVANE_THREADED_TEST_P (PluginValidation, ParameterFuzzDuringProcessingGivesFiniteOutput)
{
    constexpr int kMaxBlock = 512;
    plugin().enableAllBuses();
    plugin().prepareToPlay (48000.0, kMaxBlock);

    juce::Random random (4242);
    auto buffer = makeHostBuffer (plugin(), kMaxBlock);
    juce::MidiBuffer midi;
    for (int block = 0; block < 96; ++block)
    {
        randomiseOwnParameters (plugin(), random);
        const auto n = random.nextInt ({ 1, kMaxBlock + 1 });
        buffer.setSize (buffer.getNumChannels(), n, false, false, true);
        fillNoise (buffer, random, 0.5f);
        plugin().processBlock (buffer, midi);
        ASSERT_EQ (firstNonFinite (buffer, plugin().getTotalNumOutputChannels()), -1) << "block " << block;
        if (block % 16 == 15)
            pumpMessages (5);
    }
}

// The plugin reports its latency inside prepareToPlay. An LV2 host reads it from the latency port, which the first
// block writes; JUCE's VST3 host reads it before activating the plugin (which is when prepareToPlay runs) and then
// takes the plugin's restart request from its message loop, without a block processed.
ORVANE_THREADED_TEST_P (PluginValidation, LatencyIsReportedRightAfterPrepare)
{
    struct Case
    {
        double rate;
        int expected;
    };
    for (const auto c : { Case { 48000.0, 480 + 48 }, Case { 96000.0, 960 + 96 }, Case { 44100.0, 441 + 44 } })
    {
        plugin().enableAllBuses();
        plugin().prepareToPlay (c.rate, 512);
        if (GetParam() == BundleFormat::lv2)
        {
            auto buffer = makeHostBuffer (plugin(), 512);
            juce::MidiBuffer midi;
            plugin().processBlock (buffer, midi);
        }
        else
        {
            for (int attempt = 0; attempt < 100 && plugin().getLatencySamples() != c.expected; ++attempt)
                pumpMessages (10);
        }
        EXPECT_EQ (plugin().getLatencySamples(), c.expected) << c.rate << " Hz";
        plugin().releaseResources();
    }
}

ORVANE_THREADED_TEST_P (PluginValidation, ReportedLatencyEqualsTheMeasuredImpulseDelay)
{
    // Default state: every band bypassed, so the output is the input delayed by the latency alone.
    struct Case
    {
        double sampleRate;
        int blockSize;
    };
    for (const auto c : { Case { 48000.0, 512 }, Case { 96000.0, 256 }, Case { 44100.0, 1024 } })
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, blocks of " + juce::String (c.blockSize));
        plugin().enableAllBuses();
        plugin().prepareToPlay (c.sampleRate, c.blockSize);
        settle (plugin(), c.blockSize);
        float peak = 0.0f;
        const auto measured = measureImpulseDelay (plugin(), c.blockSize, 8192, peak);
        ASSERT_GE (measured, 0) << "the impulse never came out";
        EXPECT_NEAR (peak, 1.0f, 1.0e-3f) << "bypassed bands should pass the impulse at unit gain";
        EXPECT_EQ (waitForReportedLatency (plugin(), measured, c.blockSize), measured);

        if (c.sampleRate == 48000.0)
        {
            // The default 10 ms look-ahead plus one 1 ms sub-block of the output FIFO.
            EXPECT_EQ (measured, (int) std::lround (0.010 * c.sampleRate) + (int) std::lround (0.001 * c.sampleRate));
        }
        plugin().releaseResources();
    }
}

INSTANTIATE_TEST_SUITE_P (Bundles, PluginValidation, ::testing::Values (BundleFormat::vst3, BundleFormat::lv2),
                          [] (const ::testing::TestParamInfo<BundleFormat>& param) { return std::string (orvane_test::formatName (param.param)); });

#endif
