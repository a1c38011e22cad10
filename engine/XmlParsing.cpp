/*
 * Turns bytes into an XML element only after checks that JUCE's parser does not make. parseFile
 * chooses the encoding by byte-order mark, converting UTF-16 to UTF-8 and stripping a UTF-8 mark;
 * parseUtf8 cuts the text at its first zero byte, requires well-formed UTF-8 and passes it to
 * parseCheckedText, which lets JUCE parse only what the markup scanner accepts within the nesting
 * limit. Every failure gives a null element rather than a partial one.
 */
#include "engine/XmlParsing.h"

#include "engine/XmlMarkupScanner.h"

#include <cstring>
#include <string>

namespace
{
bool isContinuationByte (unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

void appendUtf8 (std::string& out, juce::uint32 codePoint)
{
    // Encodes by range, e.g. U+00E9 gives 0xC3 0xA9: 0xE9 >> 6 is 3 and 0xE9 & 0x3F is 0x29.
    if (codePoint < 0x80)
    {
        out += (char) codePoint;
    }
    else if (codePoint < 0x800)
    {
        out += (char) (0xc0 | (codePoint >> 6));
        out += (char) (0x80 | (codePoint & 0x3f));
    }
    else if (codePoint < 0x10000)
    {
        out += (char) (0xe0 | (codePoint >> 12));
        out += (char) (0x80 | ((codePoint >> 6) & 0x3f));
        out += (char) (0x80 | (codePoint & 0x3f));
    }
    else
    {
        out += (char) (0xf0 | (codePoint >> 18));
        out += (char) (0x80 | ((codePoint >> 12) & 0x3f));
        out += (char) (0x80 | ((codePoint >> 6) & 0x3f));
        out += (char) (0x80 | (codePoint & 0x3f));
    }
}

// UTF-16 after its byte-order mark, up to a zero unit; false for a surrogate
// without its partner. (JUCE's own conversion copies lone surrogates, which
// would then reach the state tree and make every file saved from it
// unreadable.)
bool convertUtf16ToUtf8 (const char* data, size_t numBytes, bool bigEndian, std::string& out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    // An odd last byte is dropped by this division.
    const auto numUnits = numBytes / 2;
    const auto unitAt = [&] (size_t i)
    {
        return bigEndian ? (juce::uint32) ((bytes[2 * i] << 8) | bytes[2 * i + 1])
                         : (juce::uint32) ((bytes[2 * i + 1] << 8) | bytes[2 * i]);
    };

    for (size_t i = 0; i < numUnits; ++i)
    {
        auto unit = unitAt (i);

        if (unit == 0)
            break;

        // A low surrogate with no high one before it.
        if (unit >= 0xdc00 && unit <= 0xdfff)
            return false;

        if (unit >= 0xd800 && unit <= 0xdbff)
        {
            if (i + 1 >= numUnits || unitAt (i + 1) < 0xdc00 || unitAt (i + 1) > 0xdfff)
                return false;

            // Joins the pair, e.g. D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            unit = 0x10000 + ((unit - 0xd800) << 10) + (unitAt (++i) - 0xdc00);
        }

        appendUtf8 (out, unit);
    }

    return true;
}

// Lets JUCE's parser loose on text that the scanner has passed.
std::unique_ptr<juce::XmlElement> parseCheckedText (const juce::String& text)
{
    const auto depth = XmlMarkupScanner::findNestingDepth (text.toRawUTF8(), XmlParsing::maximumNestingDepth);

    // Both a refusal and a depth above the limit, which the scanner reports when it stops early,
    // leave the text unparsed.
    if (depth == XmlMarkupScanner::refused || depth > XmlParsing::maximumNestingDepth)
        return {};

    return juce::XmlDocument (text).getDocumentElement();
}
} // namespace

bool XmlParsing::isWellFormedUtf8 (const char* data, size_t numBytes)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    size_t i = 0;

    while (i < numBytes)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // Lead bytes 0x80 to 0xC1 and above 0xF4 reach the final else: stray continuation bytes,
        // two-byte overlongs and code points beyond U+10FFFF.
        size_t length = 0;
        unsigned char lowest = 0x80, highest = 0xbf; // range of the second byte

        if (lead >= 0xc2 && lead <= 0xdf)
        {
            length = 2;
        }
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;

            if (lead == 0xe0)
                lowest = 0xa0; // overlong
            else if (lead == 0xed)
                highest = 0x9f; // surrogates
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;

            if (lead == 0xf0)
                lowest = 0x90; // overlong
            else if (lead == 0xf4)
                highest = 0x8f; // above U+10FFFF
        }
        else
        {
            return false;
        }

        // The length check comes first so that no byte past the end is read; e.g. E0 80 80 fails
        // because its second byte is below 0xA0.
        if (numBytes - i < length || bytes[i + 1] < lowest || bytes[i + 1] > highest)
            return false;

        for (size_t k = 2; k < length; ++k)
            if (! isContinuationByte (bytes[i + k]))
                return false;

        i += length;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> XmlParsing::parseUtf8 (const char* data, size_t numBytes)
{
    if (data == nullptr)
        return {};

    // Text beyond the first zero byte is ignored, as the zero-terminated scanner would stop there
    // too.
    if (const auto* zero = static_cast<const char*> (std::memchr (data, 0, numBytes)))
        numBytes = (size_t) (zero - data);

    // The int limit keeps the count passed to juce::String::fromUTF8 from overflowing.
    if (numBytes == 0 || numBytes > (size_t) std::numeric_limits<int>::max() || ! isWellFormedUtf8 (data, numBytes))
        return {};

    return parseCheckedText (juce::String::fromUTF8 (data, (int) numBytes));
}

std::unique_ptr<juce::XmlElement> XmlParsing::parseFile (const juce::File& file)
{
    juce::MemoryBlock contents;

    if (! file.existsAsFile() || ! file.loadFileAsData (contents))
        return {};

    const auto* data = static_cast<const char*> (contents.getData());
    auto size = contents.getSize();

    // Checked before the UTF-8 mark; a UTF-16 file without a mark is read as UTF-8 below.
    if (size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data) || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data)))
    {
        std::string utf8;

        // The two mark bytes are skipped, and the mark itself gives the byte order of the units.
        if (! convertUtf16ToUtf8 (data + 2, size - 2, juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data), utf8))
            return {};

        return parseUtf8 (utf8.data(), utf8.size());
    }

    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (data))
    {
        data += 3;
        size -= 3;
    }

    return parseUtf8 (data, size);
}
