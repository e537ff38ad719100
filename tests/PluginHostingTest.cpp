// Loads the built VST3 and LV2 bundles through JUCE's own hosting classes, the way a host would,
// and checks what a host sees: name, buses, parameter count, and that a block of audio goes through.
#include "ThreadedTest.h"
#include <gtest/gtest.h>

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

#endif
