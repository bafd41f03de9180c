/*
 * Drives a priority queue of timed entries by hand and checks what it calls back, what it still
 * holds and what it logs. Most tests set an integer clock and run one scheduler pass through Tick,
 * because inserts, removals and clears wait for that pass before they touch the heap. The callback
 * appends each alarm's label to a shared string, so the order of calls can be compared as text.
 * The final test checks the heap against a sorted multiset over many random changes.
 */
#include <gtest/gtest.h>

#include <set>

#include "framework/collections/HeapQueue.h"
#include "framework/logging/Log.h"
#include "framework/threading/Scheduler.h"
#include "runtime/Random.h"
#include "support/framework/FrameworkTest.h"

namespace Quorvel {
namespace {

// The fields stay open so that a test can change an alarm that is already queued. Position comes
// from the base: the queue writes it, and an alarm that was never queued reads 0.
struct Alarm final : IHeapEntry<int64_t> {
    explicit Alarm(int64_t time, char label = ' ') : due(time), name(label) {}
    int64_t Priority() const override { return due; }
    bool Canceled() const override { return canceled; }
    void SetCanceled(bool value) override { canceled = value; }

    int64_t due;
    char name;
    bool canceled = false;
};

using AlarmQueue = HeapQueue<int64_t, Alarm>;

/// A queue on a clock of its own, ticked by hand through a scheduler that no worker drives.
class HeapQueues : public FrameworkTest {
protected:
    // The clock lambda reads now at the moment the queue asks, so setting now is enough to move
    // time. Both lambdas hold this, so a queue must not be run once the fixture is gone.
    Ref<AlarmQueue> Queue(int capacity = 1) {
        return Make<AlarmQueue>(
            "alarms", [this](const Ref<Alarm>& alarm) { called += alarm->name; }, [this] { return now; },
            HeapPriorityTypes::Seconds, nullptr, capacity);
    }
    void Tick(int64_t clock) {
        // The clock moves before the pass, since the pass compares priorities with it.
        now = clock;
        scheduler->OnProcessAsync();
    }
    /// The records logged so far; the log's start-up buffer hands them over when it ends.
    std::vector<std::string> Errors() {
        // The log is ended here, so call this after the last tick whose errors matter and keep the
        // result if it is needed twice.
        Log::Destroy();
        return log.Errors();
    }

    const Ref<Scheduler> scheduler = Make<Scheduler>();
    int64_t now = 0;
    std::string called;
};

TEST_F(HeapQueues, CapacityIsAPowerOfTwoNodesAndDoublesWhenFull) {
    // The argument counts nodes of two elements and is rounded up to a power of two: 3 becomes 4
    // nodes and so 8 elements, while 0 still gives one node.
    for (const auto& [capacity, elements] : std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {3, 8}, {512, 1024}}) {
        EXPECT_EQ(Queue(capacity)->Capacity(), elements) << capacity;
    }
    const auto queue = Queue(1);
    for (int index = 1; index <= 5; index++) queue->Insert(Make<Alarm>(index));
    Tick(0);
    EXPECT_EQ(queue->Capacity(), 8);
    EXPECT_EQ(queue->Count(), 5);
}

TEST_F(HeapQueues, CallsBackWhatIsDueInPriorityOrderAsTheHeapLeavesEqualOnes) {
    const auto queue = Queue(1);
    const std::vector alarms{Make<Alarm>(5, 'a'), Make<Alarm>(3, 'b'), Make<Alarm>(9, 'c'), Make<Alarm>(3, 'd')};
    for (const auto& alarm : alarms) queue->Insert(alarm);
    Tick(0);
    // Each node holds a low and a high end. 5 and 3 form the node (3, 5); 9 exceeds that high end
    // and trades places with 5; the second 3 then pairs with 5 below, which gives 3, 9, 3, 5.
    EXPECT_EQ(queue->GetPriorities(), (std::vector<int64_t>{3, 9, 3, 5}));
    EXPECT_EQ((std::vector<int>{alarms[1]->Position, alarms[2]->Position, alarms[3]->Position, alarms[0]->Position}),
              (std::vector{0, 1, 2, 3}));
    EXPECT_EQ(queue->Capacity(), 4);

    Tick(5);
    EXPECT_EQ(called, "bda");
    EXPECT_EQ(queue->Count(), 1);
    EXPECT_EQ(queue->Peak(), 9);
    EXPECT_EQ(alarms[0]->Position, -1);
    // Priorities count seconds here, so the remaining 9 is 4 seconds away at clock 5.
    EXPECT_EQ(queue->PeakExpire(), TimeSpan::FromSeconds(4));
    EXPECT_EQ(queue->ToString().rfind("{\"capacity\":4,\"first\":", 0), 0u) << queue->ToString();
}

TEST_F(HeapQueues, EnumeratesPrioritiesInPositionOrderReadingTheHeapAnewAtEachStep) {
    EXPECT_FALSE(Queue()->GetEnumerator().MoveNext());

    const auto queue = Queue(1);
    for (const int64_t priority : {5, 3, 9, 3}) queue->Insert(Make<Alarm>(priority));
    Tick(0);
    std::vector<int64_t> walked;
    for (const int64_t priority : *queue) walked.push_back(priority);
    EXPECT_EQ(walked, (std::vector<int64_t>{3, 9, 3, 5}));

    auto walk = queue->GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), 9);
    Tick(5);  // Leaves 9 alone, at position 0.
    // The walk stood at position 1 and now looks for position 2, but one element is left. After
    // the next two inserts position 2 exists again, so the later check shows that the end is
    // remembered.
    EXPECT_FALSE(walk.MoveNext());
    queue->Insert(Make<Alarm>(7));
    queue->Insert(Make<Alarm>(8));
    Tick(5);
    EXPECT_FALSE(walk.MoveNext()) << "a walk that ended stays ended";
    EXPECT_THROW(walk.Reset(), NotSupportedException);
}

TEST_F(HeapQueues, WithoutAClockOfItsOwnTheQueueCountsUtcTicks) {
    // As the one-time jobs' queue is made: milliseconds named, no clock given.
    const auto queue = Make<AlarmQueue>(
        "job", [this](const Ref<Alarm>& alarm) { called += alarm->name; }, nullptr, HeapPriorityTypes::Milliseconds);
    const TimeSpan ahead = TimeSpan::FromSeconds(5);
    // The priority is given in ticks although the queue was made with milliseconds.
    queue->Insert(Make<Alarm>((DateTime::UtcNow() + ahead).Ticks(), 'x'));
    scheduler->OnProcessAsync();
    EXPECT_EQ(queue->PeakExpire(), ahead);
    Clock::Advance(ahead);
    scheduler->OnProcessAsync();
    EXPECT_EQ(called, "x");
}

TEST_F(HeapQueues, RequestsApplyInOrderAtTheNextTick) {
    const auto queue = Queue();
    const auto a = Make<Alarm>(2, 'a');
    const auto b = Make<Alarm>(2, 'b');
    const auto c = Make<Alarm>(2, 'c');
    queue->Insert(a);
    queue->Remove(a);
    // With a position of -1 the removal of an alarm that isn't queued passes silently; the initial
    // 0 would have it reported as a mismatch.
    b->Position = -1;
    queue->Remove(b);
    queue->Insert(b);
    EXPECT_EQ(queue->Count(), 0);
    Tick(1);
    EXPECT_EQ(queue->Count(), 1);

    queue->Clear();
    queue->Insert(c);
    Tick(3);
    EXPECT_EQ(called, "c");
    EXPECT_EQ(b->Position, 0) << "a clear leaves the positions alone";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HeapQueues, RereadsAnEntryWhenItComesDue) {
    const auto queue = Queue();
    const auto later = Make<Alarm>(5, 'l');
    const auto earlier = Make<Alarm>(8, 'e');
    const auto dropped = Make<Alarm>(5, 'x');
    const auto zero = Make<Alarm>(0, 'z');
    for (const auto& alarm : {later, earlier, dropped, zero}) queue->Insert(alarm);
    Tick(0);
    EXPECT_EQ(queue->Count(), 3) << "a priority of zero is never queued";

    // The heap keeps the priorities read at insertion: 5, 8 and 5. At clock 7 both fives come up;
    // one now reads 20 and is queued again, the other is canceled and dropped. The alarm lowered
    // to 6 still waits under 8.
    later->due = 20;
    earlier->due = 6;
    dropped->canceled = true;
    Tick(7);
    EXPECT_EQ(called, "");
    Tick(8);
    EXPECT_EQ(called, "e") << "a lowered priority is not moved";
    Tick(20);
    EXPECT_EQ(called, "el");

    queue->Remove(dropped);
    Tick(21);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HeapQueues, AnEntryThatIsNotInTheHeapIsReportedOnlyWhenAlive) {
    const auto queue = Queue();
    queue->Insert(Make<Alarm>(9, 'q'));
    // Its untouched position 0 points at the alarm queued above, so the queue has to compare the
    // entry itself and not just the position.
    const auto stranger = Make<Alarm>(4);
    const auto dead = Make<Alarm>(4);
    dead->canceled = true;
    queue->Remove(dead);
    queue->Remove(stranger);
    Tick(0);
    EXPECT_EQ(queue->Count(), 1);
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Invalid entry, doesn't match in queue!\nPRIORITY: '4'\nPOSITION: '0'"),
              std::string::npos);
}

TEST_F(HeapQueues, AnEntryInsertedTwiceIsCalledTwice) {
    const auto queue = Queue();
    const auto twice = Make<Alarm>(3, 't');
    queue->Insert(twice);
    queue->Insert(twice);
    Tick(3);
    EXPECT_EQ(called, "tt");
}

TEST_F(HeapQueues, AFailingCallbackEndsNeitherTheTickNorTheOtherQueues) {
    const auto failing =
        Make<AlarmQueue>("failing", [](const Ref<Alarm>&) { throw FormatException(); }, [this] { return now; });
    const auto queue = Queue();
    failing->Insert(Make<Alarm>(1));
    failing->Insert(Make<Alarm>(1));
    queue->Insert(Make<Alarm>(1, 'k'));
    Tick(1);
    EXPECT_EQ(called, "k");
    EXPECT_EQ(Errors().size(), 2u);
}

TEST_F(HeapQueues, A32BitQueueNeedsAClock) {
    struct Tick32 final : IHeapEntry<int32_t> {
        int32_t Priority() const override { return 1; }
        bool Canceled() const override { return false; }
        void SetCanceled(bool) override {}
    };
    // The call sits in a lambda because the comma between the template arguments would split the
    // macro's argument.
    const auto make = [] { Make<HeapQueue<int32_t, Tick32>>("short", [](const Ref<Tick32>&) {}); };
    EXPECT_THROW(make(), ArgumentNullException);
    EXPECT_THROW(Make<AlarmQueue>("nothing", nullptr), ArgumentNullException);
}

TEST_F(HeapQueues, KeepsTheIntervalHeapThroughRandomChanges) {
    Random random(3);
    const auto queue = Queue();
    std::vector<Ref<Alarm>> held;
    std::multiset<int64_t> expected;
    for (int round = 0; round < 400; round++) {
        for (int change = 0; change < 25; change++) {
            // The more alarms are held, the likelier a removal, so the count hovers around 40.
            // With none held the draw can't be below the size, so the removal branch has something
            // to pick.
            if (random.Next(80) >= std::ssize(held)) {
                held.push_back(Make<Alarm>(random.Next(1, 60)));
                queue->Insert(held.back());
                expected.insert(held.back()->due);
            } else {
                // A copy, because std::erase shifts the elements while it compares and a reference
                // into held would change under it.
                const Ref<Alarm> removed = held[random.Next(static_cast<int>(held.size()))];
                queue->Remove(removed);
                std::erase(held, removed);
                // Extracting by key takes out one element, where erase by key would drop all equal
                // priorities.
                expected.extract(removed->due);
            }
        }
        // Priorities start at 1, so clock 0 applies the requests without calling anything back.
        Tick(0);
        const std::vector<int64_t> priorities = queue->GetPriorities();
        ASSERT_EQ(priorities.size(), expected.size());
        if (priorities.empty()) continue;
        ASSERT_EQ(priorities[0], *expected.begin());
        ASSERT_EQ(priorities.size() > 1 ? priorities[1] : priorities[0], *expected.rbegin());
        for (const auto& alarm : held) ASSERT_EQ(priorities.at(alarm->Position), alarm->due);
        for (size_t position = 2; position < priorities.size(); position++) {
            // Position 5 lies in node 2, whose parent is node 0, so its priority must lie between
            // those at positions 0 and 1. Position 7 lies in node 3 under node 1, bounded by
            // positions 2 and 3.
            const size_t node = position / 2;
            const size_t parent = (node + 1) / 2 - 1;
            ASSERT_GE(priorities[position], priorities[2 * parent]);
            ASSERT_LE(priorities[position], priorities[2 * parent + 1]);
        }
    }
    Tick(60);
    EXPECT_EQ(called.size(), held.size());
    EXPECT_EQ(queue->Count(), 0);
}

}  // namespace
}  // namespace Quorvel
