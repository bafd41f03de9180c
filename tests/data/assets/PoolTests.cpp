/*
 * Object pooling, delayed spawning and content loading are tested on a scene built from small text
 * templates. The fixture starts the asset managers and gets the pool and the asset manager from
 * the locator. Objects then go from a spawn to a taker, through Despawn into an idle queue, and
 * out again on a later spawn. The category store and the delayed spawner are also driven directly,
 * and logged errors count as part of the expected result.
 */
#include <gmock/gmock.h>

#include "data/assets/AddressableDataProvider.h"
#include "data/assets/AssetManager.h"
#include "data/assets/CategoryBinding.h"
#include "data/assets/IPoolManager.h"
#include "data/assets/Module.h"
#include "data/assets/PoolManager.h"
#include "framework/core/CommonLocator.h"
#include "runtime/Files.h"
#include "support/files/TemporaryFolder.h"
#include "support/scene/SceneFixture.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A pooled object that is more than its base.
class Jaw final : public Poolable {
public:
    static void Describe(TypeBuilder<Jaw> type) { type.Base<Poolable>(); }
};

class Pool : public SceneFixture {
protected:
    // The managers are initialized before the locator is asked for them. Of the templates, Bone
    // has the base component, Jaw the derived one, and Rock has no Poolable, which makes it a bad
    // key for the pool.
    Pool() {
        RegisterAssetManagers();
        RegisterTypes<Jaw>();
        AddTemplates("Bone: {Poolable: {}}\nRock: {}\nJaw: {Jaw: {}}");
        root = Assets::Instantiate("AssetManagers")->GetTransform();
        for (const auto& manager : root->GetComponents<IManager>()) manager->Initialize();
        pool = CommonLocator::Get<IPoolManager>();
        assets = CommonLocator::Get<IAssetManager>();
    }
    // The locator is shared between tests, so without the reset the next one could find this one's
    // managers.
    ~Pool() override { CommonLocator::Reset(); }

    Ref<Poolable> Take(std::string key = "Bone") { return Await(pool->SpawnUnderParentAsync(key, nullptr)); }

    Ref<Transform> root;
    Ref<IPoolManager> pool;
    Ref<IAssetManager> assets;
};

TEST_F(Pool, ReusesTheOldestAndNeverHandsOneObjectToTwoTakers) {
    const auto first = Take();
    const auto second = Take();
    first->GetTransform()->SetLocalScale({2, 2, 2});
    // The first object is returned twice but must be queued once: the spawns below give first,
    // then second, and the one after that must not be first again.
    for (const auto& given : {first, first, second}) pool->Despawn(given);
    EXPECT_FALSE(first->IsActiveAndEnabled());

    EXPECT_EQ(Await(pool->SpawnAsync("Bone", {1, 2, 3}, {})), first);
    EXPECT_EQ(first->GetTransform()->GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(first->GetTransform()->GetLocalScale(), Vector3::One);
    EXPECT_EQ(Take(), second);
    EXPECT_NE(Take(), first);
}

TEST_F(Pool, ABadKeyOrTemplateIsLoggedAndGivesNone) {
    for (const char* key : {"Nothing", "Rock"}) {
        EXPECT_FALSE(Take(key));
        EXPECT_EQ(TakeErrors().size(), 2u) << key;
    }
}

TEST_F(Pool, ASpawnGivesTheComponentAskedForOrNoneWithTheReason) {
    const Ref<Jaw> jaw = Await(pool->SpawnAsync<Jaw>("Jaw", {}, {}));
    ASSERT_TRUE(jaw);
    pool->Despawn(jaw);
    EXPECT_EQ(Await(pool->SpawnUnderParentAsync<Jaw>("Jaw", nullptr)), jaw) << "Reused, and typed again.";

    // Bone carries the base type alone, so the typed spawn gives null. A new object leaves two
    // errors and an idle one leaves one.
    EXPECT_FALSE(Await(pool->SpawnAsync<Jaw>("Bone", {}, {})));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("This {Name} GetComponent is null"),
                                          HasSubstr("does not have Poolable component attached")))
        << "A new object without it.";
    // This leaves an idle Bone in the pool, so the next typed spawn meets a used object rather
    // than a new one.
    pool->Despawn(Take("Bone"));
    EXPECT_FALSE(Await(pool->SpawnUnderParentAsync<Jaw>("Bone", nullptr)));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("This {Name} GetComponent is null"))) << "An idle one without it.";
}

TEST_F(Pool, PreloadsAndReleasesByKeyAndCategory) {
    Content::AddFile("assets/test.yaml",
                     "PoolSettings(PoolableSettingsScriptableObject): {PoolableSettings: [[Bone, 4], [Rock, 0]]}");
    Await(pool->Preload());
    // One of the four Bones moves to another category, so the count stays at 4. Releasing Bone
    // then takes one, which leaves 3, and releasing Spare takes the moved one, which leaves 2. The
    // unknown category costs one error and does not stop the one after it.
    pool->Despawn(DespawnData{Take(), "Spare"});
    const auto idle = [this] {
        Step();
        return root->GetChildCount();
    };
    EXPECT_EQ(idle(), 4);
    pool->Release("Bone");
    EXPECT_EQ(idle(), 3);
    pool->ReleaseCategories({"Unknown", "Spare"});
    EXPECT_EQ(idle(), 2);
    EXPECT_EQ(TakeErrors().size(), 1u);
    pool->ReleaseAll();
    EXPECT_EQ(idle(), 0);
}

TEST_F(Pool, TheStoreAnswersForItsKeysAndReleasesCategoriesInOrder) {
    CategoryBinding store(assets);
    const ReleaseData bone("Bone");
    EXPECT_ANY_THROW(store.CategoryContainsPrefabKey(bone)) << "The category must exist";
    // This creates the category that release data without a category name refers to, which is
    // released below as Default.
    store.AddToCategory({Take()}, root);
    EXPECT_TRUE(store.CategoryContainsPrefabKey(bone));
    EXPECT_FALSE(store.CategoryContainsPrefabKey(ReleaseData("Rock")));
    EXPECT_FALSE(store.CategoryPrefabCountZero(bone));
    EXPECT_TRUE(store.Dequeue(bone).Data);
    EXPECT_TRUE(store.CategoryPrefabCountZero(bone)) << "An emptied queue stays";

    const auto results = store.ReleaseCategories({"Unknown", "Default"});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Error, "Category doesnt exist: Unknown");
    EXPECT_FALSE(results[1].HasError());
}

TEST_F(Pool, DueTimersAreServedNewestFirstAndThoseAddedMeanwhileWait) {
    std::vector<std::string> served;
    DelayedSpawner spawner;
    // The name and the follow-up are captured by value, because the callback runs in a later
    // Update, after this call has returned. The delay of 0 makes the entry due at once.
    const auto entry = [&served](std::string name, std::function<void()> then = {}) {
        DelayedSpawnData request({"Bone", nullptr}, 0);
        request.TimesUp = [&served, name, then] {
            served.push_back(name);
            if (then) then();
        };
        return request;
    };
    spawner.AddPoolable(entry("first"));
    // The third entry is added while Update is serving, and has to wait for the next pass although
    // its delay is 0 as well.
    spawner.AddPoolable(entry("second", [&] { spawner.AddPoolable(entry("third")); }));
    spawner.Update();
    EXPECT_EQ(served, (std::vector<std::string>{"second", "first"}));
    spawner.Update();
    EXPECT_EQ(served.back(), "third");
}

TEST_F(Pool, TimedSpawnsFollowTheGameClock) {
    const auto brief = Await(pool->SpawnWithDurationAsync("Bone", {}, {}, 1));
    const auto reserved = pool->SpawnWithDelayAsync("Bone", {}, {}, 2);
    const auto late = pool->SpawnUnderParentWithDelayAsync("Bone", 2, nullptr);
    StepSeconds(0.9f);
    EXPECT_TRUE(brief->IsActiveAndEnabled());
    StepSeconds(1);
    // At 1.9 seconds the object with a duration of 1 has gone back, while both delays of 2 are
    // still running. The late spawn then receives that returned object.
    EXPECT_FALSE(brief->IsActiveAndEnabled() || reserved.IsCompleted() || late.IsCompleted());
    EXPECT_EQ(Await(late), brief);
    EXPECT_TRUE(Await(reserved)->IsActiveAndEnabled());
}

TEST_F(Pool, ACatalogAddsAllOfItsContentOrNone) {
    const TemporaryFolder pack;
    Files::Write(pack / "templates/pack.yaml", "Skull: {Poolable: {}}");
    Files::Write(pack / "templates/torn.yaml", "Torn: {");
    Content::AddFile("assets/test.yaml", "Settings/Catalogs/CatalogsConfig(CatalogsConfig): {Catalogs: [[Pack, '" +
                                             std::string(pack.Path()) + "', true]]}");
    const auto catalogs = CommonLocator::Get<ICatalogsManager>();
    EXPECT_ANY_THROW(Await(assets->LoadCatalog(pack / "missing")));
    EXPECT_ANY_THROW(Await(catalogs->LoadCatalogAsync("Pack")));
    // Skull stands in an intact file, but has to stay out because torn.yaml in the same pack
    // cannot be read.
    EXPECT_FALSE(Assets::Exists("Skull"));

    // An empty file is accepted where a broken one is not, so the pack now loads as a whole.
    Files::Write(pack / "templates/torn.yaml", "");
    Await(catalogs->LoadOnStartCatalogsAsync());
    EXPECT_TRUE(Take("Skull"));
    Files::Write(pack / "templates/pack.yaml", "Rib: {Poolable: {}}");
    Await(assets->UpdateCatalog());
    EXPECT_TRUE(Take("Rib"));
}

TEST_F(Pool, AShippedTableIsReadAndAMissingOneFails) {
    using Provider = AddressableDataProvider<VersionContentDefinition>;
    Content::AddFile("files/Rows.json", R"({"Data":{"7":{"Id":7,"Name":"Seven"}}})");
    EXPECT_EQ(Await(Make<Provider>("Rows")->Load())->Get(7)->Name, "Seven");
    EXPECT_THROW(Await(Make<Provider>("Nothing")->Load()), KeyNotFoundException);
}

}  // namespace
}  // namespace Quorvel
