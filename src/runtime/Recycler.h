// Memory for the runtime's small blocks that come and go every frame: coroutine frames, task states, waits,
// continuations, timers, cancellation callbacks and the queue nodes that carry them. A freed block goes onto the free
// list of its size class and is handed out again; nothing goes back to the system, so once the lists have grown to what
// a battle needs, its tasks take no memory from the heap. Safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace Quorvel::Recycler {

/// Blocks above this many bytes come from the heap as usual.
inline constexpr size_t LargestBlock = 4096;

/// At least `size` bytes, aligned as operator new aligns.
void* Allocate(size_t size);
/// `size` is the one that was asked of Allocate.
void Free(void* block, size_t size) noexcept;
/// Makes sure that `count` blocks of `size` bytes can be handed out without going to the system.
void Reserve(size_t size, int count);
/// The start-up's reserve: enough for the tasks of a crowded battle, so that its first frames take nothing either.
void ReserveForTasks();

/// How many times the lists have gone to the system for room, and the bytes they hold in all.
struct Figures {
    int64_t chunks = 0;
    int64_t bytes = 0;
};
Figures Measure();

/// A base whose objects are made and freed through the recycler, by `new` and `delete` as usual.
struct Recycled {
    static void* operator new(size_t size) { return Allocate(size); }
    static void operator delete(void* block, size_t size) noexcept { Free(block, size); }
};

/// For standard containers whose nodes come and go every frame (maps of timers and callbacks, queues of jobs).
template <class T>
struct Allocator {
    using value_type = T;

    Allocator() noexcept = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}

    T* allocate(size_t count) {
        const size_t size = count * sizeof(T);
        if (size > LargestBlock) return static_cast<T*>(::operator new(size));
        return static_cast<T*>(Allocate(size));
    }
    void deallocate(T* block, size_t count) noexcept {
        const size_t size = count * sizeof(T);
        if (size > LargestBlock) {
            ::operator delete(block, size);
        } else {
            Free(block, size);
        }
    }

    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

/// A callable that a std::function stores through the recycler when it is too large, or not plain enough, to be held
/// inside: `MainThread::Post(Recycler::Callable([held = Ref(this)] { held->Run(); }))`.
template <class Function>
struct Call : Recycled {
    explicit Call(Function function) : function(std::move(function)) {}

    template <class... Args>
    decltype(auto) operator()(Args&&... args) {
        return function(std::forward<Args>(args)...);
    }
    template <class... Args>
    decltype(auto) operator()(Args&&... args) const {
        return function(std::forward<Args>(args)...);
    }

    Function function;
};

template <class Function>
Call<std::decay_t<Function>> Callable(Function&& function) {
    return Call<std::decay_t<Function>>(std::forward<Function>(function));
}

}  // namespace Quorvel::Recycler
