#pragma once

// The Windows API, on Windows only: without its rarely used parts, and
// without the min and max macros, which would break std::min and std::max.
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
