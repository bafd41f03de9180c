// An evolved minion changes its look through the pool, which may have to load the new look first.
#include <gtest/gtest.h>

#include "battle/abilities/AbilityApplicator.h"
#include "battle/factories/GamePoolManager.h"
#include "battle/model/StatsCache.h"
#include "battle/visuals/Module.h"
#include "battle/visuals/UnitVisuals.h"
#include "data/assets/IAssetManager.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "runtime/Errors.h"
#include "support/battle/BattleFixture.h"
#include "support/scene/ForwardingAssets.h"

namespace Tarnwick {
namespace {

/// The game's assets, but every load waits until Release.
class HeldAssets final : public ForwardingAssets {
public:
    explicit HeldAssets(Ref<IAssetManager> inner) : ForwardingAssets(std::move(inner)) {}

    // The gate is swapped for a fresh one before the old one opens, so a load begun after this
    // waits for the next Release.
    void Release() { std::exchange(gate, {}).SetResult(); }

protected:
    /// Only templates: that is all a pool loads.
    Task<Ref<Object>> Load(AssetKind, std::string key) override {
        // The key is taken by value because this coroutine goes on long after the call that began
        // it has returned.
        co_await gate.GetTask();
        co_return co_await inner->LoadAssetAsync<SceneObject>(key);
    }
    // Nothing here should make an instance through the assets, so a call fails loudly.
    Instance Create(Ref<ResourceLocation>, Placement) override { throw NotImplementedException(); }

private:
    TaskCompletionSource<> gate;
};

// Each test starts with a minion whose evolution has been applied but whose new look is still held
// back, and decides for itself what happens before the load goes on.
class VisualSwap : public BattleFixture {
protected:
    VisualSwap() {
        RegisterBattleVisuals();
        AddTemplates(R"(
OldBones: {MinionVisualComponent: {}}
NewBones: {MinionVisualComponent: {}}
)");
        CreateSession();
        manager = registry->Resolve<IEntityManager>();
        auto& cache = *registry->Resolve<IStatsCache>();
        cache.InitMinion(*tables.Add<MinionDefinition>(7, "Skeleton warrior"));
        stats = cache.Minions.at(7);
        stats->FamilyName = "Skeleton";
        stats->PrefabAssetKeyEvolved1 = "NewBones";
        // The operation below names its target by family, so the stats are entered under that name
        // as well as by id.
        cache.MinionsByFamilyName["Skeleton"] = stats;

        old = Await(pools->SpawnAsync<MinionVisualComponent>("OldBones", {2, 0, 3}));
        // The minion stands where its old look was spawned and faces right, the direction that the
        // first test expects of the new look.
        minion = manager->CreateEntity()
                     .Add(MinionBehaviourComponent{stats})
                     .Add(PlacementComponent{{2, 0, 3}, Vector3::Right});
        // The type is given outright so that the look is stored as an AVisualComponent, the type
        // by which the tests read it back.
        minion.Add<AVisualComponent>(old);

        // The new look is not loaded yet, and its load waits.
        original = CommonLocator::Get<IAssetManager>();
        assets = Make<HeldAssets>(original);
        CommonLocator::Register<IAssetManager>(assets);
        const auto evolve = Make<EvolveMinionOperation>();
        evolve->Path = "Skeleton";
        // The swap has to begin while the held assets are registered. Its load keeps waiting on
        // their gate after the next line puts the original assets back for everything else.
        registry->Resolve<IAbilityApplicator>()->ApplyOperations({evolve}, "test");
        CommonLocator::Register<IAssetManager>(original);
    }

    static bool Shown(const Ref<AVisualComponent>& visual) { return visual->GetSceneObject()->IsActiveSelf(); }

    Ref<IEntityManager> manager;
    Ref<MinionStats> stats;
    Ref<MinionVisualComponent> old;
    Entity minion;
    Ref<IAssetManager> original;
    Ref<HeldAssets> assets;
};

TEST_F(VisualSwap, TheOldLookStaysUntilTheNewOneHasComeAndThenGoesBackToThePool) {
    EXPECT_EQ(minion.Get<AVisualComponent>(), old);
    EXPECT_TRUE(Shown(old));

    // No frame is stepped after this: opening the gate runs the waiting load and the swap on the
    // spot.
    assets->Release();
    const auto current = minion.Get<AVisualComponent>();
    ASSERT_NE(current, old);
    // Only the template's eight letters are compared, whatever follows them in the instance's
    // name.
    EXPECT_EQ(current->GetSceneObject()->GetName().substr(0, 8), "NewBones");
    EXPECT_TRUE(Shown(current));
    EXPECT_FALSE(Shown(old));
    // It faces the way that the minion does.
    const Vector3 looks = current->GetTransform()->GetForward();
    EXPECT_NEAR(Vector3::Distance(looks, Vector3::Right), 0, 1e-4f) << looks.x << " " << looks.y << " " << looks.z;
}

TEST_F(VisualSwap, ANewLookThatComesForAMinionThatIsGoneGoesBackToThePool) {
    // The minion goes while the load is still waiting, so the look arrives with no one to wear it.
    manager->DeleteEntity(minion);
    assets->Release();
    std::vector<Ref<MinionVisualComponent>> newLooks;
    // A look back in the pool is inactive, and a search of active objects alone would miss it. The
    // old look has the same component, so it is left out by identity.
    for (const auto& look : SceneObject::FindAllAnywhere<MinionVisualComponent>(Inactive::Include)) {
        if (look != old) newLooks.push_back(look);
    }
    ASSERT_EQ(newLooks.size(), 1u);
    EXPECT_FALSE(Shown(newLooks.front()));
}

TEST_F(VisualSwap, APoolFilledAheadHandsOutWhatItMadeAndMakesNoMore) {
    // Counts worn and idle looks alike, so a change in the number means that a look was made.
    const auto looks = [] { return SceneObject::FindAllAnywhere<MinionVisualComponent>(Inactive::Include).size(); };
    const size_t before = looks();
    pools->Fill("OldBones", 3);
    ASSERT_EQ(looks(), before + 3);
    // Fill's number is how many idle looks there should be, not how many to add: three are
    // waiting, so asking for two makes none.
    pools->Fill("OldBones", 2);
    pools->Fill("NoSuchBones", 2);
    EXPECT_EQ(looks(), before + 3) << "Enough idle ones are enough, and a key with no template makes none.";

    // No look is handed back between the spawns, so the three of them use up exactly the three
    // made ahead.
    for (int spawn = 0; spawn < 3; ++spawn) {
        const auto look = Await(pools->SpawnAsync<MinionVisualComponent>("OldBones", {1, 0, 1}));
        EXPECT_TRUE(Shown(look));
        EXPECT_EQ(look->GetTransform()->GetPosition(), Vector3(1, 0, 1));
    }
    EXPECT_EQ(looks(), before + 3);
}

}  // namespace
}  // namespace Tarnwick
