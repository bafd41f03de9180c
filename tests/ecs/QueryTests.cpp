/*
 * Checks how passes over component lists choose their order, filter entities and hold back late
 * changes. A test fills the fixture's lists, walks them with a view, ForEach or a lazy query, and
 * then looks at the visited ids or at what the lists contain. The order in which ids are given
 * matters, since the driving list's own order is the visiting order. A pass delays its lists while
 * it runs, and the queued changes land when it ends.
 */
#include "Fixture.h"

namespace Quorvel::EcsTests {

class Query : public EcsTest {
protected:
    // Takes a temporary view as well as a named one, so a test can rerun one view and see what it
    // kept from its last walk.
    template <class View>
    static std::vector<int32_t> Visited(View&& view) {
        std::vector<int32_t> ids;
        view.Run([&](int32_t id, auto&...) { ids.push_back(id); });
        return ids;
    }
};

TEST_F(Query, TheShorterListDrivesAndTheFirstWinsATie) {
    Give<Health>({1, 2, 3});
    Give<Speed>({3, 2});
    auto view = QueryViews::GetQueryView<Health, Speed>(manager);
    EXPECT_THAT(Visited(view), ElementsAre(3, 2));
    // Both lists are now 3 long, so Health, named first, drives in its order 1, 2, 3; entity 1
    // drops out because it has no Speed.
    Give<Speed>({7});
    EXPECT_THAT(Visited(view), ElementsAre(2, 3));
}

TEST_F(Query, AViewOfThreeBreaksTiesByItsLastOrder) {
    Give<Health>({1, 2, 3});
    Give<Speed>({1, 2, 3});
    Give<Stun>({3, 2});
    QueryView<Health, Speed, Stun> view(manager);
    EXPECT_THAT(Visited(view), ElementsAre(3, 2));
    // All three lists are now 3 long. This view still has Stun in front from its last walk, while
    // a new view starts from its template order with Health in front.
    Give<Stun>({1});
    EXPECT_THAT(Visited(view), ElementsAre(3, 2, 1));
    EXPECT_THAT(Visited(QueryView<Health, Speed, Stun>(manager)), ElementsAre(1, 2, 3));
}

TEST_F(Query, AWalkOverAnEmptyListStillEndsADelayAndKeepsTheOrderOfItsLists) {
    // A list that another walk delays, with a component queued for it, is released and takes it.
    const Entity entity = manager.CreateEntity();
    stuns.DelayChanges();
    entity.LateAdd<Stun>();
    EXPECT_THAT(Visited(QueryView<Stun>(manager)), IsEmpty());
    EXPECT_TRUE(entity.Has<Stun>());
    EXPECT_FALSE(stuns.IsDelayingChanges());

    // Three lists, one of them empty: the walk leaves them shortest first, and the next walk starts from there.
    manager.DeleteEntity(entity);
    Give<Health>({1, 2});
    Give<Speed>({2, 1});
    QueryView<Health, Speed, Stun> view(manager);
    EXPECT_THAT(Visited(view), IsEmpty());
    // The lengths become 2, 2 and 5. The earlier walk left Speed ahead of Health, so the tie gives
    // 2, 1; Health driving would give 1, 2.
    Give<Stun>({1, 2, 3, 4, 5});
    EXPECT_THAT(Visited(view), ElementsAre(2, 1)) << "Of the two as long, the one that stood first since drives.";
}

TEST_F(Query, AnExcludeFilterReadsTheListsAsTheyAreNow) {
    Give<Health>({1, 2, 3});
    Give<Speed>({3});
    QueryView<Health> view(manager, Queries::CreateExcludeFilter<Stun, Speed>(manager));
    EXPECT_THAT(Visited(view), ElementsAre(1, 2));
    Give<Stun>({1});
    EXPECT_THAT(Visited(view), ElementsAre(2));
}

TEST_F(Query, WritesShowAtOnceAndLateChangesWhenThePassEnds) {
    const Entity first = manager.CreateEntity().Add<Health>().Add(Speed{4});
    const Entity second = manager.CreateEntity().Add<Health>().Add(Speed{5});
    Queries::ForEach<Health, Speed>(manager, [&](int32_t, Health& health, Speed& speed) {
        health.Points += speed.Value;
        second.LateRemove<Speed>();
    });
    EXPECT_EQ(first.Get<Health>().Points, 4);
    EXPECT_EQ(second.Get<Health>().Points, 5);
    EXPECT_FALSE(second.Has<Speed>());
}

TEST_F(Query, EveryWayOutEndsTheDelay) {
    const Entity entity = manager.CreateEntity().Add<Health>().Add<Speed>();
    // Queues a removal before it throws, so a missing Stun afterwards proves that the delayed
    // changes were applied on the way out.
    const auto fail = [&](int32_t, auto&...) {
        entity.LateRemove<Stun>();
        throw FormatException();
    };
    const std::function<void()> exits[] = {
        [&] { EXPECT_THROW((Queries::ForEach<Health, Speed, Stun>(manager, fail)), FormatException); },
        [&] { EXPECT_THROW((QueryView<Health, Stun>(manager).Run(fail)), FormatException); },
        [&] {
            // With a break the walk never reaches its end, so the delay has to end as the loop's
            // objects are destroyed.
            for (auto [health, speed, stun] : Queries::Query<Health, Speed, Stun>(manager)) {
                stuns.LateRemove(manager.GetEntity(stun.EntityId()));
                break;
            }
        },
        [&] {
            const auto query = Queries::Query<Stun>(manager, [&](int32_t id) { return fail(id), true; });
            EXPECT_THROW(query.Count(), FormatException);
        },
    };
    for (const auto& exit : exits) {
        entity.Add<Stun>();
        exit();
        EXPECT_FALSE(entity.Has<Stun>());
        EXPECT_FALSE(healths.IsDelayingChanges() || speeds.IsDelayingChanges() || stuns.IsDelayingChanges());
    }
    EXPECT_EQ(log.Errors().size(), 1u) << "Only a view logs the error.";
}

TEST_F(Query, AListThatFailsToApplyDoesNotLockTheOthers) {
    const Entity entity = manager.CreateEntity().Add<Health>().Add<Speed>();
    // The handler throws while the queued Health removal is applied. The exception reaches the
    // caller, yet the queued Speed removal must still be carried out.
    healths.OnRemoved.Add([] { throw FormatException(); });
    const auto strip = [&](int32_t, auto&...) { entity.LateRemove<Health>().LateRemove<Speed>(); };
    EXPECT_THROW((Queries::ForEach<Health, Speed>(manager, strip)), FormatException);
    EXPECT_FALSE(entity.Has<Speed>());
}

TEST_F(Query, ANestedPassReleasesASharedListWithoutEndangeringTheOuterOne) {
    Give<Stun>({0});
    int visits = 0;
    Queries::ForEach<Stun>(manager, [&](int32_t, Stun&) {
        Queries::ForEach<Stun>(manager, [](int32_t, Stun&) {});
        // The inner pass has ended the delay, so the new component joins the list during the outer
        // walk, which then reaches it: visit 1 adds slot 1, visit 19 adds slot 19, and visit 20
        // adds nothing.
        if (++visits < 20) Give<Stun>({visits});
    });
    EXPECT_EQ(visits, 20);
}

TEST_F(Query, ALazyQueryReadsAnewForEveryLoop) {
    const auto query = Queries::Query<Health>(manager, [](int32_t id) { return id != 2; });
    Give<Health>({1, 2, 3});
    for (RefAccess<Health> health : query) health->Points = health.EntityId();
    // Entities 1 and 3 got their ids as Points, so only 3 counts. The query's filter kept entity 2
    // out of the loop, which leaves its Points at 0.
    EXPECT_EQ(query.Count([](RefAccess<Health> health) { return health->Points > 1; }), 1);
    EXPECT_EQ(healths[2].Points, 0);
}

}  // namespace Quorvel::EcsTests
