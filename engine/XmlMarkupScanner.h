#pragma once

// A look over XML text before JUCE's XmlDocument parses it. That parser
// descends one level of recursion for each open element, so text with very
// deep nesting would overflow the stack of whichever thread reads it (a host
// thread for the state chunk, the audio thread for a program-change preset).
// It also expands entities that a document type declares, without any bound,
// and it can step past the end of its text after some malformed character
// references.
//
// The scanner walks the text the way that parser does, but without recursion,
// and gives the deepest nesting the parser could reach. It refuses, before
// any parsing, the text that no well-formed document contains and that would
// let the parser's view of the markup drift from its own: entity declarations,
// character or entity references that are not closed by a semicolon, "<" or
// "&" inside a tag outside quoted values, "<" inside quoted values, "<!"
// markup in content that is neither a comment nor a CDATA section, and
// processing instructions inside elements (which, followed by text, send the
// parser into an endless loop). Whatever else it lets through, its depth is
// never less than the parser's.
class XmlMarkupScanner
{
public:
    // The text must be zero-terminated and either well-formed UTF-8 or made by
    // juce::String. Returns the deepest element nesting, 0 when no element
    // opens, or refused when the text must not be parsed. The scan stops early
    // once the depth passes depthLimit and then returns a depth above it.
    static int findNestingDepth (const char* text, int depthLimit);

    static constexpr int refused = -1;
};
