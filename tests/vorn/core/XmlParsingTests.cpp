// The reader of every XML document that reaches the instrument from outside.

#include "vorn/core/XmlParsing.h"

#include "tests/TemporaryHome.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Builds depth nested a elements with no text between them, so the tree's depth equals the
// argument: nested (3) gives <a><a><a></a></a></a>.
std::string nested (int depth)
{
    std::string text;

    for (int i = 0; i < depth; ++i)
        text += "<a>";

    for (int i = 0; i < depth; ++i)
        text += "</a>";

    return text;
}

// parseDocument takes raw bytes and works out their encoding; parseUtf8, called directly
// elsewhere, takes the bytes as UTF-8.
std::unique_ptr<juce::XmlElement> parseText (const std::string& text)
{
    return XmlParsing::parseDocument (text.data(), text.size());
}

// UTF-16 with a byte-order mark, from ASCII-only text.
std::string utf16 (const std::string& ascii, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";

    // Each ASCII byte is paired with a zero byte, after it for little-endian and before it for
    // big-endian: '<' becomes '<' 0 or 0 '<'.
    for (const auto c : ascii)
        bytes += bigEndian ? std::string ({ '\0', c }) : std::string ({ c, '\0' });

    return bytes;
}

// Documents whose trees JUCE's own parser builds alike (trusted text, so it
// may read them here): the same elements, attributes in the same order and
// the same text elements.
TEST (XmlParsing, BuildsTheTreeJuceBuilds)
{
    const char* const documents[] = {
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n \r\n\r\n<Tessaron x=\"1\" b=\"2\" a=\"3\">\r\n  <PARAM id=\"C_Cutoff\" value=\"1000.0\"/>\r\n</Tessaron>\r\n",
        "<!DOCTYPE a SYSTEM \"a.dtd\"><a b='&quot;x&quot;'>text &amp; more<![CDATA[<raw>]]></a>",
        "<root name=\"\xe2\x98\x83\">caf\xc3\xa9<child/></root>",
        "<a>  before <b/> between <!-- comment --> more\r\n <c>inner</c>   <d/> after&#32;</a>",
        "<a>\n  <b/>\n  <![CDATA[]]>\n  <![CDATA[  ]]>x<!--c-->y</a>",
        "<a x=\"&lt;&#60;&#x3C;&gt;&apos;\">&#x1F3B9;</a>",
        "<!-- before --><a><b><c><d/></c></b></a><!-- after -->\n",
    };

    for (const auto* text : documents)
    {
        // These documents are given to parseUtf8 alone, so none of them relies on encoding
        // detection.
        const auto ours = XmlParsing::parseUtf8 (text, std::strlen (text));
        const auto juces = juce::parseXML (juce::String::fromUTF8 (text));
        ASSERT_NE (ours, nullptr) << text;
        ASSERT_NE (juces, nullptr) << text;
        // Passing false for the attribute-order flag makes order count, so attributes must come
        // out in document order.
        EXPECT_TRUE (ours->isEquivalentTo (juces.get(), false)) << text << "\n"
                                                                << ours->toString();
    }
}

// Well-formed documents that JUCE's parser cannot be trusted with, read as
// the XML rules say.
TEST (XmlParsing, ReadsWellFormedMarkupThatJuceMishandles)
{
    // Both processing instructions are dropped, which leaves two children: the text element and b.
    const auto instruction = parseText ("<a><?pi x?>text<b/><?pi?></a>");
    ASSERT_NE (instruction, nullptr);
    EXPECT_EQ (instruction->getNumChildElements(), 2);
    EXPECT_EQ (instruction->getFirstChildElement()->getText(), "text");

    const auto entity = parseText ("<!DOCTYPE a [<!ENTITY e \"<b x='1'/>and\">]><a y=\"&e;\"/>");
    EXPECT_EQ (entity, nullptr); // '<' is not allowed in an attribute value, even through an entity

    // Entity text in content is parsed as markup, so e yields a b element followed by the text
    // 'and'.
    const auto expanded = parseText ("<!DOCTYPE a [<!ENTITY e \"<b x='1'/>and\">]><a>&e;</a>");
    ASSERT_NE (expanded, nullptr);
    EXPECT_EQ (expanded->getChildByName ("b")->getIntAttribute ("x"), 1);
    EXPECT_EQ (expanded->getAllSubText(), "and");

    const auto newlines = parseText ("<a x=\"one\r\ntwo\tthree\"/>");
    ASSERT_NE (newlines, nullptr);
    // Attribute-value normalisation turns the CR LF pair into a single space and the tab into
    // another, giving 'one two three' rather than two spaces after 'one'.
    EXPECT_EQ (newlines->getStringAttribute ("x"), "one two three");
}

TEST (XmlParsing, ReadsTheDeclaredEncoding)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };

    // Every case must yield the same attribute value, whether it arrives as direct bytes or as a
    // character reference, so each encoding path is checked against one expected string.
    const std::string body = "<a x=\"caf\xc3\xa9\"/>";
    const Case cases[] = {
        { "UTF-8", body },
        { "UTF-8 with byte-order mark", "\xef\xbb\xbf" + body },
        { "UTF-8 declared", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body },
        { "ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"caf\xe9\"/>" },
        { "Latin-1 by its other name", "<?xml version='1.0' encoding='iso-8859-1'?>\n<a x='caf&#233;'/>" },
        { "US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><a x=\"caf&#xE9;\"/>" },
        { "UTF-16 little-endian", utf16 ("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a x=\"caf&#xe9;\"/>", false) },
        { "UTF-16 big-endian", utf16 ("<a x=\"caf&#xe9;\"/>", true) },
    };

    for (const auto& c : cases)
    {
        const auto element = parseText (c.bytes);
        ASSERT_NE (element, nullptr) << c.name;
        EXPECT_EQ (element->getStringAttribute ("x"), juce::String::fromUTF8 ("caf\xc3\xa9")) << c.name;
    }

    // A declaration naming windows-1252 or an unknown encoding makes the document refused; it is
    // not read as Latin-1 or as UTF-8.
    EXPECT_EQ (parseText ("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a/>"), nullptr);
    EXPECT_EQ (parseText ("<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><a/>"), nullptr);
}

TEST (XmlParsing, StateChunkTextIsUtf8WhateverItDeclares)
{
    const std::string declared = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"caf\xc3\xa9\"/>";
    // parseUtf8 ignores the declaration: the bytes are taken as UTF-8 although they claim
    // ISO-8859-1.
    const auto element = XmlParsing::parseUtf8 (declared.data(), declared.size());
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("x"), juce::String::fromUTF8 ("caf\xc3\xa9"));

    const std::string latin1 = "<a x=\"caf\xe9\"/>";
    // A lone Latin-1 high byte is not valid UTF-8, so this one is refused.
    EXPECT_EQ (XmlParsing::parseUtf8 (latin1.data(), latin1.size()), nullptr);
}

TEST (XmlParsing, TextEndsAtTheFirstZeroByte)
{
    // Fourteen bytes: '<a/>', a zero byte at index 4, then trailing bytes that are not valid
    // UTF-8.
    const std::string text ("<a/>\0garbage \xff", 14);
    // parseUtf8 stops at the zero byte, sees only <a/> and never reaches the invalid tail.
    EXPECT_NE (XmlParsing::parseUtf8 (text.data(), text.size()), nullptr);
    EXPECT_EQ (XmlParsing::parseUtf8 (text.data(), 0), nullptr);
    EXPECT_EQ (XmlParsing::parseUtf8 (nullptr, 10), nullptr);

    // A whole document has no such end: a zero byte in it is not XML.
    EXPECT_EQ (parseText (text), nullptr);
}

// Each lolN holds ten references to the entity before it, so lol9 would expand to 10^9 copies of
// 'lol', three billion characters.
std::string billionLaughs()
{
    std::string text = "<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";

    for (int i = 1; i <= 9; ++i)
    {
        const auto previous = "&lol" + std::to_string (i - 1) + ";";
        text += "<!ENTITY lol" + std::to_string (i) + " \"";

        for (int k = 0; k < 10; ++k)
            text += previous;

        text += "\">";
    }

    return text + "]><lolz>&lol9;</lolz>";
}

// Attributes are named a0 up to a(count - 1), each with an empty value: manyAttributes (2) gives
// <a a0="" a1=""/>.
std::string manyAttributes (int count)
{
    std::string text = "<a";

    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string (i) + "=\"\"";

    return text + "/>";
}

TEST (XmlParsing, RefusesWhatIsNotWellFormed)
{
    struct Case
    {
        const char* name;
        std::string bytes;
    };

    // Every case must fail in both readers. The character references test the range checks: zero,
    // a value just past the Unicode maximum, and one too large for 32 bits. The limit cases come
    // in pairs, one just past each limit and one far past it.
    const Case cases[] = {
        { "empty", "" },
        { "only whitespace", "  \n" },
        { "plain text", "just words" },
        { "only a declaration", "<?xml version=\"1.0\"?>" },
        { "unclosed", "<a><b/>" },
        { "crossed tags", "<a><b></a></b>" },
        { "truncated tag", "<a><b x=\"1" },
        { "two roots", "<a/><b/>" },
        { "text after the root", "<a/>tail" },
        { "instruction then text without a close", "<PROPERTIES><?pi x?>text" },
        { "unquoted attribute", "<a x=1/>" },
        { "repeated attribute", "<a x=\"1\" x=\"2\"/>" },
        { "'<' in a value", "<a x=\"<b>\"/>" },
        { "bare ampersand", "<a>&</a>" },
        { "unclosed reference", "<a>&amp</a>" },
        { "undeclared entity", "<a>&custom;</a>" },
        { "character zero", "<a>&#0;</a>" },
        { "beyond Unicode", "<a>&#x110000;</a>" },
        { "huge reference", "<a>&#x123456789;</a>" },
        { "double hyphen in a comment", "<a><!-- a -- b --></a>" },
        { "markup declaration in content", "<a><!DOCTYPE b></a>" },
        { "invalid UTF-8", "<a>\xff</a>" },
        { "overlong UTF-8", "<a>\xc0\xbc</a>" },
        { "UTF-8 surrogate", "<a>\xed\xa0\x80</a>" },
        { "Latin-1 without a declaration", "<a>caf\xe9</a>" },
        { "Latin-1 tag that UTF-8 refuses", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><C_L\xaavel cc=\"1\"/>" },
        { "Latin-1 attribute name that UTF-8 refuses", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a \xaa=\"1\"/>" },
        { "UTF-16 lone surrogate", utf16 ("<a x=\"", false) + std::string ("\x00\xd8", 2) + utf16 ("\"/>", false).substr (2) },
        { "binary", std::string ("\x00\x01\x02\x03\xfe\xff\x7f", 7) },
        { "recursive entity", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>" },
        { "entity expansion bomb", billionLaughs() },
        { "deeper than the limit", nested (XmlParsing::maximumNestingDepth + 1) },
        { "200,000 levels", nested (200000) },
        { "more attributes than the limit", manyAttributes (XmlParsing::maximumAttributesPerElement + 1) },
        { "a million attributes", manyAttributes (1000000) },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (parseText (c.bytes), nullptr) << c.name;
        EXPECT_EQ (XmlParsing::parseUtf8 (c.bytes.data(), c.bytes.size()), nullptr) << c.name;
    }
}

TEST (XmlParsing, LimitsThemselvesAreAccepted)
{
    const auto deepest = parseText (nested (XmlParsing::maximumNestingDepth));
    ASSERT_NE (deepest, nullptr);

    int depth = 0;

    // Walks first children down from the root; nested adds no text, so each step is one level.
    for (auto* e = deepest.get(); e != nullptr; e = e->getFirstChildElement())
        ++depth;

    EXPECT_EQ (depth, XmlParsing::maximumNestingDepth);

    const auto widest = parseText (manyAttributes (XmlParsing::maximumAttributesPerElement));
    ASSERT_NE (widest, nullptr);
    EXPECT_EQ (widest->getNumAttributes(), XmlParsing::maximumAttributesPerElement);
    // Index 1000 holds a1000, which shows that attributes keep document order and that the limit
    // lies above 1000.
    EXPECT_EQ (widest->getAttributeName (1000), "a1000");
}

class XmlFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture writes under the home directory, so SetUp stops the test unless that home is
        // a temporary one.
        ASSERT_TRUE (isInsideTemporaryHome());
        ASSERT_TRUE (folder.createDirectory());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File write (const char* name, const std::string& bytes)
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("xml-files");
};

TEST_F (XmlFiles, ExternalEntitiesAreNeverLoaded)
{
    const auto secret = write ("secret.txt", "the secret");
    // The document declares a general entity and a parameter entity, both pointing at secret.txt
    // by its absolute path, and uses both.
    const auto document = write ("doc.xml",
                                 "<!DOCTYPE a [<!ENTITY s SYSTEM \"" + secret.getFullPathName().toStdString()
                                     + "\"> <!ENTITY % p SYSTEM \"" + secret.getFullPathName().toStdString() + "\"> %p;]><a>&s;</a>");

    const auto element = XmlParsing::parseFile (document, FileKind::sound);

    // Either result passes, a refused document or one read without the external text; the file's
    // contents must never appear.
    if (element != nullptr)
    {
        EXPECT_FALSE (element->toString().contains ("secret"));
    }

    EXPECT_EQ (XmlParsing::parseFile (folder.getChildFile ("missing.xml"), FileKind::preset), nullptr);
    EXPECT_EQ (XmlParsing::parseFile (folder, FileKind::preset), nullptr);
}

// A preset may be read on the audio thread (program change), so its reader
// takes only documents of the shape the instrument writes, with room to
// spare; other files keep the general limits.
TEST_F (XmlFiles, PresetFilesAreHeldToWhatTheInstrumentWrites)
{
    // Wraps count copies of child in one Tessaron root, so the root adds one element to each
    // count.
    const auto children = [] (int count, const std::string& child)
    {
        std::string text = "<Tessaron>";

        for (int i = 0; i < count; ++i)
            text += child;

        return text + "</Tessaron>";
    };

    // The case names count the root too: maximumPresetItems - 1 empty children plus the root make
    // maximumPresetItems items. A PARAM counts three items, itself and its two attributes, so
    // (maximumPresetItems - 1) / 3 + 1 of them reach maximumPresetItems before the root is added.
    // CDATA texts count as items, and any entity declaration refuses a preset even when the entity
    // is unused.
    const struct
    {
        const char* name;
        std::string bytes;
        bool isPreset;
    } cases[] = {
        { "a preset's own shape", "<?xml version=\"1.0\"?>\n\n \n\n<Tessaron C_Sound_Name=\"&lt;Kick&gt; &#x263A;\"><PARAM id=\"C_Cutoff\" value=\"1\"/></Tessaron>", true },
        { "a document type without declarations", "<!DOCTYPE Tessaron SYSTEM \"x.dtd\"><Tessaron/>", true },
        { "8 levels", nested (XmlParsing::maximumPresetNestingDepth), true },
        { "9 levels", nested (XmlParsing::maximumPresetNestingDepth + 1), false },
        { "32 attributes", manyAttributes (XmlParsing::maximumPresetAttributesPerElement), true },
        { "33 attributes", manyAttributes (XmlParsing::maximumPresetAttributesPerElement + 1), false },
        { "4096 elements", children (XmlParsing::maximumPresetItems - 1, "<x/>"), true },
        { "4097 elements", children (XmlParsing::maximumPresetItems, "<x/>"), false },
        { "4097 elements and attributes", children ((XmlParsing::maximumPresetItems - 1) / 3 + 1, "<PARAM id=\"C_Cutoff\" value=\"1\"/>"), false },
        { "4097 texts and elements", children (XmlParsing::maximumPresetItems, "<![CDATA[x]]>"), false },
        { "an entity declared", "<!DOCTYPE Tessaron [<!ENTITY e \"Kick\">]><Tessaron C_Sound_Name=\"&e;\"/>", false },
        { "an unused entity declared", "<!DOCTYPE Tessaron [<!ENTITY e \"Kick\">]><Tessaron/>", false },
        { "a parameter entity declared", "<!DOCTYPE Tessaron [<!ENTITY % p \"\">]><Tessaron/>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = write ("limits.xml", c.bytes);
        EXPECT_EQ (XmlParsing::parseFile (file, FileKind::preset) != nullptr, c.isPreset);
        // The same bytes read as a MIDI map must pass, so each preset refusal above comes from the
        // preset limits alone.
        EXPECT_NE (XmlParsing::parseFile (file, FileKind::midiMap), nullptr) << "within the general limits";
    }
}

// The reader in front of JUCE's own, for file contents that JUCE reads
// afterwards: it decodes as JUCE does and refuses the markup JUCE misreads.
TEST_F (XmlFiles, FrameworkReaderSeesWhatJuceSees)
{
    // The accepted inputs include UTF-8 bytes under a Latin-1 declaration, because this reader
    // decodes the way JUCE does.
    const std::pair<const char*, std::string> accepted[] = {
        { "JUCE's own layout", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n  <VALUE name=\"UI_Scale\" val=\"1.5\"/>\n</PROPERTIES>\n" },
        { "comments and CDATA", "<!-- c --><PROPERTIES><![CDATA[x]]><!-- c --></PROPERTIES>" },
        { "UTF-8 declared as Latin-1, as JUCE decodes it", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"caf\xc3\xa9\"/>" },
        { "UTF-16 with its mark", utf16 ("<a x=\"1\"/>", false) },
    };

    for (const auto& [name, bytes] : accepted)
        EXPECT_NE (XmlParsing::parseForFrameworkReader (juce::MemoryBlock (bytes.data(), bytes.size())), nullptr) << name;

    // The refusals cover markup JUCE misreads (instructions, a document type), bytes JUCE would
    // decode otherwise than declared, UTF-16 without its mark, and input past the general limits.
    const std::pair<const char*, std::string> refused[] = {
        { "instruction in content", "<PROPERTIES><?pi x?>text</PROPERTIES>" },
        { "instruction before the root", "<?pi?><PROPERTIES/>" },
        { "document type", "<!DOCTYPE PROPERTIES><PROPERTIES/>" },
        { "Latin-1 bytes, which JUCE reads as UTF-8", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"caf\xe9\"/>" },
        { "UTF-16 without its mark", utf16 ("<a x=\"1\"/>", false).substr (2) },
        { "not well-formed", "<PROPERTIES><?pi x?>text" },
        { "200,000 levels", nested (200000) },
    };

    for (const auto& [name, bytes] : refused)
        EXPECT_EQ (XmlParsing::parseForFrameworkReader (juce::MemoryBlock (bytes.data(), bytes.size())), nullptr) << name;
}
} // namespace

// Everything read is written back in UTF-8, so a name must read again there.
TEST (XmlParsing, LatinOneNamesThatReadAgainInUtf8AreAccepted)
{
    // Both the tag and the attribute name carry Latin-1 letters, which come through converted.
    const auto xml = parseText ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><caf\xe9 \xe9t\xe9=\"1\"/>");
    ASSERT_NE (xml, nullptr);

    // Written on a single line with no header, so no encoding declaration goes with the text and
    // parseUtf8 must read it as UTF-8.
    const auto written = xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    EXPECT_NE (XmlParsing::parseUtf8 (written.toRawUTF8(), written.getNumBytesAsUTF8()), nullptr);
}
