#pragma once

#include "vorn/core/SharedConstants.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace vorn
{
// The MIDI controller map: which controller moves which parameter.
//
// The map is a value tree of type "Tessaron_MIDI_MAP" with one child per
// binding: the child's type is the parameter identifier and its property "cc"
// the controller number. The message thread learns, forgets, clears and loads
// bindings; the host's thread loads the whole map from a state chunk; the
// audio thread applies incoming controllers in every block.
//
// Each binding costs the audio thread a parameter change and a call to the
// host whenever its controller arrives, so the map holds every (controller,
// parameter) pair once, and a loaded map at most maximumBindingsPerParameter
// bindings per parameter of the processor on average (see loadFromXml).
//
// Threads: the tree itself is touched only by the writers, one at a time
// under writerLock. After every change the writer publishes an immutable copy
// of the bindings (parameter and number, in map order) through an atomic
// pointer, which the audio thread reads without locking or allocating. The
// writer finds each binding's parameter by its identifier, so the audio
// thread never looks a parameter up by name; a binding whose identifier
// names no parameter is left out of the copy, and its controller moves
// nothing. The
// audio thread counts readerEpoch up on entering and on leaving its read, so
// the epoch is odd exactly while it may hold a copy. A replaced copy is kept
// in a retired list, stamped with the epoch seen after the swap, and deleted
// by a later writer (or the destructor) once the audio thread has left that
// read: never on the audio thread and without any writer waiting for it.
// Only one thread, the audio thread, may run processMidiBuffer and
// applyControllerValue (which may nest, from a parameter listener).
class CCMapper
{
public:
    // The mapper moves parameters of this value-tree state.
    explicit CCMapper (juce::AudioProcessorValueTreeState& parametersToControl);
    ~CCMapper();

    CCMapper (const CCMapper&) = delete;
    CCMapper& operator= (const CCMapper&) = delete;

    // Message thread. Binds the parameter to the controller last received
    // (-1 before any, a binding that never fires): rebinds its first binding
    // in place, or appends one; another binding of the parameter to the same
    // controller (from a loaded map) goes. An identifier that cannot be an
    // XML tag is ignored, since the map could not be written back into the
    // state chunk.
    void learnParameter (const juce::String& parameterID);

    // Message thread. Removes the parameter's bindings, if it has any.
    void forgetParameter (const juce::String& parameterID);

    // Message thread. Removes every binding, the last one first. No undo
    // manager is involved: undo never brings bindings back.
    void clear();

    // Any thread. The map element with one child per binding, or none for an
    // invalid tree (never the case).
    std::unique_ptr<juce::XmlElement> createXml() const;

    // Message or host thread. Replaces the whole map with the element's
    // children when its tag is the map tag (letter case ignored) and returns
    // true; otherwise changes nothing and returns false. Of the children,
    // in map order, only those make a binding whose "cc" is a whole number
    // from 0 to 127 (a missing or other "cc" could only ever move its
    // parameter from a controller it was never learned from) and whose
    // (controller, identifier) pair has not come before, up to
    // getMaximumBindings(); the rest are dropped. A binding keeps its tag and
    // its "cc" alone.
    bool loadFromXml (const juce::XmlElement& element);

    // Learning gives a parameter one binding. A map file may bind one to a
    // few controllers (two hardware controllers, say); this many per
    // parameter on average is far beyond that, and bounds what one block in
    // which all 128 controllers arrive can cost (bench/README.md).
    static constexpr int maximumBindingsPerParameter = 4;

    // The most bindings that a loaded map keeps: maximumBindingsPerParameter
    // times the number of the processor's parameters.
    int getMaximumBindings() const;

    // Audio thread. Notes the newest value of every controller in the block
    // (any channel; controller 123 and numbers above 127 skipped) and applies
    // them in ascending controller order.
    void processMidiBuffer (const juce::MidiBuffer& midi);

    // Audio thread. Sets every parameter bound to the controller to
    // value / 127 inside a change gesture, in map order.
    void applyControllerValue (int controller, int value);

    // Any thread. The number of bindings, and a copy of the tree.
    int getNumBindings() const;
    juce::ValueTree copyMapTree() const;

    std::atomic<int> lastReceivedCC { -1 };

private:
    struct Binding
    {
        juce::RangedAudioParameter* parameter;
        int controller;
    };

    using Bindings = std::vector<Binding>;

    struct RetiredBindings
    {
        std::unique_ptr<const Bindings> bindings;
        uint64_t epochWhenRetired;
    };

    // Keeps the audio thread's read of the published bindings marked.
    class ReadScope;

    void publishBindings();
    void deleteRetiredBindingsNoLongerRead();
    static void applyToBindings (const Bindings& bindings, int controller, int value);

    juce::AudioProcessorValueTreeState& parameters;
    mutable std::mutex writerLock;
    juce::ValueTree mapTree { midiMapTagName };
    std::vector<RetiredBindings> retired;

    std::atomic<const Bindings*> publishedBindings { nullptr };
    std::atomic<uint64_t> readerEpoch { 0 };
};
} // namespace vorn
