#include "state/HostState.h"

namespace kwstate
{
void HostState::write (const juce::ValueTree& parameters, const juce::ValueTree& parametersNA,
                       const juce::String& presetPath, juce::MemoryBlock& dest)
{
    juce::ValueTree root (kRootType);
    root.appendChild (parameters.createCopy(), nullptr);
    root.appendChild (parametersNA.createCopy(), nullptr);
    if (root.getNumChildren() >= 2)
        root.getChild (1).setProperty ("Preset", presetPath, nullptr);

    const auto xml = root.createXml();
    const auto text = xml->toString (juce::XmlElement::TextFormat().singleLine());

    dest.reset();
    juce::MemoryOutputStream out (dest, false);
    out.writeInt (static_cast<int> (kMagic));
    out.writeInt (0);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    out.flush();
    dest.setSize (out.getDataSize());

    const auto length = static_cast<juce::uint32> (dest.getSize() - 9);
    storeLittleEndian32 (static_cast<char*> (dest.getData()) + 4, length);
}

juce::ValueTree HostState::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes < 9)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != kMagic)
        return {};

    const auto length = static_cast<juce::int32> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (length <= 0)
        return {};

    const auto textBytes = juce::jmin (static_cast<size_t> (length), static_cast<size_t> (sizeInBytes - 8));
    // A damaged block can hold bytes that are not UTF-8; the framework's parser would read past the end of such
    // text, so it is refused here as the damage it is.
    if (! juce::CharPointer_UTF8::isValidString (bytes + 8, static_cast<int> (textBytes)))
        return {};
    const auto text = juce::String::fromUTF8 (bytes + 8, static_cast<int> (textBytes));
    // The parser forgives a document cut short and returns its first elements, so a truncated block must be
    // recognised by its missing end: a whole document ends with the root's closing tag (or is one empty root).
    juce::XmlDocument document (text);
    const auto xml = document.getDocumentElement();
    if (xml == nullptr || document.getLastParseError().isNotEmpty() || ! xml->getTagName().equalsIgnoreCase (kRootType))
        return {};
    const auto trimmed = text.trimEnd();
    const bool isComplete = trimmed.endsWithIgnoreCase ("</" + juce::String (kRootType) + ">")
                            || (xml->getNumChildElements() == 0 && trimmed.endsWith ("/>"));
    if (! isComplete)
        return {};

    return juce::ValueTree::fromXml (*xml);
}

void HostState::storeLittleEndian32 (void* dest, juce::uint32 value) noexcept
{
    auto* bytes = static_cast<juce::uint8*> (dest);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<juce::uint8> ((value >> (8 * i)) & 0xffu);
}
} // namespace kwstate
