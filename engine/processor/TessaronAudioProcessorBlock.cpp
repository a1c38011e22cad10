// The audio path of the processor: preparing the working storage, and turning
// each host block of MIDI into the twelve parts' audio, mixed into the main
// output or onto one stereo bus per part.

#include "engine/dsp/SampleRate.h"
#include "engine/dsp/TessaronSynthVoice.h"
#include "engine/platform/DenormalGuard.h"
#include "engine/processor/TessaronAudioProcessor.h"

namespace
{
namespace S = PartSlot;

// The working buffers hold this many samples beyond the longest block that
// the host announced, up to a longest announced block that is far beyond what
// hosts use (8192 at most as a rule); a longer block is processed in pieces.
constexpr int workingLengthMargin = 32;
constexpr int longestWorkingBlock = 32768;

// The synthesiser acts only on channel messages, which are at most three
// bytes long; longer events (system exclusive) mean nothing to it.
constexpr int longestSynthesiserEvent = 3;
constexpr size_t midiEventHeaderBytes = sizeof (juce::int32) + sizeof (juce::uint16);

void retargetRamp (PartRamp& ramp, float target, int lengthInSamples) noexcept
{
    ramp.step = (target - ramp.value) / (float) lengthInSamples;
    ramp.countdown = lengthInSamples;
}

// Advances a ramp by one step per sample and, given somewhere to put them,
// writes each sample's value. A step too small to change the value leaves it
// where it is for good, so such a ramp stands still.
void advanceRamp (PartRamp& ramp, float* values, int numSamples) noexcept
{
    const int moving = juce::jlimit (0, numSamples, ramp.countdown);
    int i = 0;

    if (ramp.value + ramp.step != ramp.value)
    {
        if (values == nullptr)
        {
            for (; i < moving; ++i)
                ramp.value += ramp.step;
        }
        else
        {
            for (; i < moving; ++i)
            {
                ramp.value += ramp.step;
                values[i] = ramp.value;
            }
        }
    }

    ramp.countdown -= moving;

    if (values != nullptr)
        for (; i < numSamples; ++i)
            values[i] = ramp.value;
}

bool isSilent (const float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        if (samples[i] != 0.0f)
            return false;

    return true;
}

float leftPanGain (float position) noexcept { return position < 0.5f ? 1.0f : 1.0f - 2.0f * (position - 0.5f); }
float rightPanGain (float position) noexcept { return position <= 0.5f ? 2.0f * position : 1.0f; }

bool isOn (float switchValue) noexcept { return switchValue > 0.5f; }
} // namespace

//==============================================================================
// A rate the engine cannot work at (SampleRate.h) is taken as the last
// usable one, 44.1 kHz before any.
void TessaronAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto rate = SampleRate::usableOr (sampleRate, lastUsableSampleRate);
    lastUsableSampleRate = rate;

    synth.setCurrentPlaybackSampleRate (rate);

    for (int index = 0; index < synth.getNumVoices(); ++index)
        if (auto* voice = dynamic_cast<TessaronSynthVoice*> (synth.getVoice (index)))
            voice->resetFilterState();

    const int workingLength = juce::jlimit (0, longestWorkingBlock, maximumExpectedSamplesPerBlock) + workingLengthMargin;

    for (auto* partChannels : { &partBuffer, &gainRampBuffer, &panRampBuffer, &leftGainBuffer, &rightGainBuffer })
        if (partChannels->getNumChannels() != numParts || partChannels->getNumSamples() != workingLength)
            partChannels->setSize (numParts, workingLength);

    partSmoothingSamples = (int) (partSmoothingTime * (float) rate);

    if (masterRampBuffer.getNumChannels() != 1 || masterRampBuffer.getNumSamples() != workingLength)
        masterRampBuffer.setSize (1, workingLength);

    masterGain.reset (rate, 0.06);

    pieceMidi.ensureSize ((size_t) pieceMidiCapacity);
}

void TessaronAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const DenormalGuard denormalGuard;
    const int totalNumOutputChannels = getTotalNumOutputChannels();

    // Program changes and mapped controllers are never the user's edits,
    // even where the host processes on the message thread.
    const EditHistory::OutsideChange notTheUsers (editHistory);

    handleProgramChanges (midi);
    ccMapper.processMidiBuffer (midi);

    const bool mainMix = ! multiOutput.load (std::memory_order_relaxed) || totalNumOutputChannels == 2;

    buffer.clear();

    if (buffer.getNumSamples() <= partBuffer.getNumSamples())
        processSection (buffer, midi, 0, buffer.getNumSamples(), mainMix);
    else
        processInPieces (buffer, midi, mainMix);
}

//==============================================================================
// Snapshot, render and mix of one stretch of the host block that fits the
// working buffers.
void TessaronAudioProcessor::processSection (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int offset, int numSamples, bool mainMix)
{
    takeParameterSnapshot();
    copySnapshotsIntoVoices();
    masterGain.setTargetValue (juce::Decibels::decibelsToGain (outputAmplitude->load (std::memory_order_relaxed)));

    partBuffer.clear (0, numSamples);
    synth.renderNextBlock (partBuffer, midi, 0, numSamples);
    fillMasterRamp (numSamples);

    for (int part = 0; part < numParts; ++part)
        mixPart (buffer, part, offset, numSamples, mainMix);
}

// A host block longer than it announced is processed in pieces of at most the
// working length, each as if it were a block of its own, with the MIDI events
// that fall into it. The piece's MIDI goes into a buffer reserved by
// prepareToPlay; a piece whose events would overflow it ends early, at the
// first event that does not fit, so that nothing is allocated here.
void TessaronAudioProcessor::processInPieces (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, bool mainMix)
{
    const int totalSamples = buffer.getNumSamples();
    const int workingLength = partBuffer.getNumSamples();
    auto event = midi.cbegin();

    for (int start = 0; start < totalSamples;)
    {
        int length = juce::jmin (workingLength, totalSamples - start);
        const bool lastPiece = start + length == totalSamples;
        size_t bytesUsed = 0;
        pieceMidi.clear();

        for (; event != midi.cend(); ++event)
        {
            const auto metadata = *event;

            // Events past the end of the host block go with the last piece,
            // as they would with a block that is processed whole.
            if (metadata.samplePosition >= start + length && ! lastPiece)
                break;

            if (metadata.numBytes > longestSynthesiserEvent)
                continue;

            const auto eventBytes = (size_t) metadata.numBytes + midiEventHeaderBytes;

            if (bytesUsed + eventBytes > (size_t) pieceMidiCapacity)
            {
                length = juce::jlimit (0, length, metadata.samplePosition - start);
                break;
            }

            pieceMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition - start);
            bytesUsed += eventBytes;
        }

        processSection (buffer, pieceMidi, start, length, mainMix);
        start += length;
    }
}

//==============================================================================
void TessaronAudioProcessor::takeParameterSnapshot()
{
    anySolo = false;

    for (int part = 0; part < numParts; ++part)
    {
        const auto p = (size_t) part;
        const auto& values = partParameters[p];

        auto& osc = partSnapshots.oscillator[p];
        osc.carrierFrequency = values.get (S::carrierFreq);
        osc.carrierRange = RandomRange::fromCompanion (values.get (S::carrierFreqProb));
        osc.modulatorFrequency = values.get (S::modulatorFreq);
        osc.modulatorRange = RandomRange::fromCompanion (values.get (S::modulatorFreqProb));
        osc.fmDepth = values.get (S::fmDepth) * 0.01f;
        osc.fmDepthRange = RandomRange::fromCompanion (values.get (S::fmDepthProb));
        osc.feedback = values.get (S::oscillatorFeedback) * 0.01f * 0.99f;
        osc.feedbackRange = RandomRange::fromCompanion (values.get (S::oscillatorFeedbackProb));

        auto& filter = partSnapshots.filter[p];
        filter.cutoff = values.get (S::cutoff);
        filter.cutoffRange = RandomRange::fromCompanion (values.get (S::cutoffProb));
        filter.resonance = values.get (S::resonance) * 0.01f;
        filter.resonanceRange = RandomRange::fromCompanion (values.get (S::resonanceProb));
        filter.mode = juce::roundToInt (values.get (S::filterMode));
        filter.modDepth = values.get (S::filterModDepth) * 0.01f;
        filter.modDepthRange = RandomRange::fromCompanion (values.get (S::filterModDepthProb));

        auto& amp = partSnapshots.ampEnvelope[p];
        amp.attack = values.get (S::ampEnvAttack);
        amp.attackRange = RandomRange::fromCompanion (values.get (S::ampEnvAttackProb));
        amp.release = values.get (S::ampEnvRelease);
        amp.releaseRange = RandomRange::fromCompanion (values.get (S::ampEnvReleaseProb));
        amp.attackCurve = values.get (S::ampEnvAttackCurve);
        amp.attackCurveRange = RandomRange::fromCompanion (values.get (S::ampEnvAttackCurveProb));
        amp.releaseCurve = values.get (S::ampEnvReleaseCurve);
        amp.releaseCurveRange = RandomRange::fromCompanion (values.get (S::ampEnvReleaseCurveProb));

        auto& pitch = partSnapshots.pitchEnvelope[p];
        pitch.release = values.get (S::pitchEnvRelease);
        pitch.releaseRange = RandomRange::fromCompanion (values.get (S::pitchEnvReleaseProb));
        pitch.releaseCurve = values.get (S::pitchEnvReleaseCurve);
        pitch.releaseCurveRange = RandomRange::fromCompanion (values.get (S::pitchEnvReleaseCurveProb));
        pitch.loop = isOn (values.get (S::pitchEnvLoop));
        pitch.depth = values.get (S::pitchEnvDepth) * 0.01f;
        pitch.depthRange = RandomRange::fromCompanion (values.get (S::pitchEnvDepthProb));

        const float levelGain = juce::Decibels::decibelsToGain (values.get (S::level));
        const float panPosition = values.get (S::pan) * 0.01f * 0.5f + 0.5f;

        partSnapshots.triggerProbability[p] = values.get (S::triggerProbability) * 0.01f;
        partSnapshots.velocityTracking[p] = isOn (values.get (S::velocityTracking));
        solo[p] = isOn (values.get (S::solo));
        mute[p] = isOn (values.get (S::mute));
        partSnapshots.velocityRandom[p] = values.get (S::velocityRandomAmount) * 0.01f;
        partSnapshots.drive[p] = values.get (S::drive);

        anySolo = anySolo || solo[p];

        retargetRamp (gainRamps[p], levelGain, partSmoothingSamples);
        retargetRamp (panRamps[p], panPosition, partSmoothingSamples);
    }
}

void TessaronAudioProcessor::copySnapshotsIntoVoices()
{
    const int numVoicesInSynth = synth.getNumVoices();

    for (int index = 0; index < numVoicesInSynth; ++index)
        if (auto* voice = dynamic_cast<TessaronSynthVoice*> (synth.getVoice (index)))
            voice->copySnapshots (partSnapshots);
}

void TessaronAudioProcessor::fillMasterRamp (int numSamples)
{
    auto* ramp = masterRampBuffer.getWritePointer (0);

    // Without a ramp running every value would be the target.
    if (! masterGain.isSmoothing())
    {
        juce::FloatVectorOperations::fill (ramp, masterGain.getTargetValue(), numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        ramp[i] = masterGain.getNextValue();
}

void TessaronAudioProcessor::fillPartRamps (int part, int numSamples)
{
    auto* gains = gainRampBuffer.getWritePointer (part);
    auto* positions = panRampBuffer.getWritePointer (part);
    auto* lefts = leftGainBuffer.getWritePointer (part);
    auto* rights = rightGainBuffer.getWritePointer (part);

    advanceRamp (gainRamps[(size_t) part], gains, numSamples);
    advanceRamp (panRamps[(size_t) part], positions, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        lefts[i] = leftPanGain (positions[i]);
        rights[i] = rightPanGain (positions[i]);
    }
}

void TessaronAudioProcessor::mixPart (juce::AudioBuffer<float>& buffer, int part, int offset, int numSamples, bool mainMix)
{
    const auto p = (size_t) part;

    if (mute[p] || (anySolo && ! solo[p]))
    {
        partMeters[p].store (0.0f, std::memory_order_relaxed);
        return;
    }

    auto* samples = partBuffer.getWritePointer (part);

    // A part that no voice played is silent whatever its gains: its ramps
    // move on, its meter reads 0 and it adds nothing.
    if (isSilent (samples, numSamples))
    {
        advanceRamp (gainRamps[p], nullptr, numSamples);
        advanceRamp (panRamps[p], nullptr, numSamples);
        partMeters[p].store (0.0f, std::memory_order_relaxed);
        return;
    }

    fillPartRamps (part, numSamples);

    const auto* gains = gainRampBuffer.getReadPointer (part);
    const auto* master = masterRampBuffer.getReadPointer (0);

    // (sample x gain) x master, each product rounded to single precision.
    juce::FloatVectorOperations::multiply (samples, gains, numSamples);
    juce::FloatVectorOperations::multiply (samples, master, numSamples);

    partMeters[p].store (partBuffer.getRMSLevel (part, 0, numSamples), std::memory_order_relaxed);

    const auto* lefts = leftGainBuffer.getReadPointer (part);
    const auto* rights = rightGainBuffer.getReadPointer (part);

    // The main mix puts every part on host channels 0 and 1; per-part mode
    // puts part p on output bus p. A host buffer that lacks some of these
    // channels simply doesn't get them.
    const int firstChannel = mainMix ? 0 : getChannelIndexInProcessBlockBuffer (false, part, 0);
    const int numChannels = mainMix ? 2 : getChannelCountOfBus (false, part);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const int hostChannel = firstChannel + channel;

        if (hostChannel >= buffer.getNumChannels())
            break;

        juce::FloatVectorOperations::addWithMultiply (buffer.getWritePointer (hostChannel, offset),
                                                      samples,
                                                      channel == 0 ? lefts : rights,
                                                      numSamples);
    }
}
