#pragma once

#include <juce_core/juce_core.h>

#include <limits>
#include <memory>

// Reads one XML document with expat into juce::XmlElements, as JUCE's own
// XmlDocument would build them, without ever handing the bytes to JUCE's
// parser. Expat checks the whole document against the XML rules, streams
// without recursion, never loads external entities and stops entity
// expansions that grow out of all proportion to the input.
//
// The tree matches JUCE's: attributes in document order; text between child
// elements as text elements, left out where it is whitespace only, running on
// across comments and processing instructions; each CDATA section a text
// element of its own. Comments, processing instructions and the document type
// are not kept.
class ExpatDocumentReader
{
public:
    struct Settings
    {
        // The encoding to read the bytes in, overriding what the document
        // declares; null reads them as the byte-order mark and the document's
        // declaration say (UTF-8, UTF-16, ISO-8859-1 or US-ASCII; any other
        // declared encoding is refused).
        const char* encoding = nullptr;

        // Refuse a document type declaration and processing instructions.
        bool refuseDocumentTypeAndInstructions = false;

        // Refuse documents with more elements open at once.
        int maximumDepth = 64;

        // Refuse documents with an element that has more attributes. JUCE's
        // element and value tree look up every attribute they add among the
        // ones already there, so work grows with the square of this number.
        int maximumAttributes = 1024;

        // Refuse documents with more elements, attributes and texts (each
        // CDATA section a text of its own) in all.
        int maximumItems = std::numeric_limits<int>::max();

        // Refuse documents that declare entities of their own. Otherwise
        // expat holds their expansion to 100 times the document's own bytes
        // (from 8 MiB on).
        bool refuseEntityDeclarations = false;
    };

    // The root element, or none for a document that is not well-formed or
    // that the settings refuse.
    static std::unique_ptr<juce::XmlElement> read (const void* data, size_t numBytes, const Settings& settings);
};
