/*
 * Makes power-ups appear when enemies die and carries out their effects when they are collected.
 * Setup puts one shared reaction on the cached enemy stats; a death adds to a pool kept on the
 * player, and once the pool reaches a threshold a drop is left where the enemy stood. Collected
 * drops arrive in OnCustomDrop, which picks the effect by type. Both halves meet in the player's
 * PowerUpsDropTrackingComponent, which holds the pool and the possible drops. Without a power-up
 * configuration Setup returns at once and connects neither half.
 */
#include "battle/power_ups/PowerUpsLogicFactory.h"

#include <algorithm>
#include <limits>

#include "battle/combat/StatusManager.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitStrategies.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Targeting.h"
#include "ecs/IConfigurator.h"
#include "ecs/Queries.h"
#include "framework/logging/Log.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

// A coroutine keeps its parameters in its own frame. Drop and placement are taken by value, so
// they stay valid across the wait after the caller's references are gone. The factory is a bare
// pointer and has to outlive the task.
Task<> CreateDropOf(IEntityFactory* factory, DropItemStats drop, Placement placement, Entity source) {
    co_await factory->CreateDrop(drop, drop.Value, placement, source);
}

}  // namespace

PowerUpsDropGeneratorReaction::PowerUpsDropGeneratorReaction(std::string tag, IPlayerLookup& playerLookup,
                                                             IEntityFactory& entityFactory, IRandomProvider& random)
    : AUnitEventReaction(std::move(tag)), playerLookup(playerLookup), entityFactory(entityFactory), random(random) {}

// The running state is on the player and not in this object, which is why one reaction can serve
// all the enemies. Without a player, or without tracking on it, a death has no effect.
bool PowerUpsDropGeneratorReaction::React(Entity source, Entity) {
    const Entity player = playerLookup.Entity();
    auto* tracking = player.Exists() ? player.TryGet<PowerUpsDropTrackingComponent>() : nullptr;
    if (!tracking) return true;
    const auto count = static_cast<int32_t>(tracking->DropTracking.size());
    // An empty drop list is caught here too, since index and count are then both 0. The check
    // stands before the pool is raised, so such a death adds nothing.
    if (tracking->NextDropIndex < 0 || tracking->NextDropIndex >= count) {
        Log::Warning(Format("NextDropIndex {0} of bounds. DropTracking length: {1}", tracking->NextDropIndex, count));
        return true;
    }
    tracking->PoolValue += tracking->DropValuePerEnemy;
    const auto& next = tracking->DropTracking[tracking->NextDropIndex];
    // With 3 per enemy and a threshold of 10 the pool goes 3, 6, 9, 12: the fourth death makes a
    // drop and leaves 2 for the next. One death makes one drop at most, so a larger surplus waits
    // in the pool.
    if (tracking->PoolValue >= next.Threshold) {
        CreateDrop(source, next);
        tracking->PoolValue -= next.Threshold;
        // The drop for the next round is chosen now, so its threshold is the one that later deaths
        // are measured against.
        tracking->NextDropIndex = random.Next(0, count);
    }
    return true;
}

void PowerUpsDropGeneratorReaction::CreateDrop(Entity source,
                                               const PowerUpsDropTrackingComponent::DropState& state) const {
    if (!source.Exists()) return;
    // The placement is copied out here, while the source is known to exist.
    const auto& placement = source.Get<PlacementComponent>();
    CreateDropOf(&entityFactory, state.DropItemStats, {placement.position, placement.orientation}, source);
}

PowerUpsLogicFactory::PowerUpsLogicFactory(IRunContext& runContext, IStatsCache& statsCache,
                                           IConfigurator& configurator, IBattleConfiguration& configuration,
                                           IPlayerLookup& playerLookup, DropSyphoningSystem& dropSyphoning,
                                           IStatusManager& statusManager, IRandomProvider& random,
                                           TargetingMatrix& targetingMatrix, IStatusFactory& statusFactory)
    : runContext(runContext),
      manager(runContext.Manager()),
      statsCache(statsCache),
      configurator(configurator),
      configuration(configuration),
      playerLookup(playerLookup),
      dropSyphoning(dropSyphoning),
      statusManager(statusManager),
      random(random),
      targetingMatrix(targetingMatrix),
      statusFactory(statusFactory) {}

// Has to run after the enemy stats are cached, because only the entries found now get the death
// reaction.
void PowerUpsLogicFactory::Setup() {
    if (!configuration.PowerUpsConfiguration) return;
    // Built with the battle, so that a pick-up in a packed fight makes no object: a source keeps nothing of the units
    // it is put on, and one serves every pick-up.
    const auto& powerUps = *configuration.PowerUpsConfiguration;
    invulnerability = statusFactory.Create(powerUps.InvulnerabilityShield);
    chainLightning = statusFactory.Create(powerUps.ChainStatus);
    stun = statusFactory.Create(powerUps.StunStatus);
    // SetupPlayer adds this component, so its list has to be there before the subscription below.
    // It may exist already, hence the test.
    if (!manager.Contains<PowerUpsDropTrackingComponent>())
        manager.CreateSmallComponentList<PowerUpsDropTrackingComponent>();
    // Reserved up front so that collecting enemies seldom has to allocate. The clamp matters: a
    // negative count cast to size_t would become a huge number.
    if (configuration.Enemies) reached.reserve(static_cast<size_t>(std::max(configuration.Enemies->MaxEnemies, 0)));
    const auto reaction = configurator.Create<PowerUpsDropGeneratorReaction>(std::string("powerUpDrops"));
    for (const auto& [id, enemy] : statsCache.Enemies) enemy->ReactionsOnDeath.push_back(reaction);
    manager.GetListFor<PlayerBehaviourComponent>().OnAdded.Add(this, &PowerUpsLogicFactory::SetupPlayer);
}

// Reads the configuration without a test, because Setup subscribes this only when there is one.
void PowerUpsLogicFactory::SetupPlayer(Entity player) {
    const auto& powerUps = *configuration.PowerUpsConfiguration;
    PowerUpsDropTrackingComponent tracking;
    for (const auto& [dropType, drop] : powerUps.PowerUpDrops) {
        // A drop left out here is also ignored on collection, since OnCustomDrop looks its type up
        // in this list.
        if (!drop.DropEnabled || !drop.DropDefinition) continue;
        tracking.DropTracking.push_back({dropType, 0, drop.DropThreshold, DropItemStats(100, *drop.DropDefinition, 1)});
    }
    // No number is drawn from an empty range; the index 0 used instead is then rejected by the
    // bounds check in React.
    tracking.NextDropIndex = tracking.DropTracking.empty() ? 0 : random.Next(0, std::ssize(tracking.DropTracking));
    tracking.DropValuePerEnemy = powerUps.DropValuePerEnemy;
    // Starts at the largest float, so no battle time lies beyond it until a real finish time is
    // set.
    tracking.TimeStopFinishTime = std::numeric_limits<float>::max();
    player.AddOrReplace(std::move(tracking));
    dropSyphoning.OnCustomDrop.Add(this, &PowerUpsLogicFactory::OnCustomDrop);
}

int32_t PowerUpsLogicFactory::FindDropStateIndex(const PowerUpsDropTrackingComponent& tracking,
                                                 const CollectingDropComponent& drop) {
    // The size is cast to a signed type before 1 is taken off, so an empty list starts at -1 and
    // the loop does not run. Searching from the back means the last entry wins if a type occurs
    // twice.
    for (auto index = static_cast<int32_t>(tracking.DropTracking.size()) - 1; index >= 0; --index) {
        if (tracking.DropTracking[index].DropType == drop.dropType) return index;
    }
    return -1;
}

void PowerUpsLogicFactory::OnCustomDrop(Entity, CollectingDropComponent drop, Ref<DropVisualComponent>) {
    const Entity player = playerLookup.Entity();
    auto* tracking = player.Exists() ? player.TryGet<PowerUpsDropTrackingComponent>() : nullptr;
    if (!tracking) return;
    const int32_t index = FindDropStateIndex(*tracking, drop);
    // A type without an entry leaves before any effect runs and before a collection time is noted.
    if (index < 0) return;
    tracking->DropTracking[index].LastTimeCollected = runContext.TotalTime();

    const auto& powerUps = *configuration.PowerUpsConfiguration;
    switch (drop.dropType) {
        case DropType::MagnetDrop: return ProcessMagnetDrop();
        case DropType::BombDrop: return ProcessBombDrop(powerUps);
        case DropType::InvulnerabilityDrop: return ProcessInvulnerabilityDrop();
        case DropType::TimeStopDrop: return ProcessTimeStopDrop(powerUps);
        case DropType::ChainLightningDrop: return ProcessChainLightningDrop();
        default: return;
    }
}

void PowerUpsLogicFactory::ProcessMagnetDrop() {
    Queries::ForEach<LyingDropComponent, PlacementComponent>(
        manager, [this](int32_t id, LyingDropComponent& lying, PlacementComponent& placement) {
            // Only these three kinds are pulled in; power-ups lying on the ground stay where they
            // are.
            if (lying.dropType != DropType::XpDrop && lying.dropType != DropType::GoldDrop &&
                lying.dropType != DropType::CurrencyDrop)
                return;
            const Entity drop = manager.GetEntity(id);
            // The walk is over the lying drops themselves, so the switch from lying to collecting
            // goes through the Late calls. The new component takes its values from the old one and
            // therefore comes first.
            drop.LateAdd(CollectingDropComponent{lying.dropType, lying.numValue, lying.optionalId, placement.position});
            drop.LateRemove<LyingDropComponent>();
        });
    targetingMatrix.IsChangeInCollectables = true;
}

// Relies on OnCustomDrop having checked that the player exists. Enemies are gathered first and
// damaged after the walk, so the component lists are not changed while they are being read.
void PowerUpsLogicFactory::ProcessBombDrop(const PowerUpsConfiguration& powerUps) {
    const Entity player = playerLookup.Entity();
    const auto* fight = player.TryGet<BossFightComponent>();
    const Entity boss = fight ? fight->bossEntity : Entity::None;
    reached.clear();
    Queries::ForEach<EnemyBehaviourComponent>(
        manager, [&](int32_t id, EnemyBehaviourComponent&) { reached.push_back(manager.GetEntity(id)); });
    for (const Entity enemy : reached) {
        // Tested again because dealing with one enemy may have an effect on those still waiting in
        // the list.
        if (!enemy.Exists()) continue;
        const bool isBoss = enemy == boss;
        int32_t damage = 0;
        // An ordinary enemy takes its whole current health. The boss takes a share of its maximum,
        // and the setting is a plain factor: 0.25 of 2000 is 500, however much health is left. An
        // enemy without health gets a damage of 0.
        if (const auto* health = enemy.TryGet<HealthComponent>()) {
            damage =
                isBoss
                    ? Numeric::ToInt<int32_t>(powerUps.BombBossDamagePercentage * static_cast<float>(health->maxHealth))
                    : health->health;
        }
        enemy.AddOrCombine(DamageSufferedComponent{damage, player, false});
        // The boss is exempt, so its loot is not limited by the bomb.
        if (!isBoss) enemy.AddOrCombine(LimitLootComponent{bombDisabledLoot, std::nullopt, false});
    }
}

// Puts the source built in Setup on the player, so repeated pick-ups share one object. The chain
// lightning below works the same way.
void PowerUpsLogicFactory::ProcessInvulnerabilityDrop() {
    statusManager.AddStatusBySource(playerLookup.Entity(), invulnerability);
}

void PowerUpsLogicFactory::ProcessChainLightningDrop() {
    statusManager.AddStatusBySource(playerLookup.Entity(), chainLightning);
}

void PowerUpsLogicFactory::ProcessTimeStopDrop(const PowerUpsConfiguration& powerUps) {
    const float radiusSquared = powerUps.TimeStopRadius * powerUps.TimeStopRadius;
    const Vector3 center = playerLookup.Position();
    // The bomb uses this same list, so each effect clears it first and must be done with it before
    // the other starts.
    reached.clear();
    Queries::ForEach<EnemyBehaviourComponent, AVisualComponent>(
        manager, [&](int32_t id, EnemyBehaviourComponent&, Ref<AVisualComponent>& visual) {
            if (!visual || !visual->MyTransform) return;
            const Vector3 offset = visual->MyTransform->GetPosition() - center;
            // Height is left out and the edge counts as inside. With a radius of 5 an offset of x
            // 3, y 10, z 4 gives 9 + 16 = 25 against 25, so that enemy is stunned.
            if (radiusSquared >= offset.x * offset.x + offset.z * offset.z) reached.push_back(manager.GetEntity(id));
        });
    // Statuses are added only after the walk, as adding one may change the components being walked
    // over.
    for (const Entity enemy : reached) statusManager.AddStatusBySource(enemy, stun);
    PlayTimeStopVisual(powerUps.TimeStopRadius);
}

// Purely visual: without a player, a visual or the effect it returns quietly, and the stun already
// applied stays.
void PowerUpsLogicFactory::PlayTimeStopVisual(float radius) {
    const Entity player = playerLookup.Entity();
    if (!player.Exists() || !player.Has<AVisualComponent>()) return;
    const Ref<AVisualComponent> visual = player.Get<AVisualComponent>();
    Ref<IVFXPlayer> effect;
    // The animation is given the diameter, so a radius of 5 is passed as 10.
    if (visual && visual->TryGetEffect(EffectsKeys::POWER_UP_TIME_STOP_EFFECT, effect))
        effect->StartAnimation(2 * radius);
}

}  // namespace Tarnwick
