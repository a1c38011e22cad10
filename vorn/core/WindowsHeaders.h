#pragma once

#include <juce_core/juce_core.h>

// The Windows API, on Windows only: without its rarely used parts, and
// without the min and max macros, which would break std::min and juce::jmin.
#if JUCE_WINDOWS
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
