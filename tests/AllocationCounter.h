#pragma once

#include <cstddef>

// Counts heap allocations made on the calling thread while counting is on:
// operator new (all forms) and, through the linker's wrapping of malloc,
// calloc and realloc, the C allocations that the framework's containers make.
namespace AllocationCounter
{
void start() noexcept;
std::size_t stop() noexcept; // the number of allocations since start()
} // namespace AllocationCounter
