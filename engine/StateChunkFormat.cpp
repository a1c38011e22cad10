/*
 * Wraps the state XML in an 8-byte header, the marker and then the text's byte length, both
 * little-endian, followed by one line of XML and a zero byte; reading checks the marker and hands
 * no more than the stated and available bytes to the checked UTF-8 parser.
 */
#include "engine/StateChunkFormat.h"

#include "engine/XmlParsing.h"

namespace
{
constexpr juce::uint32 magic = 0x21324356; // "VC2!" read as a little-endian number
constexpr int headerSize = 8;
} // namespace

void StateChunkFormat::write (const juce::XmlElement& element, juce::MemoryBlock& destination)
{
    {
        juce::MemoryOutputStream out (destination, false);
        out.writeInt ((int) magic);
        out.writeInt (0);
        element.writeTo (out, juce::XmlElement::TextFormat().singleLine().withoutHeader());
        out.writeByte (0);
    }

    // The stream flushed when the block above closed, so the size is final; the length counts
    // neither the header nor the trailing zero, e.g. 8 + 40 + 1 bytes gives 40.
    const auto textLength = (juce::uint32) (destination.getSize() - (size_t) headerSize - 1);
    auto* lengthBytes = static_cast<juce::uint8*> (destination.getData()) + 4;

    for (int i = 0; i < 4; ++i)
        lengthBytes[i] = (juce::uint8) (textLength >> (8 * i));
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

    // sizeInBytes is above the header here, so this can't wrap; a length claiming more than the
    // block holds is cut to what is there, e.g. 92 of a stated 500.
    const auto available = (juce::uint32) (sizeInBytes - headerSize);
    return XmlParsing::parseUtf8 (bytes + headerSize, (size_t) juce::jmin (available, textLength));
}
