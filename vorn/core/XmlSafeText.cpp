#include "vorn/core/XmlSafeText.h"

#include <vector>

namespace
{
constexpr juce::juce_wchar replacementCharacter = 0xfffd;

// The characters of XML 1.0's Char production.
bool isXmlCharacter (juce::juce_wchar c)
{
    const auto code = (juce::uint32) c;

    return code == 0x9 || code == 0xa || code == 0xd
           || (code >= 0x20 && code <= 0xd7ff)
           || (code >= 0xe000 && code <= 0xfffd)
           || (code >= 0x10000 && code <= 0x10ffff);
}

// Reads the characters as JUCE's writer reads them, so that bytes that are
// no UTF-8 are judged by what the writer would make of them.
bool isXmlSafe (const juce::String& text)
{
    for (auto t = text.getCharPointer(); ! t.isEmpty();)
        if (! isXmlCharacter (t.getAndAdvance()))
            return false;

    return true;
}

juce::String replaceUnsafeCharacters (const juce::String& text)
{
    std::vector<juce::juce_wchar> characters;

    for (auto t = text.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        characters.push_back (isXmlCharacter (c) ? c : replacementCharacter);
    }

    characters.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (characters.data()));
}

void makeAttributesAndTextSafe (juce::XmlElement& element)
{
    if (element.isTextElement())
    {
        if (! isXmlSafe (element.getText()))
            element.setText (replaceUnsafeCharacters (element.getText()));

        return;
    }

    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (! isXmlSafe (element.getAttributeValue (i)))
            element.setAttribute (element.getAttributeName (i), replaceUnsafeCharacters (element.getAttributeValue (i)));
}
} // namespace

void XmlSafeText::makeElementSafe (juce::XmlElement& element)
{
    // Walked without recursion: a tree read from outside may be deep.
    std::vector<juce::XmlElement*> toVisit { &element };

    while (! toVisit.empty())
    {
        auto* current = toVisit.back();
        toVisit.pop_back();
        makeAttributesAndTextSafe (*current);

        for (auto* child : current->getChildIterator())
            toVisit.push_back (child);
    }
}
