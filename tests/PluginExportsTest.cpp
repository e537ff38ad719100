// What the built plug-in binaries show a host's dynamic linker: their entry points and none of the libraries linked
// into them. A name left visible binds to the first definition in the process: a host with its own lilv, or
// another plug-in with its own embedded resources, could then take over calls made inside ours.

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#if ORVANE_HAS_PLUGIN_BUNDLES

#include <vector>

namespace
{
struct PluginBinary
{
    const char* format;
    juce::File file;
    std::vector<const char*> entryPoints;
};

TEST (PluginExports, EntryPointsOnlyNoneOfTheLibrariesLinkedIn)
{
    const std::vector<PluginBinary> binaries{
        {"VST3",
         juce::File (ORVANE_VST3_PATH).getChildFile ("Contents/x86_64-linux/Orvane.so"),
         {"GetPluginFactory", "ModuleEntry", "ModuleExit"}},
        {"LV2", juce::File (ORVANE_LV2_BUNDLE).getChildFile ("libOrvane.so"), {"lv2_descriptor", "lv2ui_descriptor"}},
    };
    // One name from each library linked in: the LV2 host libraries inside JUCE, the embedded resources, and a
    // function of ours built in several variants for the processor to choose from at load time.
    const char* const linkedIn[] = {"lilv_world_new", "serd_reader_new", "sord_world_new", "sratom_new",
                                    "zix_hash_new", "_ZN10BinaryData16getNamedResourceEPKcRi",
                                    "_ZN5kwdsp6buffer10BusRouting9convertInEPKfPdi"};

    for (const auto& binary : binaries)
    {
        SCOPED_TRACE (binary.format);
        ASSERT_TRUE (binary.file.existsAsFile()) << binary.file.getFullPathName();
        juce::DynamicLibrary library;
        ASSERT_TRUE (library.open (binary.file.getFullPathName()));
        for (const auto* name : binary.entryPoints)
            EXPECT_NE (library.getFunction (name), nullptr) << name;
        for (const auto* name : linkedIn)
            EXPECT_EQ (library.getFunction (name), nullptr) << name << " is visible";
    }
}
} // namespace

#endif
