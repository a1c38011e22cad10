/*
 * The constructor saves the SSE control word and sets the flush-to-zero and denormals-are-zero
 * bits on top of it. The destructor writes the saved word back.
 */
#include "engine/DenormalGuard.h"

#if defined(__SSE__) || defined(_M_X64) || defined(_M_AMD64)
#include <xmmintrin.h>
#define TESSARON_HAS_SSE_CONTROL_WORD 1
#else
#define TESSARON_HAS_SSE_CONTROL_WORD 0
#endif

unsigned int DenormalGuard::readControlWord() noexcept
{
#if TESSARON_HAS_SSE_CONTROL_WORD
    return _mm_getcsr();
#else
    // Without an SSE control word, reads give 0 and writes are skipped.
    return 0;
#endif
}

void DenormalGuard::writeControlWord ([[maybe_unused]] unsigned int word) noexcept
{
#if TESSARON_HAS_SSE_CONTROL_WORD
    _mm_setcsr (word);
#endif
}

DenormalGuard::DenormalGuard() noexcept
    : savedControlWord (readControlWord())
{
    writeControlWord (savedControlWord | flushAndZeroMask);
}

DenormalGuard::~DenormalGuard()
{
    writeControlWord (savedControlWord);
}
