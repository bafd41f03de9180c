/*
 * Checks the runtime's basic pieces through short scenarios with fixed outcomes: reference-counted
 * objects, error text, events and multicasts, and the map that keeps insertion order. Skeleton is
 * the sample object for the lifetime tests and also serves as an owner of event handlers. In the
 * event tests each handler appends a letter to a shared string, so one comparison shows both which
 * handlers ran and in what order.
 */
#include <gtest/gtest.h>

#include "runtime/Errors.h"
#include "runtime/Event.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "support/allocations/AllocationCount.h"

namespace Quorvel {
namespace {

struct INamed : virtual Object {
    virtual std::string Name() const = 0;
};

struct Skeleton : INamed, IDisposable {
    // The temporary Ref raises and drops the count while the object is still being built; that
    // drop must not destroy it. The destructor does the same, where a second destruction must not
    // start.
    Skeleton() { const Ref<INamed> handedOut(this); }
    ~Skeleton() override { const Ref<INamed> handedOut(this); }

    std::string Name() const override { return "skeleton"; }
    void Dispose() override { MarkDestroyed(); }
    void OnConstructed() override { nameAtBirth = Name(); }
    void OnHit(int damage) { hits.push_back(damage); }

    std::string nameAtBirth;
    std::vector<int> hits;
};

TEST(Object, LivesAsLongAsItsRefsThroughAnyInterface) {
    // The count is compared with its own start, so objects left alive elsewhere do not matter.
    const int64_t before = Object::LiveObjectCount();
    Ref<INamed> named = Make<Skeleton>();
    Ref<IDisposable> disposable = Cast<IDisposable>(named);
    const Weak<INamed> weak = named;
    EXPECT_TRUE(named == disposable);
    EXPECT_EQ(Cast<Skeleton>(named)->nameAtBirth, "skeleton");
    EXPECT_THROW(Cast<INamed>(Make<Object>()), InvalidCastException);

    // The Ref to the other interface now keeps the whole object alive by itself.
    named = nullptr;
    EXPECT_EQ(weak->Name(), "skeleton");
    disposable = nullptr;
    EXPECT_THROW(weak->Name(), NullReferenceException);
    EXPECT_EQ(Object::LiveObjectCount(), before);
}

TEST(Object, ReadsAsNoneOnceDestroyedButKeepsItsPlaceAsAKey) {
    const auto skeleton = Make<Skeleton>();
    const Weak<Skeleton> weak = skeleton;
    // The set must find its key after Dispose, so a key's place cannot depend on whether the
    // object still reads as null.
    OrderedSet<Ref<Skeleton>> army{skeleton};
    skeleton->Dispose();
    EXPECT_TRUE(skeleton == nullptr);
    EXPECT_FALSE(weak.Lock());
    EXPECT_FALSE(Is<INamed>(skeleton));
    EXPECT_THROW(skeleton->Name(), NullReferenceException);
    EXPECT_TRUE(army.Remove(skeleton));
}

TEST(Errors, DescribeTheirKindSiteAndCause) {
    const auto cause = std::make_exception_ptr(FormatException("bad digit"));
    const std::string text = DescribeError(std::make_exception_ptr(IOException("cannot read", cause)));
    EXPECT_TRUE(text.starts_with("IOException: cannot read"));
    // The text names the file where the error was made, so renaming this file breaks the check.
    EXPECT_NE(text.find("ObjectTests.cpp"), std::string::npos);
    EXPECT_NE(text.find("FormatException: bad digit"), std::string::npos);
}

TEST(Event, IsRaisedOverASnapshot) {
    auto event = std::make_unique<Event<>>();
    std::string calls;
    // Both ids are declared ahead because the first handler captures them by reference, and they
    // get their values only when Add returns.
    HandlerId first{};
    HandlerId second{};
    first = event->Add([&] {
        event->Remove(first);
        event->Remove(second);
        event->Add([&] {
            // The event dies inside its own raise, yet "d" must still follow: the raise may not
            // touch the event after this handler.
            event.reset();
            calls += "c";
        });
        event->Add([&] { calls += "d"; });
        calls += "a";
    });
    second = event->Add([&] { calls += "b"; });
    event->Raise();
    EXPECT_EQ(calls, "ab");
    event->Raise();
    EXPECT_EQ(calls, "abcd");
}

TEST(Event, HandlersAreRemovedByMethodAndLapseWithTheirOwner) {
    Event<int> hit;
    auto skeleton = Make<Skeleton>();
    hit.Add(skeleton, &Skeleton::OnHit);
    hit.Add(skeleton, &Skeleton::OnHit);
    hit(1);
    // One Remove takes away one of the two equal handlers: 1 arrives twice, 2 once.
    EXPECT_TRUE(hit.Remove(skeleton.Get(), &Skeleton::OnHit));
    hit(2);
    EXPECT_EQ(skeleton->hits, (std::vector{1, 1, 2}));

    skeleton = nullptr;
    hit(3);
    EXPECT_FALSE(hit.HasHandlers());
}

TEST(Event, SkipsAPlainOwnerThatLeftDuringTheRaise) {
    Event<> event;
    auto plain = std::make_unique<std::string>();
    event.Add([&] {
        // RemoveAll comes before the reset, as plain.get() is null afterwards. The handler below
        // is already in the snapshot and must still be skipped.
        event.RemoveAll(plain.get());
        plain.reset();
    });
    event.Add(plain.get(), [] { ADD_FAILURE(); });
    event();
}

TEST(Event, IsClearedDuringItsRaiseAndRemovedFromWithoutTheHeap) {
    Event<> event;
    std::string calls;
    const auto plain = std::make_unique<int>();
    const HandlerId first = event.Add([&] { calls += "a"; });
    const HandlerId second = event.Add([&] { calls += "b"; });
    event.Add([&] { calls += "c"; });
    int64_t before = AllocationCount();
    EXPECT_TRUE(event.Remove(first));
    EXPECT_TRUE(event.Remove(second));
    EXPECT_EQ(AllocationCount(), before);

    event.Add([&] {
        // Counted inside the handler, so that what Add and the start of the raise allocate is left
        // out.
        before = AllocationCount();
        event.Clear();
        EXPECT_EQ(AllocationCount(), before);
        calls += "d";
    });
    // A plain owner's handler is skipped once cleared; the raise goes on over the rest of its snapshot.
    event.Add(plain.get(), [&] { calls += "e"; });
    event.Add([&] { calls += "f"; });
    event();
    EXPECT_EQ(calls, "cdf");
    EXPECT_FALSE(event.HasHandlers());
    event();
    event.Add([&] { calls += "g"; });
    event();
    EXPECT_EQ(calls, "cdfg");
}

TEST(Multicast, AnswersWithItsLastHandler) {
    Multicast<int(int)> ask;
    EXPECT_EQ(ask(1), std::nullopt);
    ask.Add([](int value) { return value + 1; });
    ask.Add([](int value) { return value * 10; });
    // Both handlers run, giving 3 and then 20; the call returns the last answer, while Collect
    // keeps both.
    EXPECT_EQ(ask(2), 20);
    EXPECT_EQ(ask.Collect(2), (std::vector{3, 20}));
}

TEST(OrderedMap, KeepsOrderAndAddressesThroughGrowthAndRemoval) {
    OrderedMap<int, int> map;
    const int* first = &map.Add(1000, 7);
    for (int key = 999; key > 0; --key) map[key] = key;
    // Leaves 1000, 750, 500 and 250. Assigning to 750 then keeps its place, while 999, removed
    // here and added again, goes to the end.
    map.RemoveIf([](const auto& entry) { return entry.first % 250 != 0; });
    map.insert_or_assign(750, 0);
    map.Add(999, 1);

    EXPECT_EQ(first, map.Find(1000));
    EXPECT_EQ(OrderedMap(map).Keys(), (std::vector{1000, 750, 500, 250, 999}));
    EXPECT_EQ(map.back().first, 999);
    EXPECT_THROW(map.Add(500, 0), ArgumentException);
    EXPECT_THROW(map.at(1), KeyNotFoundException);
}

}  // namespace
}  // namespace Quorvel
