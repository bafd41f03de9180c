// The battle's only maker of entities: it takes a visual from the pool, binds it and adds the kind's components. A
// creation ends inside the call when its templates are loaded, and catches nothing.
#pragma once

#include <string>

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/IEntityManager.h"
#include "runtime/Task.h"

namespace Tarnwick {

class DestructibleVisualComponent;
class DropRecovery;
class EnemyVisualComponent;
class HitResolver;
class MinionVisualComponent;
class PlayerVisualComponent;

/// Moves the point at which an objective leaves its reward.
struct ObjectiveRewardPosition {
    bool IsActive = false;
    Vector3 Position{};
};

class EntityFactory final : public virtual IECSService, public WorldMember {
public:
    EntityFactory(IEntityManager& entityManager, IGamePoolManager& poolManager, IRunContext& runContext,
                  IUIBattle& uiBattle, HitResolver& hitResolver, IBattleConfiguration& battleConfig,
                  INavMeshLocator& navMeshHelper, IObjectiveLogicFactory& objectiveLogicFactory,
                  IPlayerLookup& playerLookup, IStatsCache& statsCache, DropRecovery& dropRecovery);

    // Units. An enemy's orientation is the direction it faces; that of the others is in Euler angles.
    Task<Entity> CreatePlayer(Ref<PlayerStats> playerStats, Placement placement);
    Task<Entity> CreateMinion(Ref<MinionStats> minionStats, Placement placement, Entity owner);
    Task<Entity> CreateEnemy(Ref<EnemyStats> enemyStats, float attackMultiplier, float healthMultiplier,
                             Placement placement);
    Task<Entity> CreateDestructible(Ref<DestructibleStats> destructibleStats, float healthMultiplier,
                                    Placement placement);

    // The same for an object that stands in the scene already.
    Task<Entity> CreatePlayerFromGameObject(Ref<PlayerVisualComponent> visual, Ref<PlayerStats> playerStats,
                                            Placement placement);
    Task<Entity> CreateMinionFromGameObject(Ref<MinionVisualComponent> visual, Ref<MinionStats> minionStats,
                                            Placement placement, Entity owner);
    Task<Entity> CreateEnemyFromGameObject(Ref<EnemyVisualComponent> visual, Ref<EnemyStats> enemyStats,
                                           float attackMultiplier, float healthMultiplier, Placement placement);
    Task<Entity> CreateDestructibleFromGameObject(Ref<DestructibleVisualComponent> visual,
                                                  Ref<DestructibleStats> destructibleStats, float healthMultiplier,
                                                  Placement placement);

    /// With `timer` the bar goes beside the entity's health bar. An empty key adds nothing.
    Task<> AddHealthbarComponent(Entity entity, std::string addressable, bool timer);

    // Attacks. The owner must have a side, a placement and reactions.
    /// `target` may be None.
    Task<Entity> CreateProjectile(DamagingComponent damaging, Ref<ProjectileStats> projectileStats,
                                  Vector3 originPosition, Vector3 direction, Entity owner, Entity target,
                                  bool aoeOnDeath);
    /// Only the bolt that is seen: the chain systems deal the damage.
    Task<Entity> CreateChain(Entity owner, Entity target, int64_t statisticOwnerDefinitionId,
                             AbilityType statisticAbilityType);
    Task<Entity> CreateLaser(Entity owner, Entity target, Ref<LaserStats> laserStats);
    /// The area comes marked for deletion when its owner is gone or has no side, and when there are too many areas.
    /// Without a statistic of its own it takes the owner's.
    Task<Entity> CreateAoe(DamagingComponent damaging, Ref<AoeStats> aoeStats, Vector3 position, Entity owner,
                           StatisticComponent statistic = {});
    Task<Entity> CreateAuraEntity(Ref<AuraStats> auraStats, Entity owner);
    Entity CreateHexesSourceEntity(Entity owner, const Ref<HexStats>& hexStats);

    /// None when the world is full, in which case an objective's drop is made later, and when the source's kind has no
    /// lootsplosion.
    Task<Entity> CreateDrop(DropItemStats drop, int32_t value, Placement placement, Entity sourceEntity);

    Task<Entity> CreateObjective(Ref<IObjectiveDefinition> objective, Placement placement,
                                 Ref<ITriggerActionFactory> triggerActionFactory,
                                 ObjectiveRewardPosition rewardPosition = {});
    Task<Entity> CreateObjectiveFromGameObject(Ref<ObjectiveVisualComponent> visual,
                                               Ref<IObjectiveDefinition> objective, Placement placement,
                                               Ref<ITriggerActionFactory> triggerActionFactory,
                                               ObjectiveRewardPosition rewardPosition = {});

    /// An entity with only a visual and a placement.
    Task<Entity> CreateCustomVisualEntity(PlacementComponent placement, std::string assetKey);
    Entity CreateEmptyEntity() { return entityManager.CreateEntity(); }

private:
    float Now() const;
    /// None for an empty key.
    Task<Ref<IHealthBar>> SpawnBar(std::string key, Vector3 position, Ref<Transform> layer);
    Task<> ArmPlayer(Ref<PlayerVisualComponent> visual, Ref<PlayerStats> stats);
    /// Switches the visual on and gives it a new entity.
    Entity BindUnit(AVisualComponent& visual, const Placement& placement, bool isOrientationForwardDirection);
    Task<> AddTelegraph(Entity area, AoeIndicator indicator);
    Task<> AddSpecialObject(Ref<ObjectiveStats> stats, Placement spot, Placement objectivePlacement);

    IEntityManager& entityManager;
    IGamePoolManager& poolManager;
    IRunContext& runContext;
    IUIBattle& uiBattle;
    HitResolver& hitResolver;
    IBattleConfiguration& battleConfig;
    INavMeshLocator& navMeshHelper;
    IObjectiveLogicFactory& objectiveLogicFactory;
    IPlayerLookup& playerLookup;
    IStatsCache& statsCache;
    DropRecovery& dropRecovery;
};

}  // namespace Tarnwick
