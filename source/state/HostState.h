#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace kwstate
{
/** The host-state block: magic "VC2!", a little-endian 32-bit length of the XML text, the XML text on one line
    (root "OrvaneParaState" with the two parameter trees) and one zero byte. */
class HostState final
{
public:
    static constexpr juce::uint32 kMagic = 0x21324356; // "VC2!" read little-endian
    static constexpr const char* kRootType = "OrvaneParaState";
    static constexpr const char* kParametersType = "OrvaneParameters";
    static constexpr const char* kParametersNAType = "OrvaneParametersNA";

    /** Writes the block for copies of the two trees; "Preset" of the second holds presetPath. Any thread. */
    static void write (const juce::ValueTree& parameters, const juce::ValueTree& parametersNA,
                       const juce::String& presetPath, juce::MemoryBlock& dest);

    /** Parses a block. Returns the root tree, or an invalid tree when the block is too short, has the wrong
        magic or length, does not parse, or its root is not "OrvaneParaState" (case ignored). Any thread. */
    static juce::ValueTree read (const void* data, int sizeInBytes);

    /** Stores value at dest in little-endian byte order. */
    static void storeLittleEndian32 (void* dest, juce::uint32 value) noexcept;
};
} // namespace kwstate
