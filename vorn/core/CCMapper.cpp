#include "vorn/core/CCMapper.h"

#include "vorn/core/NumberParsing.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>

namespace vorn
{
namespace
{
    constexpr int numControllers = 128;
    constexpr int allNotesOffController = 123;
    constexpr int noValue = -1;

    bool isEpochInsideRead (uint64_t epoch)
    {
        return (epoch & 1u) != 0;
    }

    // The controller of a binding element: its "cc" when that is a whole
    // number of a controller, otherwise none.
    std::optional<int> getControllerOf (const juce::XmlElement& binding)
    {
        if (binding.isTextElement() || ! binding.hasAttribute (ccPropertyName))
            return std::nullopt;

        const auto controller = NumberParsing::parseWholeInt (binding.getStringAttribute (ccPropertyName));

        if (! controller.has_value() || ! juce::isPositiveAndBelow (*controller, numControllers))
            return std::nullopt;

        return controller;
    }

    // The map tree of the element's bindings, as loadFromXml tells.
    juce::ValueTree makeMapTree (const juce::XmlElement& element, int maximumBindings)
    {
        juce::ValueTree tree (element.getTagName());
        std::set<std::pair<juce::String, int>> pairsTaken;

        for (const auto* child : element.getChildIterator())
        {
            if (tree.getNumChildren() >= maximumBindings)
                break;

            const auto controller = getControllerOf (*child);

            if (! controller.has_value() || ! pairsTaken.insert ({ child->getTagName(), *controller }).second)
                continue;

            juce::ValueTree binding (child->getTagName());
            binding.setProperty (ccPropertyName, *controller, nullptr);
            tree.appendChild (binding, nullptr);
        }

        return tree;
    }
} // namespace

//==============================================================================
class CCMapper::ReadScope
{
public:
    explicit ReadScope (CCMapper& mapperToRead)
        : mapper (mapperToRead),
          // Only the audio thread counts the epoch, so an odd epoch here
          // means that this thread is already inside a read (a parameter
          // listener applying a controller, say), which keeps its mark.
          nested (isEpochInsideRead (mapper.readerEpoch.load (std::memory_order_relaxed)))
    {
        // Sequentially consistent, like the writer's swap and its epoch read:
        // a writer that sees an even epoch after its swap knows that any
        // later read gets the new bindings.
        if (! nested)
            mapper.readerEpoch.fetch_add (1);

        bindings = mapper.publishedBindings.load();
    }

    ~ReadScope()
    {
        if (! nested)
            mapper.readerEpoch.fetch_add (1, std::memory_order_release);
    }

    ReadScope (const ReadScope&) = delete;
    ReadScope& operator= (const ReadScope&) = delete;

    const Bindings& get() const { return *bindings; }

private:
    CCMapper& mapper;
    const bool nested;
    const Bindings* bindings = nullptr;
};

//==============================================================================
CCMapper::CCMapper (juce::AudioProcessorValueTreeState& parametersToControl)
    : parameters (parametersToControl)
{
    publishBindings();
}

CCMapper::~CCMapper()
{
    // No reader is left once the owner is being destroyed.
    delete publishedBindings.exchange (nullptr);
}

void CCMapper::learnParameter (const juce::String& parameterID)
{
    if (! juce::XmlElement::isValidXmlName (parameterID))
        return;

    const std::lock_guard<std::mutex> lock (writerLock);

    const auto controller = lastReceivedCC.load();
    auto binding = mapTree.getChildWithName (parameterID);

    if (! binding.isValid())
    {
        binding = juce::ValueTree (parameterID);
        mapTree.appendChild (binding, nullptr);
    }

    binding.setProperty (ccPropertyName, controller, nullptr);

    const auto bindingIndex = mapTree.indexOf (binding);

    for (int i = mapTree.getNumChildren(); --i > bindingIndex;)
    {
        const auto other = mapTree.getChild (i);

        if (other.hasType (parameterID) && NumberParsing::parseInt (other.getProperty (ccPropertyName).toString()) == controller)
            mapTree.removeChild (i, nullptr);
    }

    publishBindings();
}

void CCMapper::forgetParameter (const juce::String& parameterID)
{
    if (! juce::XmlElement::isValidXmlName (parameterID))
        return;

    const std::lock_guard<std::mutex> lock (writerLock);

    if (! mapTree.getChildWithName (parameterID).isValid())
        return;

    for (int i = mapTree.getNumChildren(); --i >= 0;)
        if (mapTree.getChild (i).hasType (parameterID))
            mapTree.removeChild (i, nullptr);

    publishBindings();
}

void CCMapper::clear()
{
    const std::lock_guard<std::mutex> lock (writerLock);

    for (int i = mapTree.getNumChildren(); --i >= 0;)
        mapTree.removeChild (i, nullptr);

    publishBindings();
}

std::unique_ptr<juce::XmlElement> CCMapper::createXml() const
{
    const std::lock_guard<std::mutex> lock (writerLock);
    return mapTree.createXml();
}

bool CCMapper::loadFromXml (const juce::XmlElement& element)
{
    if (! element.getTagName().equalsIgnoreCase (midiMapTagName))
        return false;

    auto newTree = makeMapTree (element, getMaximumBindings());

    const std::lock_guard<std::mutex> lock (writerLock);
    std::swap (mapTree, newTree);
    publishBindings();
    return true;
    // newTree, holding the previous map, is released after the lock.
}

// The processor has made all its parameters by the time a map is loaded;
// they are not made when the mapper is.
int CCMapper::getMaximumBindings() const
{
    return maximumBindingsPerParameter * parameters.processor.getParameters().size();
}

int CCMapper::getNumBindings() const
{
    const std::lock_guard<std::mutex> lock (writerLock);
    return mapTree.getNumChildren();
}

juce::ValueTree CCMapper::copyMapTree() const
{
    const std::lock_guard<std::mutex> lock (writerLock);
    return mapTree.createCopy();
}

//==============================================================================
void CCMapper::processMidiBuffer (const juce::MidiBuffer& midi)
{
    std::array<int, numControllers> newestValues;
    newestValues.fill (noValue);
    bool anyController = false;

    for (const auto metadata : midi)
    {
        if (metadata.numBytes < 3 || (metadata.data[0] & 0xf0) != 0xb0)
            continue;

        const int controller = metadata.data[1];

        if (controller >= numControllers || controller == allNotesOffController)
            continue;

        lastReceivedCC.store (controller);
        // A data byte above 127 is malformed MIDI; it counts as the top value
        // so that the host is never sent a normalised value above 1.
        newestValues[(size_t) controller] = juce::jmin ((int) metadata.data[2], 127);
        anyController = true;
    }

    if (! anyController)
        return;

    const ReadScope read (*this);

    if (read.get().empty())
        return;

    for (int controller = 0; controller < numControllers; ++controller)
        if (newestValues[(size_t) controller] != noValue)
            applyToBindings (read.get(), controller, newestValues[(size_t) controller]);
}

void CCMapper::applyControllerValue (int controller, int value)
{
    const ReadScope read (*this);
    applyToBindings (read.get(), controller, value);
}

void CCMapper::applyToBindings (const Bindings& bindings, int controller, int value)
{
    const auto normalisedValue = (float) value * (1.0f / 127.0f);

    for (const auto& binding : bindings)
    {
        if (binding.controller != controller)
            continue;

        binding.parameter->beginChangeGesture();
        binding.parameter->setValueNotifyingHost (normalisedValue);
        binding.parameter->endChangeGesture();
    }
}

//==============================================================================
void CCMapper::publishBindings()
{
    auto bindings = std::make_unique<Bindings>();
    bindings->reserve ((size_t) mapTree.getNumChildren());

    for (const auto& child : mapTree)
        if (auto* parameter = parameters.getParameter (child.getType().toString()))
            bindings->push_back ({ parameter, NumberParsing::parseInt (child.getProperty (ccPropertyName).toString()) });

    const auto* previous = publishedBindings.exchange (bindings.release());

    if (previous != nullptr)
        retired.push_back ({ std::unique_ptr<const Bindings> (previous), readerEpoch.load() });

    deleteRetiredBindingsNoLongerRead();
}

void CCMapper::deleteRetiredBindingsNoLongerRead()
{
    const auto epochNow = readerEpoch.load (std::memory_order_acquire);

    // A copy retired while the audio thread was outside its read, or whose
    // read has ended since, can no longer be in use.
    retired.erase (std::remove_if (retired.begin(),
                                   retired.end(),
                                   [epochNow] (const RetiredBindings& r)
                                   { return ! isEpochInsideRead (r.epochWhenRetired) || r.epochWhenRetired != epochNow; }),
                   retired.end());
}
} // namespace vorn
