/*
 * Covers the component base class and its helpers: lifecycle hooks, updatables run once a frame, a
 * table of components by type, singletons, the keep-alive registry and the list per platform. Much
 * of it turns on how exceptions from hooks and callbacks are handled: they are logged, and the
 * tests count log entries and marks to see where a pass stopped. Singleton state outlives a single
 * test, so it has to be reset by hand.
 */
#include <gmock/gmock.h>

#include "EngineFixture.h"
#include "engine/behaviour/BaseBehaviour.h"
#include "engine/behaviour/SingletonMono.h"
#include "platform/scene/Scene.h"

namespace Quorvel {
namespace {

using Behaviours = EngineFixture;

// Throws in one hook and counts in the next, to show that a failed OnAwake does not keep
// OnEnableObject from running.
struct Shaky final : BaseBehaviour {
    void OnAwake() override { throw FormatException("awake"); }
    void OnEnableObject() override { ++enabled; }
    int enabled = 0;
};

// Writes its mark before it throws, so a failing updatable still shows in the trail. The trail is
// held by reference and must outlive the last update.
struct Counter final : IUpdatable {
    explicit Counter(std::string& trail, char mark, bool fails = false) : trail(trail), mark(mark), fails(fails) {}
    void OnUpdate() override {
        trail += mark;
        if (fails) throw FormatException();
    }
    std::string& trail;
    char mark;
    bool fails;
};

TEST_F(Behaviours, AFailingHookIsLoggedOnceAndLaterCallbacksStillCome) {
    const auto shaky = NewComponent<Shaky>();
    EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("BaseBehaviour::Awake")));
    EXPECT_EQ(shaky->enabled, 1);
    shaky->Deactivate();
    EXPECT_FALSE(shaky->IsActive());
    shaky->Activate();
    EXPECT_EQ(shaky->enabled, 2);
}

TEST_F(Behaviours, AFailingUpdatableEndsThePassOfThatFrameOnly) {
    const auto owner = NewComponent<BaseBehaviour>();
    std::string trail;
    const auto first = Make<Counter>(trail, 'a');
    owner->RegisterUpdatable(first);
    owner->RegisterUpdatable(Make<Counter>(trail, 'b', true));
    owner->RegisterUpdatable(Make<Counter>(trail, 'c'));
    owner->RegisterUpdatable(first);
    Step(2);
    // The list is a, b, c, a. In each frame b throws after its mark, so c and the second a are not
    // reached: "ab" twice in two frames, with one error per frame.
    EXPECT_EQ(trail, "abab");
    EXPECT_EQ(TakeErrors().size(), 2u);

    // This counter was not registered, so the list keeps its four entries, the repeated one
    // included.
    owner->UnregisterUpdatable(Make<Counter>(trail, 'x'));
    EXPECT_EQ(owner->UpdatablesCount(), 4);
    owner->UnregisterUpdatable(first);
    owner->SetIsEnableUpdate(false);
    Step();
    EXPECT_EQ(trail, "abab");
    owner->SetIsEnableUpdate(true);
    owner->ClearUpdatables();
    Step();
    EXPECT_EQ(owner->UpdatablesCount(), 0);
    EXPECT_EQ(trail, "abab");
}

struct Marker : virtual Object {};
struct Other : virtual Object {};
struct Special final : Marker {};

TEST(ComponentTable, TheFirstRegistrationOfATypeWinsAndErrorsAreSwallowed) {
    const Diagnostics::Capture log;
    ComponentSystem table;
    const auto first = Make<Marker>();
    table.Register<Marker>(first);
    // A derived object registered as Marker competes for the same slot and is dropped without an
    // error.
    table.Register<Marker>(Make<Special>());
    EXPECT_EQ(table.Get<Marker>(), first);
    EXPECT_FALSE(table.Get<Other>());
    table.Unregister<Other>();
    EXPECT_EQ(table.Count(), 1u);

    // A throwing function is logged and the default of the result type comes back, so 0 can mean
    // failure as well as a real answer.
    EXPECT_EQ((table.Run<Marker, int>([](Ref<Marker>) -> int { throw FormatException(); })), 0);
    EXPECT_EQ((table.Run<Marker, int>([&](Ref<Marker> found) { return found == first ? 5 : 0; })), 5);
    EXPECT_EQ(log.Errors().size(), 1u);

    table.Register<Other>(Make<Other>());
    int called = 0;
    // The table now holds a Marker and an Other. Given a single action, the walk calls it for the
    // first and logs an error at the second, which brings the total to two.
    table.ForEach<Marker>(std::function<void(Ref<Marker>)>([&](Ref<Marker>) { ++called; }));
    EXPECT_EQ(called, 1) << "The entry that is no Marker ends the walk.";
    EXPECT_EQ(log.Errors().size(), 2u);
    // Given a list of actions, the first throws and is logged, the null one is passed over and the
    // third runs. The Other entry adds no error this time, so the total is three.
    table.ForEach<Marker>(std::vector<std::function<void(Ref<Marker>)>>{[](Ref<Marker>) { throw FormatException(); },
                                                                        nullptr, [&](Ref<Marker>) { ++called; }});
    EXPECT_EQ(called, 2) << "A failing action is logged and the next one runs; other entries are skipped.";
    EXPECT_EQ(log.Errors().size(), 3u);

    // The task form behaves alike: the exception ends up in the log and the result is 0.
    const auto asked = table.RunAsync<Marker, int>([](Ref<Marker>) -> Task<int> { throw FormatException(); });
    EXPECT_EQ(asked.Result(), 0);
    EXPECT_EQ(log.Errors().size(), 4u);
}

struct Lonely final : SingletonMono<Lonely> {};
struct Wanted final : BaseBehaviour {};

TEST_F(Behaviours, ASingletonFindsOrMakesItselfOnceAndNeverAgainAfterItWasDestroyed) {
    // Clears what an earlier use in the same process may have left behind.
    Lonely::Forget();
    const auto made = Lonely::Instance();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), "(singleton) " + TypeOf<Lonely>().FullName());
    EXPECT_EQ(Lonely::Instance(), made);
    // The first call adds the component and the second finds it again.
    EXPECT_EQ(made->GetSingleComponent<Wanted>(), made->GetSingleComponent<Wanted>());
    EXPECT_TRUE(made->RemoveSingleComponent<Wanted>());

    // Once the object is destroyed, Instance logs and returns null instead of making another,
    // until Forget lifts that.
    DestroyNow(Ref<SceneObject>(made->GetSceneObject()));
    EXPECT_FALSE(Lonely::IsInstanced());
    const Diagnostics::Capture log;
    EXPECT_FALSE(Lonely::Instance());
    EXPECT_TRUE(log.Contains("already destroyed on application quit"));
    Lonely::Forget();
}

TEST_F(Behaviours, TheActivatorReplacesDuplicatesWithANewObject) {
    const auto one = NewComponent<Wanted>();
    const auto two = NewComponent<Wanted>();
    // With two instances present neither is chosen: both are destroyed and a fresh object takes
    // over, so references held to the old ones turn empty.
    const auto found = MonoSingletonActivator::InstanceActivator<Wanted>();
    EXPECT_EQ(TakeErrors().size(), 3u);
    EXPECT_FALSE(one);
    EXPECT_FALSE(two);
    EXPECT_EQ(found->GetName(), "[s] Wanted");
    EXPECT_EQ(MonoSingletonActivator::InstanceActivator<Wanted>(), found);
}

TEST_F(Behaviours, TheKeepAliveRegistryDestroysEverythingAtOnceInOrder) {
    auto& handler = DontDestroyOnLoadHandler::Instance();
    const auto kept = NewComponent<BaseBehaviour>();
    kept->OnDontDestroyOnLoad();
    EXPECT_EQ(kept->GetSceneObject()->GetScene(), Scene::GetLasting());
    // Takes effect inside the call; no frame is stepped before the checks.
    handler.DestroyAll();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(handler.Objects().empty());
}

TEST(PlatformLists, TheCombinedListIsMadeOnceAndKept) {
    PlatformSpecificCollection<int> list;
    list.DefaultCollection() = {1, 2};
    list.AndroidCollection() = {3};
    // The first read joins the parts, default before Android, and keeps the result. The parts must
    // therefore be filled before anyone reads it: the 9 added later does not appear.
    EXPECT_EQ(list.Collection(), (std::vector{1, 2, 3}));
    list.DefaultCollection().push_back(9);
    EXPECT_EQ(list.Collection(), (std::vector{1, 2, 3}));
}

}  // namespace
}  // namespace Quorvel
