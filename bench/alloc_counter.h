#pragma once
// Counts every heap allocation of the benchmark program that includes this header (include it in
// one source file of the program only: it replaces the global operators new and delete), by
// thread: allocations() is the calling thread's count, so the frame thread's allocations are
// told apart from the storage writer's. g_onAlloc, when set, is called on each allocation of
// any thread (to trace where they come from).

#include <cstddef>
#include <cstdlib>
#include <new>

namespace orv::bench {
inline thread_local std::size_t t_allocs = 0;
inline void (*g_onAlloc)() = nullptr;
inline std::size_t allocations() { return t_allocs; }

inline void* countedAlloc(std::size_t n) {
    ++t_allocs;
    if (g_onAlloc) g_onAlloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace orv::bench

// GCC pairs the replaced operators below with malloc/free and then warns about its own inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) { return orv::bench::countedAlloc(n); }
void* operator new[](std::size_t n) { return orv::bench::countedAlloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
