// MIDI map elements and MIDI: the bytes are parsed as a map element, as the
// state chunk's text in UTF-8 and as a whole document in any encoding (as the
// map file dialog reads it), and also sent as a block of raw three-byte MIDI
// messages. A loaded map must hold only valid, distinct bindings within its
// bound and survive its own XML, and no tree may nest deeper than the
// reader's limit.

#include "FuzzSupport.h"

#include "vorn/core/XmlParsing.h"

namespace
{
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;

    for (auto* child : element.getChildIterator())
        deepest = juce::jmax (deepest, depthOf (*child));

    return deepest + 1;
}

// Text elements sit one level below the deepest open element.
void checkDepth (const juce::XmlElement& xml)
{
    if (depthOf (xml) > XmlParsing::maximumNestingDepth + 1)
        fuzzsupport::fail ("the reader nested deeper than its limit");
}

void loadMap (vorn::CCMapper& mapper, std::unique_ptr<juce::XmlElement> xml)
{
    if (xml == nullptr)
        return;

    checkDepth (*xml);

    if (mapper.loadFromXml (*xml))
    {
        fuzzsupport::checkControllerMap (mapper);
        const auto written = mapper.createXml()->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
        const auto reread = XmlParsing::parseUtf8 (written.toRawUTF8(), written.getNumBytesAsUTF8());

        if (reread == nullptr || ! mapper.loadFromXml (*reread))
        {
            std::fprintf (stderr, "written: %s\n", written.toRawUTF8());
            fuzzsupport::fail ("the map's own XML did not load again");
        }
    }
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

    loadMap (mapper, XmlParsing::parseUtf8 (text, size));
    loadMap (mapper, XmlParsing::parseDocument (data, size));

    juce::MidiBuffer midi;

    for (size_t i = 0; i + 3 <= size; i += 3)
        midi.addEvent (data + i, 3, (int) i);

    mapper.processMidiBuffer (midi);
    mapper.processMidiBuffer (allControllers());
    getLastProgramChange (midi);
    return 0;
}
