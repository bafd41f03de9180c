#include <cstdlib>
#include <functional>
#include <vector>

#include "BattleFixture.h"
#include "CombatFixture.h"
#include "RecordingGenerator.h"
#include "battle/abilities/AbilityApplicator.h"
#include "battle/abilities/AbilityOffers.h"
#include "battle/hud/FloatingNumbers.h"
#include "battle/hud/Module.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/power_ups/PowerUpsLogicFactory.h"
#include "battle/systems/DamageSystems.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "battle/systems/FollowTargetSystem.h"
#include "battle/systems/HealingSystems.h"
#include "battle/systems/HexSystem.h"
#include "battle/systems/KnockbackSystem.h"
#include "battle/systems/MinionFormationSystem.h"
#include "battle/systems/MovementSystem.h"
#include "battle/systems/TargetingTreeSystem.h"
#include "battle/systems/TrashSystem.h"
#include "battle/world/NavMeshHelper.h"
#include "data/assets/Module.h"
#include "framework/core/IManager.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/AreaDefinitions.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "platform/assets/Assets.h"

namespace {
thread_local int64_t allocations = 0;
}

// The sanitizers bring their own allocator, and call this hook from it.
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t) {
    ++allocations;
}
#else
void* operator new(size_t size) {
    ++allocations;
    return std::malloc(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
#endif

namespace Tarnwick::BattleTests {
namespace {

using Allocation = BattleFixture;

// A crowd round the hero: the trees are refilled, units follow, move, are knocked back and keep their formation, and
// the searches that their logics make are answered, all without allocating once the first frames have sized
// everything.
TEST_F(Allocation, AWarmFrameOfTargetingAndMovementAllocatesNothing) {
    registry.Register<INavMeshLocator>(NewComponent<NavMeshHelper>());
    AddSystem<TargetingTreeSystem>();
    AddSystem<FollowTargetSystem>();
    AddSystem<MovementSystem>();
    AddSystem<KnockbackSystem>();
    auto& formation = AddSystem<MinionFormationSystem>();

    const Entity player = SpawnPlayer({});
    const auto swarm = MinionKind([](MinionDefinition& minion) { minion.KeepDistanceFromOwner = 2; });
    const auto circlers = MinionKind([](MinionDefinition& minion) {
        minion.KeepDistanceFromOwner = 3;
        minion.MovementSpeed = 4;
    });
    for (int i = 0; i < 40; ++i) {
        const Entity minion = SpawnMinion(Vector3::FromXZ(Vector2{3, 0}.Rotated(i * 9.0f)), i % 2 ? swarm : circlers);
        minion.Add(MovementComponent({}, 1));
        if (i % 2) {
            formation.JoinSwarmFormation(minion);
        } else {
            formation.JoinCirclingFormation(minion, circlers, false);
        }
    }
    for (int i = 0; i < 300; ++i) {
        const Entity enemy = SpawnEnemy(Vector3::FromXZ(Vector2{20, 0}.Rotated(i * 1.2f)), i % 7 != 0);
        enemy.Add(MovementComponent({}, 1)).Add(FollowTargetComponent{3, 1, true}).Add(TargetComponent{player, {}, 1});
        if (i % 10 == 0) enemy.Add(KnockbackComponent{{1000, 0, 0}});
    }
    for (int i = 0; i < 100; ++i) SpawnDrop({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});

    std::vector<Entity> found;
    found.reserve(100);
    std::vector<Tarnwick::Target> nearest;
    nearest.reserve(20);
    const auto frame = [&] {
        const int64_t before = allocations;
        matrix->IsChangeInCollectables = true;
        Step();
        for (int probe = 0; probe < 50; ++probe) {
            const Vector3 position{static_cast<float>(probe % 10), 0, static_cast<float>(probe / 10)};
            targeting->GetNearestEnemy(position);
            targeting->GetNearestFriendly(position);
            targeting->GetKNearestEnemies(position, 100, 5, nearest);
            targeting->GetEnemyEntitiesWithinRange(position, 8, found, 100);
            targeting->GetCollectablesWithinRange(position, 3, found, 100);
            targeting->GetNearestTargetsWithoutComponent<ChainLightningExclusionComponent>(position, 100, found, 5,
                                                                                           Side::Enemy);
        }
        return allocations - before;
    };
    EXPECT_GT(frame(), 0) << "The first frame sizes the trees and their searches.";
    for (int warm = 0; warm < 4; ++warm) frame();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(), 0);
}

class CombatAllocation : public CombatFixture {
protected:
    /// A hex of the player's whose attack takes a second and reaches 5 m.
    Entity SpawnHex(Entity player, const Ref<HexStats>& stats) {
        stats->AttackDuration = 1;
        stats->AttackRangeSqr = 25;
        return Spawn({})
            .Add(OwnerComponent{player})
            .Add(SideComponent{PlayerSide})
            .Add(HexComponent(stats))
            .Add(DamagingComponent{});
    }

    /// Steps two seconds and gives the blocks that each frame in which the hex starts a cast took from the heap;
    /// `onCast` looks at the hex after each of those frames.
    std::vector<int64_t> BlocksOfEachCast(Entity hex, const std::function<void()>& onCast = {}) {
        std::vector<int64_t> blocks;
        for (int frame = 0; frame < 120; ++frame) {
            const bool starts = hex.Get<HexComponent>().state == HexProgressState::StartCasting;
            const int64_t before = allocations;
            Step(1.0f / 60);
            if (!starts) continue;
            blocks.push_back(allocations - before);
            if (onCast) onCast();
        }
        return blocks;
    }
};

// Blows land on a crowd through area hits, the damage steps take them, statuses count down and the marked are
// deleted, all without allocating once warm.
TEST_F(CombatAllocation, AWarmFrameOfBlowsStatusesAndCleanUpAllocatesNothing) {
    AddSystem<TargetingTreeSystem>();
    AddSystem<ShieldDamageSystem>();
    AddSystem<DamageResistanceSystem>();
    AddSystem<ApplyDamageSystem>();
    AddSystem<StatusSystem>().RegisterStandardStatuses();
    AddSystem<TrashSystem>();
    SpawnPlayer({});
    for (int i = 0; i < 300; ++i) {
        const Entity enemy = SpawnEnemy(Vector3::FromXZ(Vector2{3, 0}.Rotated(i * 1.2f)), true, 1000000);
        enemy.Add(StunComponent{{nullptr, 1000}});
        if (i % 3 == 0) enemy.Add(ShieldComponent{{nullptr, 1000}, 1000000, 1000000});
        if (i % 4 == 0) enemy.Add(DamageResistanceComponent{0.5f});
    }
    const Entity blast = Spawn({}).Add(SideComponent{PlayerSide});
    const auto frame = [&] {
        const int64_t before = allocations;
        for (int hit = 0; hit < 10; ++hit) hitResolver->HitArea(blast, 5, {3, 1});
        for (int i = 0; i < 5; ++i) Spawn({}).MarkForDeletion();
        Step();
        return allocations - before;
    };
    for (int warm = 0; warm < 4; ++warm) frame();
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(frame(), 0);
}

// The time stop freezes every demon near the hero in the frame it is picked up, and the status it puts on them is built
// with the battle: a pick-up in a packed fight makes no object.
TEST_F(CombatAllocation, ATimeStopInAPackedFightAllocatesNothing) {
    AddSystem<StatusSystem>().RegisterStandardStatuses();
    configuration->PowerUpsConfiguration = Make<PowerUpsConfiguration>(PowerUpsDefinition{});
    auto& powerUps = *configuration->PowerUpsConfiguration;
    auto stun = Make<StunStatusDefinition>();
    stun->Duration = 5;
    stun->EffectName = "FreezeEffect";
    powerUps.StunStatus = stun;
    powerUps.TimeStopRadius = 30;
    auto drop = Make<DropDefinition>();
    drop->DropType = DropType::TimeStopDrop;
    powerUps.PowerUpDrops[DropType::TimeStopDrop] = {true, PowerUpType::TimeStop, 3, drop};
    const auto cache = registry.Resolve<IStatsCache>();
    cache->Player = PlayerKind();
    const auto drops = registry.CreateAndRegister<DropSyphoningSystem>();
    registry.CreateAndRegister<PowerUpsLogicFactory>()->Setup();
    SpawnPlayer({}, cache->Player);
    std::vector<Entity> crowd;
    for (int i = 0; i < 100; ++i) {
        crowd.push_back(SpawnEnemy(Vector3::FromXZ(Vector2{5, 0}.Rotated(i * 3.6f))));
        GiveVisual(crowd.back());
        AnimatorOf(crowd.back()).Calls.reserve(2);
    }
    const auto pickUp = [&] {
        const int64_t before = allocations;
        drops->OnCustomDrop(Entity::None, CollectingDropComponent{DropType::TimeStopDrop, 1}, nullptr);
        return allocations - before;
    };
    pickUp();
    for (int warm = 0; warm < 4; ++warm) Step();

    EXPECT_EQ(pickUp(), 0);
    for (const Entity demon : crowd) ASSERT_FLOAT_EQ(demon.Get<StunComponent>().TimeLeft, 5);
}

// A hex casts every few seconds for the whole battle: each cast after the first takes its shots' timings into the room
// of the one before.
TEST_F(CombatAllocation, AHexsLaterCastStartsWithNothingFromTheHeap) {
    AddSystem<TargetingTreeSystem>();
    AddSystem<HexSystem>();
    const Entity player = SpawnPlayer({});
    const Entity enemy = SpawnEnemy({2, 0, 0});
    auto& statuses = *registry.Resolve<IStatusFactory>();
    auto& projectiles = *registry.Resolve<IProjectileGeneratorFactory>();
    const auto stats = Make<HexStats>(HexDefinition{}, 10, statuses, projectiles);
    stats->Attack = 5;
    stats->AttackTimings = {0.05f, 0.1f, 0.15f};
    stats->Projectile = Make<ProjectileStats>(ProjectileDefinition{}, statuses, projectiles);
    const auto generator = Make<RecordingGenerator>();
    stats->Projectile->Generator = generator;
    const Entity hex = SpawnHex(player, stats);

    const std::vector<int64_t> castBlocks = BlocksOfEachCast(hex);
    EXPECT_EQ(generator->Calls.size(), 6u) << "Two casts of three shots at " << enemy.id << ".";
    ASSERT_EQ(castBlocks.size(), 2u);
    EXPECT_EQ(castBlocks[1], 0);
}

// A flask casts its area every few seconds: each cast starts a bombardment that names its shells by the key in the
// hex's stats, longer than a string holds in place, and copies none of it.
TEST_F(CombatAllocation, AnAreaHexsLaterCastStartsItsBombardmentWithNothingFromTheHeap) {
    AddSystem<TargetingTreeSystem>();
    AddSystem<HexSystem>();
    const Entity player = SpawnPlayer({});
    SpawnEnemy({2, 0, 0});
    auto& statuses = *registry.Resolve<IStatusFactory>();
    auto& projectiles = *registry.Resolve<IProjectileGeneratorFactory>();
    const auto stats = Make<HexStats>(HexDefinition{}, 10, statuses, projectiles);
    stats->Attack = 5;
    stats->AttackTimings = {0.05f};
    stats->Aoe = Make<AoeStats>(AoeDefinition{}, statuses);
    stats->ProjectileAddressable = "Projectile_Flask";
    const Entity hex = SpawnHex(player, stats);

    const std::vector<int64_t> castBlocks = BlocksOfEachCast(hex, [&] {
        ASSERT_TRUE(hex.Has<BombardmentComponent>());
        const auto& shells = hex.Get<BombardmentComponent>().bulletAddressable;
        ASSERT_TRUE(shells);
        EXPECT_EQ(*shells, "Projectile_Flask");
    });
    ASSERT_EQ(castBlocks.size(), 2u);
    EXPECT_EQ(castBlocks[1], 0);
}

// Every heal of the army shows a number on each unit healed: the loaded pool serves it at once, with no task for it.
TEST_F(CombatAllocation, AHealShowsItsNumberFromTheLoadedPoolWithNothingFromTheHeap) {
    RegisterBattleHud();
    // The game's asset manager, so that the pool can load the number's template.
    RegisterAssetManagers();
    for (const auto& manager : Assets::Instantiate("AssetManagers")->GetComponents<IManager>()) {
        Await(manager->Initialize());
    }
    AddSystem<HealingSystem>();
    AddTemplates("BasicHealFadeout: {HealFadeOut: {}}");
    const std::string key = HealFadeOut::ID;
    const auto first = Await(pools->SpawnAsync<HealFadeOut>(key, Vector3::Zero));
    const auto second = Await(pools->SpawnAsync<HealFadeOut>(key, Vector3::Zero));
    pools->Despawn(first);
    pools->Despawn(second);
    const Entity unit = Spawn({}).Add(HealthComponent(10, 100, EntityElement{})).Add(SideComponent{PlayerSide});
    GiveVisual(unit);
    std::vector<int64_t> blocks;
    for (int heal = 0; heal < 2; ++heal) {
        unit.AddOrCombine(HealthHealedComponent{5});
        const int64_t before = allocations;
        Step(1.0f / 60);
        blocks.push_back(allocations - before);
    }
    EXPECT_EQ(blocks[1], 0) << "The first heal sizes the frame's lists.";
    EXPECT_EQ(unit.Get<HealthComponent>().health, 20);
    EXPECT_TRUE(first->IsEnabled() && second->IsEnabled()) << "Each heal shows a number of its own.";
}

// A level-up's offer takes only its list of cards from the heap: the trees that it draws from are copied into the room
// that the offers before it took.
TEST_F(Allocation, ALevelUpsOfferTakesOnlyItsCardsFromTheHeap) {
    configuration->abilityRarities = {{AbilityRarity::Unlock, 1}};
    for (int64_t id = 1; id <= 6; ++id) {
        const auto tree = Make<AbilityTree>(AbilityTreeDefinition{}, EntityElement::Neutral, true);
        tree->Id = id;
        tree->Weight = 1;
        tree->ActiveAbility = id % 2 == 0;
        const auto unlock = Make<AbilityDefinition>();
        unlock->Rarity = AbilityRarity::Unlock;
        tree->UnlockAbilities = {unlock};
        configuration->AbilityTrees.push_back(tree);
    }
    ProgressionStateComponent progression;
    progression.level = 2;
    const AbilityOffers offers(*configuration, progression);
    offers.SelectLevelUpAbilitiesByRarity({3, 1, 1, 0}, configuration->AbilityTrees);
    const int64_t before = allocations;
    const auto drawn = offers.SelectLevelUpAbilitiesByRarity({3, 1, 1, 0}, configuration->AbilityTrees);
    EXPECT_EQ(allocations - before, 1);
    EXPECT_EQ(drawn.size(), 3u);
}

// An ability that changes a stat changed before, as most of a level-up's upgrades do, finds the stat where the first
// change left it and copies nothing.
TEST_F(CombatAllocation, AStatChangedAgainTakesNothingFromTheHeap) {
    const auto applicator = registry.Create<AbilityApplicator>();
    const auto cache = registry.Resolve<IStatsCache>();
    cache->Player = PlayerKind();
    cache->DefaultPlayer = PlayerKind();
    cache->OnPlayerAdded(cache->Player);
    cache->OnCacheInitialized();
    const auto upgrade = Make<NumberAbilityOperation>();
    upgrade->Path = "CriticalChance";
    upgrade->Operation = NumericCalculation::Add;
    upgrade->Value = 5;
    const std::vector<Ref<IAbilityOperation>> operations{upgrade};
    cache->Player->CriticalChance = 0;
    applicator->ApplyOperations(operations, "first");
    const int64_t before = allocations;
    applicator->ApplyOperations(operations, "again");
    EXPECT_EQ(allocations - before, 0);
    EXPECT_FLOAT_EQ(cache->Player->CriticalChance, 10);
}

}  // namespace
}  // namespace Tarnwick::BattleTests
