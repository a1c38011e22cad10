#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#if JUCE_USE_SSE_INTRINSICS
#include <xmmintrin.h>
#endif

// Sets the SSE unit's flush-to-zero and denormals-are-zero flags for as long
// as it lives, and puts back the control word it found when it goes out of
// scope, whether the scope is left normally or by an exception. The
// framework's ScopedNoDenormals does exactly this on x86-64.
class DenormalGuard
{
public:
    // Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
    static constexpr unsigned int flushAndZeroMask = 0x8040;

    // The current SSE control word, or 0 where there is none.
    static unsigned int readControlWord() noexcept
    {
#if JUCE_USE_SSE_INTRINSICS
        return _mm_getcsr();
#else
        return 0;
#endif
    }

private:
    juce::ScopedNoDenormals noDenormals;
};
