/*
 * Tests entities and the component lists that hold their data, in a world with room for 32
 * entities. The entity tests cover how slots and versions are reused, how single and batch
 * deletions empty the lists and tell their listeners, and how misuse is reported. The list tests
 * compare the sparse set with the small list, and follow changes that are queued during a pass and
 * applied later. Removed objects and replaced storage stay alive until the scheduler ends the
 * frame, which the last tests watch through weak references.
 */
#include "Fixture.h"
#include "ecs/EcsTools.h"

namespace Quorvel::EcsTests {

using Entities = EcsTest;
using Lists = EcsTest;

TEST_F(Entities, TheSlotFreedLastIsReusedWithANewVersion) {
    const Entity first = manager.CreateEntity();
    const Entity second = manager.CreateEntity();
    // Slot 0 is freed first and slot 1 last, so 1 is handed out first, then 0, both with version
    // 1.
    manager.DeleteEntities(std::vector{first.id, second.id});
    EXPECT_FALSE(manager.GetEntity(second.id).Exists());

    EXPECT_EQ(manager.CreateEntity(), Entity(1, 1, nullptr));
    EXPECT_EQ(manager.CreateEntity(), Entity(0, 1, nullptr));
    EXPECT_FALSE(first.Exists());

    // Slot 0 starts at version 1 and each turn adds one. After 32767 turns it would be 32768,
    // which wraps round to the lowest 16-bit value.
    for (int version = 1; version <= INT16_MAX; ++version) {
        manager.DeleteEntity(manager.GetEntity(0));
        manager.CreateEntity();
    }
    EXPECT_EQ(manager.GetEntity(0).version, INT16_MIN);
}

TEST_F(Entities, OnlyCreateEntityTakesTheLastSlot) {
    Entity entity;
    int created = 0;
    while (manager.TryCreateEntity(entity)) ++created;
    // TryCreateEntity stops one short of the capacity of 32 and hands back None. The slot it
    // leaves is still open to CreateEntity.
    EXPECT_EQ(created, 31);
    EXPECT_TRUE(entity.IsNone());

    const Entity last = manager.CreateEntity();
    EXPECT_THROW(manager.CreateEntity(), IndexOutOfRangeException);
    manager.DeleteEntity(last);
    EXPECT_TRUE(manager.CanCreateEntity());
}

TEST_F(Entities, DeletionEmptiesTheListsInOrderAndThenTells) {
    std::string heard;
    stuns.OnRemoved.Add([&] { heard += "stun "; });
    healths.OnRemoved.Add([&] { heard += "health "; });
    manager.OnEntityDestroyed.Add([&](Entity gone) { heard += Format("{0} {1}", gone, gone.Exists()); });

    // Stun is added first, yet health is heard first: the order is that of the lists and not of
    // the additions. The manager tells last, when the entity no longer exists.
    manager.DeleteEntity(manager.CreateEntity().Add<Stun>().Add<Health>());
    EXPECT_EQ(heard, "health stun Entity 0 False");
}

// A batch passes over the lists that do not hold an entity as it comes to it: one that gained it while the batch ran,
// empty until then, still gives it up.
TEST_F(Entities, ABatchTakesEachEntityOutOfTheListsThatGainedItMeanwhile) {
    const Entity first = manager.CreateEntity().Add<Health>();
    const Entity second = manager.CreateEntity();
    healths.OnRemoved.Add([&] {
        // Runs while the first entity loses its health. The second has no components at that
        // moment and gains two, which the batch must still find when it reaches it. The check for
        // Speed keeps it from adding them twice.
        if (second.Exists() && !second.Has<Speed>()) second.Add<Speed>().Add<Stun>();
    });
    manager.DeleteEntities(std::vector{first.id, second.id});
    EXPECT_FALSE(second.Exists());
    EXPECT_EQ(speeds.Count(), 0);
    EXPECT_EQ(stuns.Count(), 0);
}

// A batch whose lists' handlers keep to their own entity goes list by list, and ends as one entity after another
// would: the same entries in the same order in every list, the same slots handed out next with the same versions.
TEST_F(Entities, ABatchEndsAsItsEntitiesDeletedOneAfterAnother) {
    // The twin gets the same lists, entities and components, but its deletions are made singly,
    // which gives the result to compare with.
    TestWorld twin{32};
    IEntityManager& alone = twin.Manager;
    alone.CreateComponentList<Health>();
    alone.CreateComponentList<Speed>();
    alone.CreateSmallComponentList<Stun>();
    std::vector<int32_t> heard;
    // Only this world's list has a handler. Declared self-contained, it does not keep the batch
    // from going list by list.
    healths.AddSelfContainedRemovalHandler(this, [&](Entity gone) { heard.push_back(gone.id); });
    for (IEntityManager* world : {&manager, &alone}) {
        for (int32_t id = 0; id < 12; ++id) {
            const Entity entity = world->CreateEntity();
            if (id % 2 == 0) entity.Add<Health>({id});
            if (id % 3 != 1) entity.Add<Speed>({id});
            if (id % 4 == 3) entity.Add<Stun>();
        }
    }
    // Entity 10 appears twice, and only 10, 0 and 4 have health, so the handler should hear those
    // three in that order and 10 just once.
    const std::vector<int32_t> batch{3, 10, 0, 10, 7, 4, 11};

    manager.DeleteEntities(batch);
    for (const int32_t id : batch) {
        // GetEntity returns the slot's present handle, so the repeated 10 has to be skipped once
        // it is gone.
        if (alone.GetEntity(id).Exists()) alone.DeleteEntity(alone.GetEntity(id));
    }
    EXPECT_THAT(heard, ElementsAre(10, 0, 4));
    const auto& twinHealths = alone.GetListFor<Health>();
    EXPECT_EQ(IdsOf(healths), IdsOf(twinHealths));
    EXPECT_EQ(IdsOf(speeds), IdsOf(alone.GetListFor<Speed>()));
    EXPECT_EQ(IdsOf(stuns), IdsOf(alone.GetListFor<Stun>()));
    for (size_t at = 0; at < healths.Values().size(); ++at) {
        EXPECT_EQ(healths.Values()[at].Points, twinHealths.Values()[at].Points) << at;
    }
    // The batch frees six different slots. Eight new entities use them all up and then take two
    // fresh ones, so both sources of slots are compared.
    for (int32_t next = 0; next < 8; ++next) EXPECT_EQ(manager.CreateEntity(), alone.CreateEntity()) << next;
}

// Anyone else who hears of the deletions may look at the rest of the batch, and finds it as one entity after another
// leaves it: the entities still to go whole.
TEST_F(Entities, ABatchThatOthersHearOfGoesOneEntityAfterAnother) {
    // A self-contained handler that lapsed with its owner, or was removed, leaves the list's other handlers heard.
    enum class Listener { OfAList, OfTheManager, BesideOneSelfContained, AfterOneSelfContainedLapsed, AfterOneRemoved };
    for (const Listener listener : {Listener::OfAList, Listener::OfTheManager, Listener::BesideOneSelfContained,
                                    Listener::AfterOneSelfContainedLapsed, Listener::AfterOneRemoved}) {
        TestWorld world{32};
        IEntityManager& entities = world.Manager;
        auto& healthList = entities.CreateComponentList<Health>();
        auto& speedList = entities.CreateComponentList<Speed>();
        const Entity first = entities.CreateEntity().Add<Health>().Add<Speed>();
        const Entity second = entities.CreateEntity().Add<Health>().Add<Speed>();
        std::string seen;
        const auto look = [&](Entity gone) {
            // Looks at the second entity at the moment the first is reported, and keeps only that
            // first look. Going list by list would already have taken the second one's health in
            // some of these cases.
            if (gone == first && seen.empty()) seen = Format("{0} {1}", second.Exists(), second.Has<Health>());
        };
        switch (listener) {
            case Listener::OfAList: healthList.OnRemoved.Add(look); break;
            case Listener::OfTheManager: entities.OnEntityDestroyed.Add(look); break;
            case Listener::BesideOneSelfContained:
                healthList.AddSelfContainedRemovalHandler(this, [](Entity) {});
                // The plain listener sits on another list than the self-contained handler; one
                // such listener anywhere is enough to make the batch go entity by entity.
                speedList.OnRemoved.Add(look);
                break;
            case Listener::AfterOneSelfContainedLapsed: {
                auto owner = Make<Object>();
                healthList.AddSelfContainedRemovalHandler(owner, [](Entity) {});
                // Letting go of the only reference ends the owner, and the handler lapses with it.
                owner = nullptr;
                healthList.OnRemoved.Add(look);
                break;
            }
            case Listener::AfterOneRemoved:
                healthList.AddSelfContainedRemovalHandler(this, [](Entity) {});
                healthList.OnRemoved.RemoveAll(this);
                healthList.OnRemoved.Add(look);
                break;
        }
        entities.DeleteEntities(std::vector{first.id, second.id});
        EXPECT_EQ(seen, "True True") << static_cast<int>(listener);
        EXPECT_FALSE(second.Exists());
    }
}

// Each pair of numbers is a type of its own, which yields as many component types as the test
// needs.
template <int Hundred, int N>
struct Tag {};

// A deletion visits only the lists that hold the entity, as they mark it: every change to what it holds keeps the
// marks, and the lists beyond those that have marks are asked.
TEST_F(Entities, ADeletionEmptiesEveryListThatHoldsTheEntityHoweverItCameToHoldIt) {
    std::vector<IComponentList*> tags;
    // Creates a hundred lists per call and notes them in order, so the list of Tag<H, N> is found
    // at H * 100 + N: the last one is at 299.
    const auto hundred = [&]<int Hundred, int... N>(std::integral_constant<int, Hundred>,
                                                    std::integer_sequence<int, N...>) {
        (tags.push_back(&manager.CreateSmallComponentList<Tag<Hundred, N>>()), ...);
    };
    hundred(std::integral_constant<int, 0>{}, std::make_integer_sequence<int, 100>{});
    hundred(std::integral_constant<int, 1>{}, std::make_integer_sequence<int, 100>{});
    hundred(std::integral_constant<int, 2>{}, std::make_integer_sequence<int, 100>{});
    const Entity other = manager.CreateEntity().Add<Health>().Add<Tag<2, 99>>();
    const Entity entity = manager.CreateEntity().Add<Health>().Add<Speed>().Add<Tag<0, 0>>().Add<Tag<2, 99>>();
    // Taking a component away and giving it back has to clear the mark and set it again.
    entity.Remove<Speed>();
    entity.Add<Speed>();
    // A small list accepts the same entity twice, so the single removal below can leave an entry
    // that the deletion still has to find.
    entity.Add<Stun>().Add<Stun>();
    manager.CreateEntity().Add<Stun>();
    entity.Remove<Stun>();

    manager.DeleteEntity(entity);
    EXPECT_THAT(IdsOf(healths), ElementsAre(other.id));
    EXPECT_THAT(IdsOf(speeds), IsEmpty());
    EXPECT_THAT(IdsOf(stuns), ElementsAre(2));
    EXPECT_THAT(IdsOf(*tags[0]), IsEmpty());
    EXPECT_THAT(IdsOf(*tags[299]), ElementsAre(other.id));
}

TEST_F(Entities, ARefusedDeletionChangesNothing) {
    const Entity entity = manager.CreateEntity().Add<Health>();
    // The entity has no Stun, yet the locked list stops the deletion. It is checked before any
    // list is changed, so the health survives.
    stuns.DelayChanges();
    EXPECT_THAT([&] { manager.DeleteEntity(entity); },
                Fails<InvalidOperationException>("Can't delete components during iteration (Stun) Use LateRemove()"));
    EXPECT_TRUE(entity.Exists());
    EXPECT_TRUE(entity.Has<Health>());
}

TEST_F(Entities, HandlesThatAreNotLiveAreNotDeleted) {
    // Nothing lives in slot 0 yet, so this does nothing: the next entity still gets slot 0 with
    // version 0.
    manager.DeleteEntities(std::vector{0});
    const Entity stale = manager.CreateEntity();
    const Entity other = manager.CreateEntity();
    EXPECT_EQ(stale, Entity(0, 0, nullptr));
    manager.DeleteEntity(stale);
    const Entity successor = manager.CreateEntity();

    // The successor sits in the same slot with a newer version, so the old handle no longer
    // matches and must not delete it.
    manager.DeleteEntity(stale);
    // The repeated id and the unused 20 are passed over. Had slot 1 been freed twice, the two
    // creations below would both receive it.
    manager.DeleteEntities(std::vector{other.id, other.id, 20});
    EXPECT_TRUE(successor.Exists());
    EXPECT_EQ(manager.CreateEntity().id, 1);
    EXPECT_EQ(manager.CreateEntity().id, 2);
    EXPECT_THROW(manager.DeleteEntity(Entity::None), IndexOutOfRangeException);
    // An id of 32 lies outside the world and throws, whereas an unused one within it is skipped.
    EXPECT_THROW(manager.DeleteEntities(std::vector{32}), IndexOutOfRangeException);
}

TEST_F(Entities, ReplacingAndCombiningWriteInPlaceEvenDuringAPass) {
    int added = 0;
    healths.OnAdded.Add([&] { ++added; });
    const Entity entity = manager.CreateEntity();
    // False means there was nothing to combine with; the component is added all the same, which is
    // the one addition counted below.
    EXPECT_FALSE(entity.TryAddOrCombine(Health{1}));

    healths.DelayChanges();
    // Replacing gives 10 and combining adds 5. Neither moves an entry, so both are allowed while
    // changes are delayed, and OnAdded stays silent.
    entity.AddOrReplace<Health>({.Points = 10}).AddOrCombine(Health{5});
    EXPECT_EQ(entity.Get<Health>().Points, 15);
    EXPECT_EQ(added, 1);
    EXPECT_THAT([&] { entity.Add<Health>(); },
                Fails<InvalidOperationException>("Can't add components during iteration (Health)."));
}

TEST_F(Entities, MisuseIsReportedByName) {
    const Entity entity = manager.CreateEntity();
    EXPECT_THAT([&] { entity.Get<Health>(); },
                Fails<KeyNotFoundException>("Accessing nonexistent component Health on the entity 0: Entity 0"));
    EXPECT_THAT([&] { healths[-1]; },
                Fails<KeyNotFoundException>("Accessing nonexistent component HealthList on the entity -1"));
    EXPECT_THAT([] { Entity::None.Has<Health>(); },
                Fails<InvalidOperationException>("No operations allowed on Entity None"));
    // A small list reports a missing entity with another exception type than the sparse set above.
    EXPECT_THROW(stuns[entity], IndexOutOfRangeException);
    // Marking needs the list of DestroyedComponent, which does not exist until the last line of
    // this test.
    EXPECT_THROW(entity.MarkForDeletion(), KeyNotFoundException);
    EXPECT_THROW(manager.CreateSmallComponentList<Health>(), ArgumentException);
    EXPECT_EQ(manager.CreateComponentList<DestroyedComponent>().ComponentId(), 4);
}

TEST_F(Entities, TryRemoveCallsBackOnlyBeforeARemoval) {
    const Entity entity = manager.CreateEntity().Add<Stun>();
    std::vector<bool> sawComponent;
    const auto look = [&] { sawComponent.push_back(entity.Has<Stun>()); };
    EXPECT_TRUE(entity.TryRemove<Stun>(look));
    EXPECT_FALSE(entity.TryRemove<Stun>(look));
    // The one entry is true: the callback ran while the component was still there, and the failed
    // second try did not call it.
    EXPECT_THAT(sawComponent, ElementsAre(true));
}

TEST_F(Entities, AnAccessorFollowsItsComponentWhenItMoves) {
    const Entity first = manager.CreateEntity().Add(Health{1});
    const Entity second = manager.CreateEntity().Add(Health{2});
    RefAccess<Health> access;
    ASSERT_TRUE(second.TryGetComponentRef(access));

    // Closes the gap with the second entity's entry, so a plain pointer would now be stale. The
    // accessor still reaches it: 2 + 5 = 7.
    first.Remove<Health>();
    access->Points += 5;
    EXPECT_EQ(second.Get<Health>().Points, 7);
    // A failed lookup also empties the accessor it was given, so it no longer leads to the earlier
    // component.
    EXPECT_FALSE(first.TryGetComponentRef(access));
    EXPECT_THROW(access.Value(), NullReferenceException);
}

TEST_F(Entities, TheDumpShowsEachComponentUnderItsList) {
    const Entity entity = manager.CreateEntity().Add<Stun>().Add(Health{7});
    std::string text;
    for (const auto& [name, json] : EcsTools::DumpEntityContent(entity, manager)) text += name + "=" + json + ";";
    EXPECT_EQ(text, "HealthList={\n  \"Points\": 7\n};StunList={};");
}

TEST_F(Lists, ARemovalMovesTheLastEntryIntoTheGap) {
    Give<Health>({3, 6, 1});
    Give<Stun>({3, 6, 1});
    for (IComponentList* list : std::array<IComponentList*, 2>{&healths, &stuns}) {
        // The last entry, 1, moves to the front and leaves 1, 6. Removing 6 next takes the last
        // entry itself, so 1 has to stay at index 0.
        list->Remove(Entity(3, 0, &manager));
        EXPECT_THAT(IdsOf(*list), ElementsAre(1, 6));
        list->Remove(Entity(6, 0, &manager));
        EXPECT_EQ(list->FindIndex(1), 0);
        EXPECT_FALSE(list->Contains(3) || list->Contains(6));
    }
}

TEST_F(Lists, OnlyASparseSetIgnoresRepeatsStrangersAndOverflow) {
    auto& capped = manager.CreateComponentList<DestroyedComponent>(2);
    // The sparse set holds at most two: it skips the second 4, has no place for id 32 in this
    // world and is full when 5 arrives. The small list takes all five as they come.
    for (const int32_t id : {4, 4, 32, 9, 5}) Entity(id, 0, &manager).MarkForDeletion().Add<Stun>();
    EXPECT_THAT(IdsOf(capped), ElementsAre(4, 9));
    EXPECT_THAT(IdsOf(stuns), ElementsAre(4, 4, 32, 9, 5));
}

TEST_F(Lists, LateRemovalsComeBeforeLateAdditions) {
    const Entity entity = manager.CreateEntity().LateAdd(Health{1});
    EXPECT_TRUE(log.Contains("Using LateAdd on a safe list HealthList isn't necessary"));

    healths.DelayChanges();
    // Queued as an addition and then a removal, but applied the other way round: the old value of
    // 1 goes first and the 2 stays.
    entity.LateAdd(Health{2}).LateRemove<Health>();
    EXPECT_EQ(entity.Get<Health>().Points, 1);
    healths.ProcessDelayedChanges();
    EXPECT_EQ(entity.Get<Health>().Points, 2);
}

TEST_F(Lists, AFailingHandlerNeitherRepeatsNorLosesQueuedChanges) {
    stuns.OnAdded.Add([](Entity entity) {
        if (entity.id == 2) throw Exception();
    });
    stuns.DelayChanges();
    for (const int32_t id : {1, 2, 3}) stuns.LateAdd(Entity(id, 0, &manager));

    EXPECT_THROW(stuns.ProcessDelayedChanges(), Exception);
    // The first run adds 1 and 2 before the handler throws. This one carries on with 3, and since
    // a small list keeps repeats, a second 2 would show.
    stuns.ProcessDelayedChanges();
    EXPECT_THAT(IdsOf(stuns), ElementsAre(1, 2, 3));
}

TEST_F(Lists, ReplacedStorageLivesUntilTheFrameEnds) {
    manager.CreateSmallComponentList<Visual>();
    const Entity first = manager.CreateEntity().Add(Make<Visual>());
    // A reference straight into the list's storage. The additions below outgrow that storage, and
    // it must remain readable until the frame ends.
    const Ref<Visual>& slot = first.Get<Visual>();
    // A weak reference, so that watching the object does not keep it alive.
    const Weak<Visual> watched = slot;
    for (int i = 0; i < 20; ++i) manager.CreateEntity().Add(Make<Visual>());

    first.Remove<Visual>();
    EXPECT_EQ(slot.Get(), watched.Get());
    EXPECT_TRUE(watched);
    // Ends the frame, and only then is the old storage let go together with the removed object.
    world.Scheduler.Run(0);
    EXPECT_FALSE(watched);
}

TEST_F(Lists, ASmallListMadeWithRoomKeepsItsStorageUpToThatRoom) {
    manager.CreateSmallComponentList<Visual>(21);
    const Entity first = manager.CreateEntity().Add(Make<Visual>());
    const Ref<Visual>* slot = &first.Get<Visual>();
    for (int i = 0; i < 20; ++i) manager.CreateEntity().Add(Make<Visual>());
    // The first entity and twenty more fill the 21 places exactly, so nothing has moved. The next
    // one makes the storage grow, and the address changes.
    EXPECT_EQ(&first.Get<Visual>(), slot);

    manager.CreateEntity().Add(Make<Visual>());
    EXPECT_NE(&first.Get<Visual>(), slot);
    EXPECT_EQ(manager.GetListFor<Visual>().Count(), 22);
}

TEST_F(Lists, WhatEachFrameRemovesIsFreedWhenThatFrameEndsFrameAfterFrame) {
    manager.CreateComponentList<Visual>();
    std::vector<Entity> holders;
    std::vector<Weak<Visual>> watched;
    const auto give = [&] {
        holders.push_back(manager.CreateEntity().Add(Make<Visual>()));
        watched.emplace_back(holders.back().Get<Visual>());
    };
    // One digit for each object in the order of creation, 1 while it lives. "1110" means that only
    // the fourth is gone.
    const auto alive = [&] {
        std::string flags;
        for (const auto& visual : watched) flags += visual ? '1' : '0';
        return flags;
    };
    for (int i = 0; i < 4; ++i) give();
    world.Scheduler.Run(0);

    // Each frame's one change to the list: the last entry removed, one moved into a gap, and a newcomer taking the
    // slot that a removal left.
    holders[3].Remove<Visual>();
    EXPECT_EQ(alive(), "1111");
    world.Scheduler.Run(0);
    EXPECT_EQ(alive(), "1110");

    holders[0].Remove<Visual>();
    EXPECT_EQ(alive(), "1110");
    world.Scheduler.Run(0);
    EXPECT_EQ(alive(), "0110");

    holders[2].Remove<Visual>();
    // The new entry takes the place just left by a removal. Overwriting it must not free the
    // removed object early, so the third digit is still 1 until the frame ends.
    give();
    EXPECT_EQ(alive(), "01101");
    world.Scheduler.Run(0);
    EXPECT_EQ(alive(), "01001");
}

}  // namespace Quorvel::EcsTests
