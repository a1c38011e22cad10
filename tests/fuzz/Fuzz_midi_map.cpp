// MIDI map elements and MIDI: the bytes are parsed as a map element (as the
// map file dialog and the state chunk hand it over) and also sent as a block
// of raw three-byte MIDI messages. A loaded map must survive its own XML, and
// the nesting that the parser reached must never exceed what the markup
// scanner allowed for.

#include "FuzzSupport.h"

#include "engine/XmlMarkupScanner.h"
#include "engine/XmlParsing.h"

namespace
{
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;

    for (auto* child : element.getChildIterator())
        deepest = juce::jmax (deepest, depthOf (*child));

    return deepest + 1;
}

juce::MidiBuffer allControllers()
{
    juce::MidiBuffer midi;

    for (int controller = 0; controller < 128; ++controller)
        midi.addEvent (juce::MidiMessage::controllerEvent (1 + controller % 16, controller, controller), controller);

    return midi;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    return fuzzsupport::initialise();
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzsupport::processor();
    auto& mapper = processor.ccMapper;
    const auto* text = reinterpret_cast<const char*> (data);

    if (const auto xml = XmlParsing::parseUtf8 (text, size))
    {
        const auto allowedDepth = XmlMarkupScanner::findNestingDepth (juce::String::fromUTF8 (text, (int) size).toRawUTF8(), XmlParsing::maximumNestingDepth);

        // The deepest element may close itself (or be text) without a level of its own.
        if (depthOf (*xml) > allowedDepth + 1)
            fuzzsupport::fail ("the parser nested deeper than the scanner counted");

        if (mapper.loadFromXml (*xml))
        {
            const auto written = mapper.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
            const auto reread = XmlParsing::parseUtf8 (written.toRawUTF8(), written.getNumBytesAsUTF8());

            if (reread == nullptr || ! mapper.loadFromXml (*reread))
                fuzzsupport::fail ("the map's own XML did not load again");
        }
    }

    juce::MidiBuffer midi;

    for (size_t i = 0; i + 3 <= size; i += 3)
        midi.addEvent (data + i, 3, (int) i);

    mapper.processMidiBuffer (midi);
    mapper.processMidiBuffer (allControllers());
    getLastProgramChange (midi);
    return 0;
}
