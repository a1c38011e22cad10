/*
 * Turns bytes into a JUCE XmlElement through ExpatDocumentReader, choosing for each entry point
 * the encoding passed to expat and the limits it enforces. Every path starts from makeSettings
 * with the general depth and attribute limits. parseFile first reads the file through
 * readRegularFile, within its kind's size limit, and for presets switches to the tighter preset
 * limits, an item count and refusal of entity declarations. An empty pointer stands for every
 * refusal: no data, an unreadable file, a broken document or a limit passed.
 */
#include "vorn/core/XmlParsing.h"

#include "vorn/core/ExpatDocumentReader.h"

#include <cstring>

namespace
{
ExpatDocumentReader::Settings makeSettings (const char* encoding, bool refuseDocumentTypeAndInstructions)
{
    ExpatDocumentReader::Settings settings;
    settings.encoding = encoding;
    settings.refuseDocumentTypeAndInstructions = refuseDocumentTypeAndInstructions;
    settings.maximumDepth = XmlParsing::maximumNestingDepth;
    settings.maximumAttributes = XmlParsing::maximumAttributesPerElement;
    return settings;
}

// Takes the settings by value and gives back a changed copy, so the encoding chosen before is
// kept.
ExpatDocumentReader::Settings withPresetLimits (ExpatDocumentReader::Settings settings)
{
    settings.maximumDepth = XmlParsing::maximumPresetNestingDepth;
    settings.maximumAttributes = XmlParsing::maximumPresetAttributesPerElement;
    settings.maximumItems = XmlParsing::maximumPresetItems;
    settings.refuseEntityDeclarations = true;
    return settings;
}

bool startsWithUtf16ByteOrderMark (const void* data, size_t numBytes)
{
    // The size is checked before the mark is looked at, so data shorter than a mark is never read
    // past its end.
    return numBytes >= 2
           && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
               || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data));
}

bool startsWithUtf8ByteOrderMark (const void* data, size_t numBytes)
{
    return numBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data);
}

// A byte-order mark leaves no doubt about the encoding, and wins over a
// declaration that names another one (JUCE writes UTF-16 files that declare
// UTF-8, and reads them); otherwise the declaration counts.
const char* encodingOfByteOrderMark (const void* data, size_t numBytes)
{
    if (startsWithUtf16ByteOrderMark (data, numBytes))
        return "UTF-16";

    return startsWithUtf8ByteOrderMark (data, numBytes) ? "UTF-8" : nullptr;
}

// The encoding JUCE reads a file in: UTF-16 when the file starts with its
// byte-order mark, otherwise UTF-8.
const char* encodingAsTheFrameworkReads (const juce::MemoryBlock& contents)
{
    return startsWithUtf16ByteOrderMark (contents.getData(), contents.getSize()) ? "UTF-16" : "UTF-8";
}
} // namespace

std::unique_ptr<juce::XmlElement> XmlParsing::parseUtf8 (const char* data, size_t numBytes)
{
    if (data == nullptr)
        return {};

    // Only the bytes before the first zero count: "<a/>", a zero byte and more text reads as
    // "<a/>".
    if (const auto* zero = static_cast<const char*> (std::memchr (data, 0, numBytes)))
        numBytes = (size_t) (zero - data);

    return ExpatDocumentReader::read (data, numBytes, makeSettings ("UTF-8", false));
}

std::unique_ptr<juce::XmlElement> XmlParsing::parseDocument (const void* data, size_t numBytes)
{
    return ExpatDocumentReader::read (data, numBytes, makeSettings (encodingOfByteOrderMark (data, numBytes), false));
}

std::unique_ptr<juce::XmlElement> XmlParsing::parseFile (const juce::File& file, FileKind kind)
{
    juce::MemoryBlock contents;

    if (readRegularFile (file, kind, contents) != FileReadResult::read)
        return {};

    // The encoding is judged from the bytes read, not from the file's name or kind.
    auto settings = makeSettings (encodingOfByteOrderMark (contents.getData(), contents.getSize()), false);

    if (kind == FileKind::preset)
        settings = withPresetLimits (settings);

    return ExpatDocumentReader::read (contents.getData(), contents.getSize(), settings);
}

std::unique_ptr<juce::XmlElement> XmlParsing::parseForFrameworkReader (const juce::MemoryBlock& contents)
{
    // JUCE's text ends at a zero byte, which expat would take for UTF-16.
    const auto* encoding = encodingAsTheFrameworkReads (contents);

    // Text with a zero byte that JUCE would read as UTF-8 is refused outright, rather than being
    // read by expat in another encoding.
    if (std::strcmp (encoding, "UTF-8") == 0 && std::memchr (contents.getData(), 0, contents.getSize()) != nullptr)
        return {};

    // Only this entry point refuses document types and processing instructions.
    return ExpatDocumentReader::read (contents.getData(), contents.getSize(), makeSettings (encoding, true));
}
