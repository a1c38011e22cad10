/*
 * Packs an element's one-line XML text behind an eight-byte header of magic and length, and
 * unpacks it by checking that header and parsing no more bytes than actually arrived.
 */
#include "engine/state/StateChunkFormat.h"

#include "vorn/core/XmlParsing.h"

namespace
{
constexpr juce::uint32 magic = 0x21324356; // "VC2!" read as a little-endian number
constexpr int headerSize = 8;
} // namespace

void StateChunkFormat::write (const juce::XmlElement& element, juce::MemoryBlock& destination)
{
    const auto text = element.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const auto textLength = text.getNumBytesAsUTF8();

    juce::MemoryOutputStream out (destination, false); // sizes the block to what it wrote
    out.writeInt ((int) magic);
    // The length counts UTF-8 bytes rather than characters, and leaves out the trailing zero byte.
    out.writeInt ((int) (juce::uint32) textLength);
    out.write (text.toRawUTF8(), textLength);
    out.writeByte (0);
}

std::unique_ptr<juce::XmlElement> StateChunkFormat::read (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const char*> (data);

    if (juce::ByteOrder::littleEndianInt (bytes) != magic)
        return {};

    const auto textLength = juce::ByteOrder::littleEndianInt (bytes + 4);

    if (textLength == 0)
        return {};

    // A stated length longer than the data is cut to what is there: L = 100 in a 50-byte chunk
    // parses only the 42 bytes after the header.
    const auto available = (juce::uint32) (sizeInBytes - headerSize);
    return XmlParsing::parseUtf8 (bytes + headerSize, (size_t) juce::jmin (available, textLength));
}
