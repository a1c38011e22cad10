/*
 * Counts allocations by sending operator new and the wrapped C allocators through one counter,
 * which start and stop switch on and off. Frees go straight to free and are never counted. The
 * counter and its switch are thread-local, so other threads' allocations never reach the caller's
 * count.
 */
#include "tests/AllocationCounter.h"

#include <cstdlib>
#include <new>

extern "C"
{
    void* __real_malloc (std::size_t);
    void* __real_calloc (std::size_t, std::size_t);
    void* __real_realloc (void*, std::size_t);
}

namespace
{
thread_local bool counting = false;
thread_local std::size_t count = 0;

void noteAllocation() noexcept
{
    if (counting)
        ++count;
}

void* allocate (std::size_t size)
{
    noteAllocation();

    // A zero-byte request asks for one byte, so each new returns a distinct non-null pointer.
    if (auto* memory = __real_malloc (size == 0 ? 1 : size))
        return memory;

    // The plain forms throw on failure, while the nothrow forms below return null instead.
    throw std::bad_alloc();
}
} // namespace

namespace AllocationCounter
{
void start() noexcept
{
    // Reset before switching on, so a count left from an earlier span never adds to this one.
    count = 0;
    counting = true;
}

std::size_t stop() noexcept
{
    counting = false;
    return count;
}
} // namespace AllocationCounter

// The linker sends every call of malloc, calloc and realloc in this program's
// own objects and static libraries (the framework included) here.
extern "C"
{
    void* __wrap_malloc (std::size_t size)
    {
        noteAllocation();
        return __real_malloc (size);
    }

    void* __wrap_calloc (std::size_t count, std::size_t size)
    {
        noteAllocation();
        return __real_calloc (count, size);
    }

    void* __wrap_realloc (void* memory, std::size_t size)
    {
        noteAllocation();
        return __real_realloc (memory, size);
    }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __real_malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation();
    return __real_malloc (size == 0 ? 1 : size);
}
// Every new ends in __real_malloc, so std::free releases each of them.
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
void operator delete[] (void* memory, const std::nothrow_t&) noexcept { std::free (memory); }
