// The checks that XML from outside passes before JUCE's parser reads it.

#include "engine/XmlMarkupScanner.h"
#include "engine/XmlParsing.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST (XmlParsing, WellFormedUtf8)
{
    struct Case
    {
        std::string bytes;
        bool wellFormed;
    };

    // Each byte string is paired with whether the UTF-8 check should accept it; the empty string
    // counts as well-formed.
    const Case cases[] = {
        { "", true },
        { "plain ASCII <a/>", true },
        { "\xc3\xa9", true }, // é
        { "\xe2\x98\x83", true }, // snowman
        { "\xf0\x9f\x8e\xb9", true }, // U+1F3B9
        { "\xf4\x8f\xbf\xbf", true }, // U+10FFFF
        { "\x80", false }, // stray continuation byte
        { "\xc3", false }, // cut short
        { "\xe2\x98", false }, // cut short
        { "\xc0\xbc", false }, // overlong '<'
        { "\xe0\x80\xbc", false }, // overlong '<'
        { "\xf0\x80\x80\xbc", false }, // overlong '<'
        { "\xed\xa0\x80", false }, // surrogate
        { "\xf4\x90\x80\x80", false }, // above U+10FFFF
        { "\xf8\x88\x80\x80\x80", false }, // five-byte form
        { "\xff", false },
        { "\xe2\x28\xa1", false }, // bad continuation
        { "caf\xe9", false }, // Latin-1
    };

    for (const auto& c : cases)
        EXPECT_EQ (XmlParsing::isWellFormedUtf8 (c.bytes.data(), c.bytes.size()), c.wellFormed) << juce::String::toHexString (c.bytes.data(), (int) c.bytes.size());
}

// depth opening tags followed by as many closing tags: nested (2) gives "<a><a></a></a>".
std::string nested (int depth, const std::string& open = "<a>", const std::string& close = "</a>")
{
    std::string text;

    for (int i = 0; i < depth; ++i)
        text += open;

    for (int i = 0; i < depth; ++i)
        text += close;

    return text;
}

TEST (XmlParsing, NestingDepthAsTheParserSeesIt)
{
    struct Case
    {
        const char* name;
        std::string text;
        int depth;
    };

    // Depth counts open elements: a self-closing root gives 0 and an unclosed chain of three gives
    // 3. Markup inside comments, CDATA and quoted values is not counted, and scanning stops after
    // the root. With the limit of 64, the 200-deep case gives 65, one past the limit.
    const Case cases[] = {
        { "no element", "  just text", 0 },
        { "empty root", "<a/>", 0 },
        { "root", "<a></a>", 1 },
        { "state chunk", "<Tessaron><PARAM id=\"x\" value=\"1\"/><Tessaron_MIDI_MAP><C_Level cc=\"7\"/></Tessaron_MIDI_MAP></Tessaron>", 2 },
        { "declaration, document type, comments", "<?xml version=\"1.0\"?>\n<!-- c --> <!DOCTYPE x> <?pi?> <a><b></b></a>", 2 },
        { "markup inside comments and CDATA", "<a><!-- <b><b> --><![CDATA[<b><b>]]></a>", 1 },
        { "markup inside quoted values", "<a x='>' y=\">\"><b/></a>", 1 },
        { "references", "<a x=\"&amp;&#60;&#x3c;&lt;\">&gt;&custom;</a>", 1 },
        { "stops after the root", "<a></a><b><b><b>", 1 },
        { "deep", nested (200), 65 },
        { "unclosed", "<a><b><c>", 3 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XmlMarkupScanner::findNestingDepth (c.text.c_str(), 64), c.depth) << c.name;
}

TEST (XmlParsing, RefusesMarkupThatWouldMisleadTheParser)
{
    // Entity declarations in either letter case, broken or oversized character references, a bare
    // '&', '<' inside attribute values, markup inside a tag, and declarations or processing
    // instructions inside the root.
    const char* const cases[] = {
        "<!DOCTYPE x [<!ENTITY a \"b\">]><x/>",
        "<!DOCTYPE x [<!entity a \"b\">]><x/>",
        "<a>&</a>",
        "<a>&amp</a>",
        "<a>&;</a>",
        "<a>&<b>;</a>",
        "<a>&#;</a>",
        "<a>&#x;</a>",
        "<a>&#x123456789;</a>",
        "<a>&#1234567890123;</a>",
        "<a x=\"&#x\"/>",
        "<a x=\"&#x\"/>\"><b>",
        "<a x=\"<b>\"/>",
        "<a <b>>",
        "<a &x;>",
        "<a><!x <b><b>></a>",
        "<a><!DOCTYPE b></a>",
        "<a><?pi?>text</a>",
        "<a><b/><?pi?></a>",
    };

    for (const auto* text : cases)
    {
        // The scanner and the full parse must both refuse each case.
        EXPECT_EQ (XmlMarkupScanner::findNestingDepth (text, 64), XmlMarkupScanner::refused) << text;
        EXPECT_EQ (XmlParsing::parseUtf8 (text, std::strlen (text)), nullptr) << text;
    }
}

TEST (XmlParsing, ParsesWhatJuceParses)
{
    // An empty root, CRLF line breaks around a declaration, a document type with references and
    // CDATA, and multi-byte UTF-8 in both an attribute and text.
    const char* const documents[] = {
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n\r\n<Tessaron x=\"1\">\r\n  <PARAM id=\"C_Cutoff\" value=\"1000.0\"/>\r\n</Tessaron>\r\n",
        "<!DOCTYPE a SYSTEM \"a.dtd\"><a b='&quot;x&quot;'>text &amp; more<![CDATA[<raw>]]></a>",
        "<root name=\"\xe2\x98\x83\">caf\xc3\xa9<child/></root>",
    };

    for (const auto* text : documents)
    {
        const auto ours = XmlParsing::parseUtf8 (text, std::strlen (text));
        const auto juces = juce::parseXML (juce::String::fromUTF8 (text));
        ASSERT_NE (ours, nullptr) << text;
        ASSERT_NE (juces, nullptr) << text;
        // false makes attribute order count as well.
        EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false)) << text;
    }
}

TEST (XmlParsing, TextEndsAtTheFirstZeroByte)
{
    // 14 bytes with a zero byte after "<a/>"; parsing stops there, so the bytes after it are never
    // read.
    const std::string text ("<a/>\0garbage \xff", 14);
    EXPECT_NE (XmlParsing::parseUtf8 (text.data(), text.size()), nullptr);
    // A length of zero or a null pointer gives no document.
    EXPECT_EQ (XmlParsing::parseUtf8 (text.data(), 0), nullptr);
    EXPECT_EQ (XmlParsing::parseUtf8 (nullptr, 10), nullptr);
}

TEST (XmlParsing, VeryDeepNestingIsRefusedQuickly)
{
    const auto text = "<r>" + nested (1000000) + "</r>";
    EXPECT_EQ (XmlParsing::parseUtf8 (text.data(), text.size()), nullptr);

    // Exactly maximumNestingDepth is accepted, and one level more is refused.
    const auto allowed = nested (XmlParsing::maximumNestingDepth);
    EXPECT_NE (XmlParsing::parseUtf8 (allowed.data(), allowed.size()), nullptr);

    const auto tooDeep = nested (XmlParsing::maximumNestingDepth + 1);
    EXPECT_EQ (XmlParsing::parseUtf8 (tooDeep.data(), tooDeep.size()), nullptr);
}
} // namespace
