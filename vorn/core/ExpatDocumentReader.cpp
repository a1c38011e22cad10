#include "vorn/core/ExpatDocumentReader.h"

#include <expat.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
struct ParserDeleter
{
    void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
};

using ParserPointer = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

// Expat judges the characters of a name by the classes of the document's
// encoding: read as ISO-8859-1 it takes letters such as U+00AA in a name that
// it refuses when the same name comes in UTF-8. Everything read here is
// written back in UTF-8 (state chunks, presets, map and sound files), so a
// name that would not read again in UTF-8 refuses the document, instead of
// making a state whose chunk could never be restored. Names in ASCII read the
// same in every encoding.
bool nameReadsAgainInUtf8 (const XML_Char* name, bool isAttributeName)
{
    const std::string text (name);

    if (std::all_of (text.begin(), text.end(), [] (char c)
                     { return (unsigned char) c < 0x80; }))
        return true;

    const auto document = isAttributeName ? "<a " + text + "=\"\"/>" : "<" + text + "/>";
    const ParserPointer parser (XML_ParserCreate ("UTF-8"));

    return parser != nullptr && XML_Parse (parser.get(), document.data(), (int) document.size(), XML_TRUE) == XML_STATUS_OK;
}

// Builds the element tree from expat's callbacks without recursion: each open
// element keeps its finished children in a list, and they are handed to it in
// one pass when it closes (JUCE appends a child by walking all earlier ones).
class TreeBuilder
{
public:
    TreeBuilder (XML_Parser parserToStop, const ExpatDocumentReader::Settings& settingsToUse)
        : parser (parserToStop), settings (settingsToUse)
    {
    }

    std::unique_ptr<juce::XmlElement> takeRoot()
    {
        return refused ? nullptr : std::move (root);
    }

    static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
    {
        with (userData, [&] (TreeBuilder& builder)
              { builder.openElement (name, attributes); });
    }

    static void XMLCALL endElement (void* userData, const XML_Char*)
    {
        with (userData, [] (TreeBuilder& builder)
              { builder.closeElement(); });
    }

    static void XMLCALL characterData (void* userData, const XML_Char* text, int length)
    {
        with (userData, [&] (TreeBuilder& builder)
              { builder.text.write (text, (size_t) length); });
    }

    static void XMLCALL startCdata (void* userData)
    {
        with (userData, [] (TreeBuilder& builder)
              { builder.addTextRun(); });
    }

    static void XMLCALL endCdata (void* userData)
    {
        with (userData, [] (TreeBuilder& builder)
              { builder.addCdataSection(); });
    }

    static void XMLCALL refuseInstruction (void* userData, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*> (userData)->refuse();
    }

    static void XMLCALL refuseDocumentType (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<TreeBuilder*> (userData)->refuse();
    }

    static void XMLCALL refuseEntityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<TreeBuilder*> (userData)->refuse();
    }

private:
    struct OpenElement
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    // Expat is C: nothing may be thrown through it, so a failure inside a
    // callback (running out of memory) refuses the document. Once refused,
    // the callbacks that expat still makes before it stops (the end of an
    // empty element whose start was refused) are passed over.
    template <typename Function>
    static void with (void* userData, Function&& function)
    {
        auto& builder = *static_cast<TreeBuilder*> (userData);

        if (builder.refused)
            return;

        try
        {
            function (builder);
        }
        catch (...)
        {
            builder.refuse();
        }
    }

    void refuse()
    {
        refused = true;
        XML_StopParser (parser, XML_FALSE);
    }

    void openElement (const XML_Char* name, const XML_Char** attributes)
    {
        addTextRun();

        if ((int) open.size() >= settings.maximumDepth)
            return refuse();

        int numAttributes = 0;

        while (attributes[2 * numAttributes] != nullptr)
            ++numAttributes;

        if (numAttributes > settings.maximumAttributes || ! countItems (1 + numAttributes))
            return refuse();

        if (! nameReadsAgainInUtf8 (name, false))
            return refuse();

        for (int i = 0; i < numAttributes; ++i)
            if (! nameReadsAgainInUtf8 (attributes[2 * i], true))
                return refuse();

        auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

        for (int i = 0; i < numAttributes; ++i)
            element->setAttribute (juce::Identifier (juce::String::fromUTF8 (attributes[2 * i])),
                                   juce::String::fromUTF8 (attributes[2 * i + 1]));

        open.push_back ({ std::move (element), {} });
    }

    void closeElement()
    {
        addTextRun();

        if (open.empty())
            return refuse();

        auto closed = std::move (open.back());
        open.pop_back();

        std::for_each (closed.children.rbegin(), closed.children.rend(), [&] (auto& child)
                       { closed.element->prependChildElement (child.release()); });

        if (open.empty())
            root = std::move (closed.element);
        else
            open.back().children.push_back (std::move (closed.element));
    }

    // Text between markup becomes a text element unless it is whitespace only.
    void addTextRun()
    {
        if (text.getDataSize() > 0 && ! open.empty())
        {
            auto content = text.toUTF8();

            if (content.containsNonWhitespaceChars())
                addTextElement (content);
        }

        text.reset();
    }

    void addCdataSection()
    {
        if (! open.empty())
            addTextElement (text.toUTF8());

        text.reset();
    }

    void addTextElement (const juce::String& content)
    {
        if (! countItems (1))
            return refuse();

        open.back().children.emplace_back (juce::XmlElement::createTextElement (content));
    }

    // Whether so many more elements, attributes or texts stay within the
    // limit.
    bool countItems (int numNew)
    {
        numItems += numNew;
        return numItems <= settings.maximumItems;
    }

    XML_Parser parser;
    const ExpatDocumentReader::Settings& settings;
    std::vector<OpenElement> open;
    std::unique_ptr<juce::XmlElement> root;
    juce::MemoryOutputStream text;
    long long numItems = 0;
    bool refused = false;
};

// Hands the bytes to expat in as few calls as its int sizes allow: a token
// cut between calls is scanned again from its start at every call.
bool parseAll (XML_Parser parser, const char* data, size_t numBytes)
{
    constexpr size_t largestCall = (size_t) 1 << 30;

    do
    {
        const auto size = std::min (numBytes, largestCall);

        if (XML_Parse (parser, data, (int) size, size == numBytes ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
            return false;

        data += size;
        numBytes -= size;
    } while (numBytes > 0);

    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> ExpatDocumentReader::read (const void* data, size_t numBytes, const Settings& settings)
{
    if (data == nullptr || numBytes == 0)
        return {};

    const ParserPointer parser (XML_ParserCreate (settings.encoding));

    if (parser == nullptr)
        return {};

    TreeBuilder builder (parser.get(), settings);
    XML_SetUserData (parser.get(), &builder);
    XML_SetElementHandler (parser.get(), TreeBuilder::startElement, TreeBuilder::endElement);
    XML_SetCharacterDataHandler (parser.get(), TreeBuilder::characterData);
    XML_SetCdataSectionHandler (parser.get(), TreeBuilder::startCdata, TreeBuilder::endCdata);
    XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    if (settings.refuseEntityDeclarations)
        XML_SetEntityDeclHandler (parser.get(), TreeBuilder::refuseEntityDeclaration);

    if (settings.refuseDocumentTypeAndInstructions)
    {
        XML_SetProcessingInstructionHandler (parser.get(), TreeBuilder::refuseInstruction);
        XML_SetStartDoctypeDeclHandler (parser.get(), TreeBuilder::refuseDocumentType);
    }

    if (! parseAll (parser.get(), static_cast<const char*> (data), numBytes))
        return {};

    return builder.takeRoot();
}
