/*
 * Scans zero-terminated text once, with one Scanner per call holding the read position, the
 * deepest depth seen and whether the text was refused. run first passes the prolog, refusing a
 * document type that declares entities, then walks content and tags with a plain depth counter
 * instead of recursion. Every way out goes through result(), so a refusal outranks any depth
 * found, and the scan ends at the root's close, at the end of the text, or as soon as the depth
 * passes the limit.
 */
#include "engine/XmlMarkupScanner.h"

#include <cstring>

namespace
{
bool startsWith (const char* text, const char* prefix)
{
    // Compares no more than the prefix's length, and strncmp stops at the text's zero, so a short
    // remainder simply fails to match.
    return std::strncmp (text, prefix, std::strlen (prefix)) == 0;
}

// Whitespace as the parser sees it in the ASCII range.
bool isWhitespace (char c)
{
    // 9 to 13 are tab, line feed, vertical tab, form feed and carriage return.
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isDecimalDigit (char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit (char c)
{
    return isDecimalDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool containsIgnoringCase (const char* start, const char* end, const char* lowerCaseWord)
{
    // Setting bit 0x20 lowers ASCII capitals and leaves '<' and '!' unchanged, so the word must be
    // given in lower case, e.g. "<!ENTITY" matches "<!entity".
    const auto length = std::strlen (lowerCaseWord);

    for (auto* p = start; p + length <= end; ++p)
    {
        size_t i = 0;

        while (i < length && (p[i] | 0x20) == lowerCaseWord[i])
            ++i;

        if (i == length)
            return true;
    }

    return false;
}

class Scanner
{
public:
    Scanner (const char* text, int limit) : position (text), depthLimit (limit) {}

    int run()
    {
        if (! skipProlog())
            return result();

        return scanElements();
    }

private:
    enum class Step
    {
        carryOn,
        endOfText,
        refused
    };

    enum class Tag
    {
        opened,
        selfClosed,
        endOfText,
        refused
    };

    int result() const { return wasRefused ? XmlMarkupScanner::refused : deepest; }

    // Moves past the terminator that follows; false at the end of the text.
    bool skipPast (const char* terminator)
    {
        // strstr stops at the zero terminator, so an unclosed comment or instruction ends the scan
        // instead of reading on.
        const auto* found = std::strstr (position, terminator);

        if (found == nullptr)
            return false;

        position = found + std::strlen (terminator);
        return true;
    }

    // Whitespace, comments and processing instructions, which the parser
    // passes over before a document type and before an element.
    Step skipMisc()
    {
        for (;;)
        {
            while (isWhitespace (*position))
                ++position;

            if (startsWith (position, "<!--"))
            {
                position += 4;

                if (! skipPast ("-->"))
                    return Step::endOfText;
            }
            else if (startsWith (position, "<?"))
            {
                position += 2;

                if (! skipPast ("?>"))
                    return Step::endOfText;
            }
            else
            {
                return Step::carryOn;
            }
        }
    }

    // False when the scan is over (end of text, or refused).
    bool skipProlog()
    {
        if (skipMisc() != Step::carryOn)
            return false;

        if (startsWith (position, "<!DOCTYPE"))
        {
            position += 9;
            const auto* start = position;

            // Counts angle brackets from the one opened by "<!DOCTYPE", so each declaration in the
            // internal subset opens and closes one level and the loop ends on the '>' that closes
            // the whole declaration, e.g. "<!DOCTYPE a [<!ELEMENT a ANY>]>".
            for (int open = 1; open > 0; ++position)
            {
                if (*position == 0)
                    return false;

                if (*position == '<')
                    ++open;
                else if (*position == '>')
                    --open;
            }

            // Searches only the declaration's own span, in any letter case.
            if (containsIgnoringCase (start, position, "<!entity"))
            {
                wasRefused = true;
                return false;
            }

            if (skipMisc() != Step::carryOn)
                return false;
        }

        // Anything other than '<' where the root should start means no element opens, so run
        // returns depth 0.
        return *position == '<';
    }

    // At '&': a character reference of up to 8 hex or 12 decimal digits, or
    // an entity name, closed by ';'.
    Step skipReference()
    {
        ++position;

        if (*position == '#')
        {
            ++position;
            const auto hex = (*position == 'x' || *position == 'X');

            if (hex)
                ++position;

            // The digit limits bound the reference's length, e.g. "&#x41;" passes and nine hex
            // digits are refused.
            const auto maximumDigits = hex ? 8 : 12;
            int digits = 0;

            while (hex ? isHexDigit (*position) : isDecimalDigit (*position))
            {
                if (++digits > maximumDigits)
                    return Step::refused;

                ++position;
            }

            if (digits == 0 || *position != ';')
                return Step::refused;

            ++position;
            return Step::carryOn;
        }

        const auto* nameStart = position;

        while (*position != ';')
        {
            const auto c = *position;

            // Stops at characters that would end markup or the text, so a name left without its
            // ';' is refused rather than read past.
            if (c == 0 || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'' || isWhitespace (c))
                return Step::refused;

            ++position;
        }

        if (position == nameStart)
            return Step::refused;

        ++position;
        return Step::carryOn;
    }

    // At the '<' of an opening tag: up to its closing '>'.
    Tag scanTag()
    {
        ++position;
        char quote = 0;
        char previous = 0;

        for (;;)
        {
            const auto c = *position;

            if (c == 0)
                return Tag::endOfText;

            if (quote != 0)
            {
                if (c == '<')
                    return Tag::refused;

                if (c == '&')
                {
                    if (skipReference() != Step::carryOn)
                        return Tag::refused;

                    // skipReference has already moved past the reference, so position is not
                    // stepped again.
                    continue;
                }

                if (c == quote)
                {
                    quote = 0;
                    // The closing quote becomes previous, so a '/' inside a value, as in <a
                    // b="x/">, is not taken for a self-closing tag.
                    previous = c;
                }

                ++position;
                continue;
            }

            if (c == '<' || c == '&')
                return Tag::refused;

            ++position;

            if (c == '>')
                return previous == '/' ? Tag::selfClosed : Tag::opened;

            if (c == '"' || c == '\'')
                quote = c;

            previous = c;
        }
    }

    int scanElements()
    {
        int depth = 0;

        for (;;)
        {
            const auto c = *position;

            if (c == 0)
                return result();

            if (c == '&')
            {
                if (skipReference() != Step::carryOn)
                    return refuse();

                continue;
            }

            if (c != '<')
            {
                ++position;
                continue;
            }

            if (position[1] == '/')
            {
                // A closing tag's name is not checked, only counted; a close that brings the depth
                // to zero, or a stray close before any open, ends the scan, since the root element
                // is then complete.
                position = std::strchr (position, '>');

                if (position == nullptr || --depth <= 0)
                    return result();

                ++position;
                continue;
            }

            if (startsWith (position, "<!--"))
            {
                position += 4;

                if (! skipPast ("-->"))
                    return result();

                continue;
            }

            if (startsWith (position, "<![CDATA["))
            {
                position += 9;

                if (! skipPast ("]]>"))
                    return result();

                continue;
            }

            // JUCE's parser loops for ever on a processing instruction in
            // content that text follows, and a "<!" here that is neither a
            // comment nor CDATA would make it skip markup.
            if (position[1] == '!' || position[1] == '?')
                return refuse();

            switch (scanTag())
            {
                case Tag::refused:
                    return refuse();

                case Tag::endOfText:
                    return result();

                case Tag::selfClosed:
                    // A root that closes itself is the whole document, so nothing more can nest.
                    if (depth == 0)
                        return result();

                    break;

                case Tag::opened:
                    if (++depth > deepest)
                        deepest = depth;

                    // Stops with deepest at depthLimit + 1, which the caller reads as too deep;
                    // e.g. with a limit of 3 the fourth open returns 4.
                    if (depth > depthLimit)
                        return result();

                    break;
            }
        }
    }

    int refuse()
    {
        wasRefused = true;
        return result();
    }

    const char* position;
    const int depthLimit;
    int deepest = 0;
    bool wasRefused = false;
};
} // namespace

int XmlMarkupScanner::findNestingDepth (const char* text, int depthLimit)
{
    return Scanner (text, depthLimit).run();
}
