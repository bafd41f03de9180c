#include "support/allocations/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TARNWICK_THREAD_SANITIZER 1
#endif
#endif

#ifdef TARNWICK_THREAD_SANITIZER
#include <sanitizer/allocator_interface.h>
#endif

namespace {

std::atomic<int64_t> allocations = 0;

}  // namespace

#ifdef TARNWICK_THREAD_SANITIZER

// The thread sanitizer's runtime brings its own global operator new, which may not be replaced, and hands every block
// of it, and of malloc, to this hook as it is taken. Its own bookkeeping passes the hook by. The hook runs inside the
// runtime's allocator, so it is kept out of the runtime's sight.
extern "C" __attribute__((no_sanitize("thread"))) void __sanitizer_malloc_hook(const volatile void*, size_t) {
    allocations.fetch_add(1, std::memory_order_relaxed);
}

#else

void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

void* operator new[](size_t size) {
    return operator new(size);
}

// The non-throwing forms too, so that every block this counter hands out is given back by the forms below (a temporary
// buffer of the standard library asks for one this way).
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](size_t size, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, nothrow);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

#endif

namespace Quorvel {

int64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace Quorvel
