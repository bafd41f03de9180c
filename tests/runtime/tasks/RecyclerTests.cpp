/*
 * Checks that freed memory blocks are used again, first directly through the recycler and then
 * through coroutine frames. Guard reports where its frame lies, which lets a test see the next
 * task land in the same place after a value, a cancellation or a failure. Patrol loops through
 * many kinds of wait and a posted job, and once it is warm its frames must allocate nothing. The
 * fixture runs both under a stepped run and checks that no object outlives the test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "runtime/Diagnostics.h"
#include "runtime/Recycler.h"
#include "runtime/Scheduler.h"
#include "runtime/Waits.h"
#include "support/allocations/AllocationCount.h"

namespace Quorvel {
namespace {

TEST(Recycler, AFreedBlockIsHandedOutAgainWholeAndAligned) {
    // Class edges, and sizes on both sides of the largest class.
    for (const size_t size : {1, 16, 17, 255, 256, 257, 1000, 2049, 4096, 5000}) {
        SCOPED_TRACE(size);
        auto* block = static_cast<std::byte*>(Recycler::Allocate(size));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        // Writes every byte that was asked for, so a block shorter than its size can show up as
        // damage.
        std::memset(block, 0x5a, size);
        Recycler::Free(block, size);
        void* again = Recycler::Allocate(size);
        // Reuse of the same address is expected only up to LargestBlock; larger sizes just have to
        // work.
        if (size <= Recycler::LargestBlock) EXPECT_EQ(again, block);
        Recycler::Free(again, size);
    }
}

/// Where a coroutine's frame lies: a local that lives across a wait is kept in the frame. Its size gives the frame a
/// class of its own, so that the tasks made around it take no block of that class.
Task<int> Guard(Task<int> order, const void** frame, int* unwound) {
    // Reading marker[0] after the wait is what keeps the array in the frame. It is zero, so the
    // result is the order's value plus one.
    std::array<char, 1500> marker{};
    *frame = marker.data();
    try {
        co_return co_await order + marker[0] + 1;
    } catch (const OperationCanceledException&) {
        // Counts cancellations only; rethrowing lets the task itself end as canceled.
        ++*unwound;
        throw;
    }
}

Task<> Patrol(CancellationToken token, int* rounds) {
    while (!token.IsCancellationRequested()) {
        co_await ScaledDelayMs(1, token);
        co_await NextFrame(token);
        co_await WhenAll(TimerDelayMs(1, token), RealtimeDelayMs(1, token));
        // The later timer runs on to its end, a frame or so after.
        co_await WhenAny(TimerDelayMs(1, token), TimerDelayMs(20, token));
        // The job looks at the token again when it runs, since a cancel can come between posting
        // and running.
        MainThread::Post(Recycler::Callable([token, rounds] {
            if (!token.IsCancellationRequested()) ++*rounds;
        }));
        co_await Yield();
    }
}

class RecycledTasks : public testing::Test {
protected:
    void TearDown() override {
        // Pending waits can hold objects, so they are canceled before the count is compared.
        CancelAllPendingWork();
        EXPECT_EQ(Object::LiveObjectCount(), liveBefore);
    }

    SteppedRun run;
    // Declared after run, so objects that the run itself creates are part of the starting count.
    const int64_t liveBefore = Object::LiveObjectCount();
    Diagnostics::Capture log;
};

TEST_F(RecycledTasks, AFrameFreedByOneTaskServesTheNextThroughValuesFailuresAndCancellation) {
    const void* firstFrame = nullptr;
    const void* frame = nullptr;
    int unwound = 0;

    const TaskCompletionSource<int> value;
    // Guard runs up to its first wait within this call, so firstFrame is set before any value
    // arrives.
    const Task<int> first = Guard(value.GetTask(), &firstFrame, &unwound);
    value.SetResult(4);
    EXPECT_EQ(first.Result(), 5);

    const CancellationTokenSource stop;
    const Task<int> canceled =
        Guard(WithCancellation(TaskCompletionSource<int>().GetTask(), stop.Token()), &frame, &unwound);
    // The first task is still held here, yet its frame is already in use again: the frame goes
    // when the coroutine ends, not with the task.
    EXPECT_EQ(frame, firstFrame);
    stop.Cancel();
    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_EQ(unwound, 1);

    const TaskCompletionSource<int> failing;
    const Task<int> faulted = Guard(failing.GetTask(), &frame, &unwound);
    EXPECT_EQ(frame, firstFrame);
    failing.SetException(InvalidOperationException("The gate is shut."));
    EXPECT_THROW(
        {
            try {
                // The inner catch checks the message and rethrows, so that the outer macro can
                // check the type.
                faulted.Result();
            } catch (const InvalidOperationException& error) {
                EXPECT_STREQ(error.what(), "The gate is shut.");
                throw;
            }
        },
        InvalidOperationException);

    const TaskCompletionSource<int> again;
    const Task<int> last = Guard(again.GetTask(), &frame, &unwound);
    EXPECT_EQ(frame, firstFrame);
    again.SetResult(9);
    EXPECT_EQ(last.Result(), 10);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(RecycledTasks, WarmWaitsTimersTokensAndJobsTakeNoMemory) {
    const CancellationTokenSource stop;
    int rounds = 0;
    const Task<> patrol = Patrol(stop.Token(), &rounds);
    // Warm-up: these frames may allocate the blocks that later rounds use again.
    for (int frame = 0; frame < 60; ++frame) FrameWaits::RunFrame();
    const int warmRounds = rounds;

    const int64_t before = AllocationCount();
    for (int frame = 0; frame < 300; ++frame) FrameWaits::RunFrame();
    EXPECT_EQ(AllocationCount() - before, 0);
    // Without this, a patrol that had stalled would also pass the check for no allocations. Over
    // 50 rounds in 300 frames means fewer than six frames a round.
    EXPECT_GT(rounds, warmRounds + 50);

    stop.Cancel();
    FrameWaits::RunFrame();
    EXPECT_TRUE(patrol.IsCanceled());
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace Quorvel
