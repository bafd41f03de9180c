#include "runtime/Recycler.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define QUORVEL_POISONS_FREED_BLOCKS 1
#endif
#endif

namespace Quorvel::Recycler {
namespace {

/// Classes 16 bytes apart up to 256, then 32 apart up to 512, and so on, doubling the step with the size: a block
/// wastes at most an eighth of itself beyond the first tier.
struct Tier {
    size_t upTo;
    size_t step;
};
constexpr std::array<Tier, 5> Tiers{{{256, 16}, {512, 32}, {1024, 64}, {2048, 128}, {LargestBlock, 256}}};

constexpr size_t CountClasses() {
    size_t count = 0;
    size_t from = 0;
    for (const Tier& tier : Tiers) {
        count += (tier.upTo - from) / tier.step;
        from = tier.upTo;
    }
    return count;
}
constexpr size_t ClassCount = CountClasses();

/// A chunk taken from the system holds at least this many bytes, and at least MinimumBlocksPerChunk blocks.
constexpr size_t ChunkBytes = 16 * 1024;
constexpr size_t MinimumBlocksPerChunk = 8;

struct FreeBlock {
    FreeBlock* next;
};

/// The chunks stay reachable from here, so that a leak check sees the memory as held rather than lost.
struct Chunk {
    Chunk* next;
};

/// One size class: its free blocks, under a lock that is held only to take or give one.
struct SizeClass {
    void Lock() {
        while (locked.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    void Unlock() { locked.store(false, std::memory_order_release); }

    std::atomic<bool> locked{false};
    FreeBlock* free = nullptr;
    Chunk* chunks = nullptr;
    int64_t freeCount = 0;
};

struct Lists {
    std::array<SizeClass, ClassCount> classes;
    std::atomic<int64_t> chunks{0};
    std::atomic<int64_t> bytes{0};
};

/// Never destroyed: tasks may still free their frames while the process ends.
Lists& Shared() {
    static auto* lists = new Lists;
    return *lists;
}

/// The class that serves `size`, and the size of its blocks.
std::pair<size_t, size_t> ClassOf(size_t size) {
    size = std::max<size_t>(size, 1);
    size_t index = 0;
    size_t from = 0;
    for (const Tier& tier : Tiers) {
        if (size <= tier.upTo) {
            const size_t steps = (size - from + tier.step - 1) / tier.step;
            return {index + steps - 1, from + steps * tier.step};
        }
        index += (tier.upTo - from) / tier.step;
        from = tier.upTo;
    }
    return {ClassCount, size};
}

void Poison([[maybe_unused]] void* block, [[maybe_unused]] size_t size) {
#ifdef QUORVEL_POISONS_FREED_BLOCKS
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
}

void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] size_t size) {
#ifdef QUORVEL_POISONS_FREED_BLOCKS
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

/// Puts the blocks of a new chunk on the list; the class is locked.
void Grow(SizeClass& sizeClass, size_t blockSize, size_t blocks) {
    // The chunk's link takes one block at its start, which keeps every block aligned as the chunk is.
    const size_t bytes = (blocks + 1) * blockSize;
    auto* chunk = static_cast<Chunk*>(::operator new(bytes));
    chunk->next = sizeClass.chunks;
    sizeClass.chunks = chunk;
    auto* first = reinterpret_cast<std::byte*>(chunk) + blockSize;
    for (size_t index = blocks; index-- > 0;) {
        auto* block = reinterpret_cast<FreeBlock*>(first + index * blockSize);
        block->next = sizeClass.free;
        sizeClass.free = block;
        Poison(block, blockSize);
    }
    sizeClass.freeCount += static_cast<int64_t>(blocks);
    Shared().chunks.fetch_add(1, std::memory_order_relaxed);
    Shared().bytes.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
}

size_t BlocksPerChunk(size_t blockSize) {
    return std::max(MinimumBlocksPerChunk, ChunkBytes / blockSize);
}

}  // namespace

void* Allocate(size_t size) {
    const auto [index, blockSize] = ClassOf(size);
    if (index >= ClassCount) return ::operator new(size);
    SizeClass& sizeClass = Shared().classes[index];
    sizeClass.Lock();
    if (!sizeClass.free) Grow(sizeClass, blockSize, BlocksPerChunk(blockSize));
    FreeBlock* block = sizeClass.free;
    Unpoison(block, blockSize);
    sizeClass.free = block->next;
    --sizeClass.freeCount;
    sizeClass.Unlock();
    return block;
}

void Free(void* block, size_t size) noexcept {
    if (!block) return;
    const auto [index, blockSize] = ClassOf(size);
    if (index >= ClassCount) {
        ::operator delete(block, size);
        return;
    }
    SizeClass& sizeClass = Shared().classes[index];
    auto* freed = static_cast<FreeBlock*>(block);
    sizeClass.Lock();
    freed->next = sizeClass.free;
    sizeClass.free = freed;
    ++sizeClass.freeCount;
    Poison(freed, blockSize);
    sizeClass.Unlock();
}

void Reserve(size_t size, int count) {
    const auto [index, blockSize] = ClassOf(size);
    if (index >= ClassCount || count <= 0) return;
    SizeClass& sizeClass = Shared().classes[index];
    sizeClass.Lock();
    const auto missing = count - sizeClass.freeCount;
    if (missing > 0) Grow(sizeClass, blockSize, std::max(static_cast<size_t>(missing), BlocksPerChunk(blockSize)));
    sizeClass.Unlock();
}

void ReserveForTasks() {
    // A battle of a few hundred demons keeps some thousands of waits, states and small frames at once; the larger
    // coroutine frames are fewer.
    for (size_t size = 16; size <= 256; size += 16) Reserve(size, 1024);
    for (size_t size = 288; size <= 1024; size += 32) Reserve(size, 128);
    for (size_t size = 1152; size <= LargestBlock; size += 128) Reserve(size, 16);
}

Figures Measure() {
    return {Shared().chunks.load(std::memory_order_relaxed), Shared().bytes.load(std::memory_order_relaxed)};
}

}  // namespace Quorvel::Recycler
