// Loads the built VST3 and LV2 bundles through JUCE's own hosting classes, the way a host would,
// and checks what a host sees: name, buses, parameter count, and that a block of audio goes through.
#include <gtest/gtest.h>

#include "AudioThreadProbe.h"
#include "HostedBundle.h"

#include <cmath>

#if ORVANE_HAS_PLUGIN_BUNDLES

namespace
{
constexpr int kHostParameterCount = 283;

void checkWhatAHostSees (juce::AudioPluginInstance& plugin)
{
    EXPECT_EQ (plugin.getName(), "Orvane");
    EXPECT_EQ ((int) orvane_test::ownParameters (plugin).size(), kHostParameterCount);

    ASSERT_GE (plugin.getBusCount (true), 1);
    ASSERT_GE (plugin.getBusCount (false), 1);
    EXPECT_EQ (plugin.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());

    // A side-chain bus is offered to the host.
    EXPECT_EQ (plugin.getBusCount (true), 2);

    plugin.enableAllBuses();
    plugin.prepareToPlay (48000.0, 512);
    const auto channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, 512);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (ch, i, 0.25f * std::sin (0.05f * (float) i));
    juce::MidiBuffer midi;
    for (int block = 0; block < 8; ++block)
        plugin.processBlock (buffer, midi);

    for (int ch = 0; ch < plugin.getTotalNumOutputChannels(); ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
    plugin.releaseResources();
}
} // namespace

TEST (PluginHosting, Vst3BundleLoadsAndProcesses)
{
    auto hosted = orvane_test::loadBundle (orvane_test::BundleFormat::vst3);
    ASSERT_NE (hosted.plugin, nullptr);
    EXPECT_EQ (hosted.description->name, "Orvane");
    EXPECT_EQ (hosted.description->manufacturerName, "Vantrel");
    checkWhatAHostSees (*hosted.plugin);
}

TEST (PluginHosting, Lv2BundleLoadsAndProcesses)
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
TEST (PluginHosting, Vst3ProcessingAllocatesNothingWithSideChain)
{
    if (! orvane_test::AudioThreadProbe::isAvailable())
        GTEST_SKIP() << "allocations are only counted with the C library's own allocator";
    auto hosted = orvane_test::loadBundle (orvane_test::BundleFormat::vst3);
    ASSERT_NE (hosted.plugin, nullptr);
    auto& plugin = *hosted.plugin;
    ASSERT_TRUE (plugin.supportsDoublePrecisionProcessing());

    std::vector<juce::AudioProcessorParameter*> automated;
    for (auto* p : orvane_test::ownParameters (plugin))
        for (const char* stem : { "Freq", "Gain", "Q" })
            if (p->getName (64).startsWith (stem))
                automated.push_back (p);
    ASSERT_GE (automated.size(), 24u) << "every band's frequency, gain and Q";

    plugin.enableAllBuses();
    ASSERT_EQ (plugin.getTotalNumInputChannels(), 4) << "stereo main and side-chain inputs";
    constexpr int kBlock = 512;

    for (const auto precision : { juce::AudioProcessor::singlePrecision, juce::AudioProcessor::doublePrecision })
    {
        plugin.setProcessingPrecision (precision);
        plugin.prepareToPlay (48000.0, kBlock);
        juce::AudioBuffer<float> floats (4, kBlock);
        juce::AudioBuffer<double> doubles (4, kBlock);
        juce::MidiBuffer midi;
        constexpr int kWarmUp = 2;
        long allocations = 0, blocks = 0;
        for (int block = 0; block < 64; ++block)
        {
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < kBlock; ++i)
                {
                    const auto x = 0.3 * std::sin (0.031 * (double) (block * kBlock + i) * (ch + 1));
                    floats.setSample (ch, i, (float) x);
                    doubles.setSample (ch, i, x);
                }
            // The host's own queue takes the change on this thread before the block; the wrapper applies it inside.
            auto* p = automated[(size_t) block % automated.size()];
            p->setValue (std::fmod (p->getValue() + 0.37f, 1.0f));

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

#endif
