#pragma once

// Sets the SSE unit's flush-to-zero and denormals-are-zero flags for as long
// as it lives, and puts back the control word it found when it goes out of
// scope, whether the scope is left normally or by an exception. Where there
// is no SSE control word it does nothing.
class DenormalGuard
{
public:
    DenormalGuard() noexcept;
    ~DenormalGuard();

    DenormalGuard (const DenormalGuard&) = delete;
    DenormalGuard& operator= (const DenormalGuard&) = delete;

    // Flush-to-zero (bit 15) and denormals-are-zero (bit 6).
    static constexpr unsigned int flushAndZeroMask = 0x8040;

    // The current SSE control word, or 0 where there is none.
    static unsigned int readControlWord() noexcept;
    static void writeControlWord (unsigned int word) noexcept;

private:
    unsigned int savedControlWord;
};
