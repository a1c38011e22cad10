#include "engine/dsp/TessaronSynthesiser.h"

#include <algorithm>
#include <array>

// The framework's heuristics, in its order: the oldest voice playing the same
// note; else the oldest released voice; else the oldest voice without a key
// down; else the oldest voice; but the lowest and the highest held notes are
// protected as long as another voice can be taken, and of the two the
// highest goes first.
juce::SynthesiserVoice* TessaronSynthesiser::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel, int midiNoteNumber) const
{
    if (voices.size() > maxCandidates)
        return juce::Synthesiser::findVoiceToSteal (soundToPlay, midiChannel, midiNoteNumber);

    std::array<juce::SynthesiserVoice*, maxCandidates> candidates {};
    int numCandidates = 0;
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    for (auto* voice : voices)
    {
        if (! voice->canPlaySound (soundToPlay))
            continue;

        candidates[(size_t) numCandidates++] = voice;

        if (! voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();

            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;

            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    const auto oldestFirst = [] (const juce::SynthesiserVoice* a, const juce::SynthesiserVoice* b)
    { return a->wasStartedBefore (*b); };
    std::sort (candidates.begin(), candidates.begin() + numCandidates, oldestFirst);

    if (top == low)
        top = nullptr;

    const auto first = candidates.begin();
    const auto last = candidates.begin() + numCandidates;
    const auto findFirst = [&] (auto predicate) -> juce::SynthesiserVoice*
    {
        const auto found = std::find_if (first, last, predicate);
        return found != last ? *found : nullptr;
    };

    if (auto* voice = findFirst ([&] (auto* v)
                                 { return v->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return voice;

    if (auto* voice = findFirst ([&] (auto* v)
                                 { return v != low && v != top && v->isPlayingButReleased(); }))
        return voice;

    if (auto* voice = findFirst ([&] (auto* v)
                                 { return v != low && v != top && ! v->isKeyDown(); }))
        return voice;

    if (auto* voice = findFirst ([&] (auto* v)
                                 { return v != low && v != top; }))
        return voice;

    return top != nullptr ? top : low;
}
