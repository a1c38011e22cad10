/*
 * Accepts every note number and MIDI channel; the voice chooses the part.
 */
#include "engine/dsp/TessaronSynthSound.h"

TessaronSynthSound::~TessaronSynthSound() = default;

bool TessaronSynthSound::appliesToNote (int) { return true; }
bool TessaronSynthSound::appliesToChannel (int) { return true; }
