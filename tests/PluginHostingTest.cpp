// Loads the built VST3 and LV2 bundles through JUCE's own hosting classes, the way a host would,
// and checks what a host sees: name, buses, parameter count, and that a block of audio goes through.
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

#if ORVANE_HAS_PLUGIN_BUNDLES

namespace
{
constexpr int kHostParameterCount = 283;

std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                        const juce::PluginDescription& description)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, 48000.0, 512, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

void checkWhatAHostSees (juce::AudioPluginInstance& plugin)
{
    EXPECT_EQ (plugin.getName(), "Orvane");
    // The plugin wrappers add a bypass parameter of their own when the processor has none.
    int ownParameters = 0;
    for (auto* p : plugin.getParameters())
        if (p->getName (64) != "Bypass")
            ++ownParameters;
    EXPECT_EQ (ownParameters, kHostParameterCount);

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
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, ORVANE_VST3_PATH);
    ASSERT_EQ (types.size(), 1) << "no VST3 found at " << ORVANE_VST3_PATH;
    EXPECT_EQ (types[0]->name, "Orvane");
    EXPECT_EQ (types[0]->manufacturerName, "Vantrel");

    auto plugin = instantiate (format, *types[0]);
    ASSERT_NE (plugin, nullptr);
    checkWhatAHostSees (*plugin);
}

TEST (PluginHosting, Lv2BundleLoadsAndProcesses)
{
    juce::LV2PluginFormat format;
    const juce::File bundle (ORVANE_LV2_BUNDLE);
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();
    // JUCE's LV2 host only looks in the standard folders unless told about ours.
    format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, true);

    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, ORVANE_LV2_URI);
    ASSERT_EQ (types.size(), 1) << "no LV2 plugin with URI " << ORVANE_LV2_URI;
    EXPECT_EQ (types[0]->name, "Orvane");

    auto plugin = instantiate (format, *types[0]);
    ASSERT_NE (plugin, nullptr);
    checkWhatAHostSees (*plugin);
}

#endif
