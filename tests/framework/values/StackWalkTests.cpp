/*
 * Compares two ways of collecting return addresses, WalkStack and WalkStackBySystem, on stacks of
 * different shapes. Helpers build a known call chain that ends in BothWalks, which runs both walks
 * from the same frame, and ExpectAgreement then compares the results address by address. The
 * helpers must not be inlined or turned into tail calls, or the frames under test would vanish.
 */
#include <gtest/gtest.h>

#include <alloca.h>

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "framework/core/StackWalk.h"

namespace Quorvel {
namespace {

struct Walks {
    std::vector<void*> Cached;
    std::vector<void*> BySystem;
};

// Both walks start in this function, at two calls a few bytes apart; from its caller on they must agree.
[[gnu::noinline, clang::disable_tail_calls]] Walks BothWalks(int capacity) {
    Walks walks{std::vector<void*>(static_cast<size_t>(capacity)), std::vector<void*>(static_cast<size_t>(capacity))};
    // The return value is the number of frames found, so the resize cuts off the unused slots.
    walks.Cached.resize(static_cast<size_t>(WalkStack(walks.Cached.data(), capacity)));
    walks.BySystem.resize(static_cast<size_t>(WalkStackBySystem(walks.BySystem.data(), capacity)));
    return walks;
}

void ExpectAgreement(const Walks& walks) {
    // With fewer than two frames the loop below would have nothing to compare.
    ASSERT_GE(walks.BySystem.size(), 2u);
    ASSERT_EQ(walks.Cached.size(), walks.BySystem.size());
    const auto first = [](void* address) { return reinterpret_cast<intptr_t>(address); };
    // Entry 0 lies inside BothWalks, where the two calls return to different addresses, so
    // closeness is enough there.
    EXPECT_LT(std::abs(first(walks.Cached[0]) - first(walks.BySystem[0])), 256);
    for (size_t i = 1; i < walks.BySystem.size(); ++i) EXPECT_EQ(walks.Cached[i], walks.BySystem[i]) << "frame " << i;
}

[[gnu::noinline, clang::disable_tail_calls]] Walks Nested(int depth, int capacity) {
    if (depth == 0) return BothWalks(capacity);
    volatile int keep = depth;  // Each level a frame of its own.
    Walks walks = Nested(depth - 1, capacity);
    (void)keep;
    return walks;
}

// A frame of variable size, whose top only its frame pointer knows.
[[gnu::noinline, clang::disable_tail_calls]] Walks ThroughVariableFrame(int bytes, int capacity) {
    auto* room = static_cast<volatile char*>(alloca(static_cast<size_t>(bytes)));
    room[0] = 1;
    Walks walks = Nested(3, capacity);
    // Using the buffer after the call keeps it in place while the stack is walked.
    room[bytes - 1] = room[0];
    return walks;
}

TEST(StackWalk, AgreeWithTheSystemsWalkFromEveryKindOfFrame) {
    struct Case {
        const char* Name;
        std::function<Walks()> Walk;
    };
    // Nested(100, 64) makes 101 nested frames for 64 slots, so there both walks must stop at the
    // same place.
    const std::vector<Case> cases{
        {"nested calls", [] { return Nested(5, 64); }},
        {"deeper than the room", [] { return Nested(100, 64); }},
        {"a little room", [] { return Nested(10, 3); }},
        {"a frame of variable size", [] { return ThroughVariableFrame(1000, 64); }},
        {"a lambda through a function object",
         [] {
             const std::function<Walks(int)> call = [](int capacity) { return Nested(2, capacity); };
             return call(64);
         }},
        {"another thread",
         [] {
             Walks walks;
             // The join comes before the return, so the result is complete when it is read.
             std::thread([&walks] { walks = Nested(4, 64); }).join();
             return walks;
         }},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.Name);
        // The second walk through the same places reads the rules that the first worked out.
        for (int time = 0; time < 2; ++time) ExpectAgreement(entry.Walk());
    }
    EXPECT_EQ(Nested(100, 64).Cached.size(), 64u);
    EXPECT_EQ(Nested(2, 3).Cached.size(), 3u);
}

TEST(StackWalk, NoRoomNoFrames) {
    // The pointer stays null only if a walk without room leaves the buffer alone.
    void* frame = nullptr;
    EXPECT_EQ(WalkStack(&frame, 0), 0);
    EXPECT_EQ(WalkStackBySystem(&frame, 0), 0);
    EXPECT_EQ(frame, nullptr);
}

}  // namespace
}  // namespace Quorvel
