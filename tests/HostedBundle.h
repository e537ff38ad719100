#pragma once

// Loads the built VST3 and LV2 bundles through JUCE's own hosting classes, the way a host would.
// Only the plugin build defines the bundle paths; the other builds compile the users of this file out.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

#if ORVANE_HAS_PLUGIN_BUNDLES

namespace orvane_test
{
enum class BundleFormat
{
    vst3,
    lv2
};

inline const char* formatName (BundleFormat format)
{
    return format == BundleFormat::vst3 ? "VST3" : "LV2";
}

/** A hosted plugin together with the format object that found it; declared so the plugin goes first on
    destruction. */
struct HostedBundle
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::PluginDescription> description;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

/** Finds the built bundle of the given format and instantiates it at 48 kHz / 512 samples. On failure the
    test gets a failure and the returned plugin is null. Message thread. */
inline HostedBundle loadBundle (BundleFormat which)
{
    HostedBundle hosted;
    juce::OwnedArray<juce::PluginDescription> types;

    if (which == BundleFormat::vst3)
    {
        hosted.format = std::make_unique<juce::VST3PluginFormat>();
        hosted.format->findAllTypesForFile (types, ORVANE_VST3_PATH);
        if (types.size() != 1)
        {
            ADD_FAILURE() << "no VST3 found at " << ORVANE_VST3_PATH;
            return hosted;
        }
    }
    else
    {
        hosted.format = std::make_unique<juce::LV2PluginFormat>();
        const juce::File bundle (ORVANE_LV2_BUNDLE);
        if (! bundle.isDirectory())
        {
            ADD_FAILURE() << "no LV2 bundle at " << bundle.getFullPathName();
            return hosted;
        }
        // JUCE's LV2 host only looks in the standard folders unless told about ours.
        hosted.format->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, true);
        hosted.format->findAllTypesForFile (types, ORVANE_LV2_URI);
        if (types.size() != 1)
        {
            ADD_FAILURE() << "no LV2 plugin with URI " << ORVANE_LV2_URI;
            return hosted;
        }
    }

    hosted.description = std::make_unique<juce::PluginDescription> (*types[0]);
    juce::String error;
    hosted.plugin = hosted.format->createInstanceFromDescription (*hosted.description, 48000.0, 512, error);
    if (hosted.plugin == nullptr)
        ADD_FAILURE() << formatName (which) << " instance not created: " << error;
    return hosted;
}

/** The wrappers add a bypass parameter of their own when the processor has none; these are the others, in the
    order the host lists them. */
inline std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& plugin)
{
    std::vector<juce::AudioProcessorParameter*> own;
    for (auto* p : plugin.getParameters())
        if (p->getName (64) != "Bypass")
            own.push_back (p);
    return own;
}

/** The plug-in's own state inside what JUCE's VST3 host stores of it: the "IComponent" element of the host's XML,
    base64. Empty when the host stored none. */
inline juce::MemoryBlock vst3ComponentState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    const auto* component = wrapper != nullptr ? wrapper->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock own;
    if (component == nullptr || ! own.fromBase64Encoding (component->getAllSubText()))
        return {};
    return own;
}
} // namespace orvane_test

#endif
