// The battle's only maker of entities: it takes a visual from the pool, binds it and adds the kind's components. A
// creation ends inside the call when its templates are loaded, and catches nothing.
#pragma once

#include <array>
#include <string>

#include "battle/factories/IEntityFactory.h"
#include "ecs/IEntityManager.h"

namespace Tarnwick {

class DropRecovery;
class DropVisualComponent;
class ProjectileVisualComponent;
class HitResolver;

class EntityFactory final : public IEntityFactory, public WorldMember {
public:
    EntityFactory(IEntityManager& entityManager, IGamePoolManager& poolManager, IRunContext& runContext,
                  IUIBattle& uiBattle, HitResolver& hitResolver, IBattleConfiguration& battleConfig,
                  INavMeshLocator& navMeshHelper, IObjectiveLogicFactory& objectiveLogicFactory,
                  IPlayerLookup& playerLookup, IStatsCache& statsCache, DropRecovery& dropRecovery);

    // Units. An enemy's and a minion's orientation is the direction it faces; that of the others, and of a minion
    // that stands in the scene already, is in Euler angles. The hero keeps in its placement the flat direction that
    // its Euler angles face.
    Task<Entity> CreatePlayer(Ref<PlayerStats> playerStats, Placement placement) override;
    Task<Entity> CreateMinion(Ref<MinionStats> minionStats, Placement placement, Entity owner) override;
    Task<Entity> CreateEnemy(Ref<EnemyStats> enemyStats, float attackMultiplier, float healthMultiplier,
                             Placement placement) override;
    Task<Entity> CreateDestructible(Ref<DestructibleStats> destructibleStats, float healthMultiplier,
                                    Placement placement) override;

    // The same for an object that stands in the scene already.
    Task<Entity> CreatePlayerFromGameObject(Ref<PlayerVisualComponent> visual, Ref<PlayerStats> playerStats,
                                            Placement placement) override;
    Task<Entity> CreateMinionFromGameObject(Ref<MinionVisualComponent> visual, Ref<MinionStats> minionStats,
                                            Placement placement, Entity owner) override;
    Task<Entity> CreateEnemyFromGameObject(Ref<EnemyVisualComponent> visual, Ref<EnemyStats> enemyStats,
                                           float attackMultiplier, float healthMultiplier,
                                           Placement placement) override;
    Task<Entity> CreateDestructibleFromGameObject(Ref<DestructibleVisualComponent> visual,
                                                  Ref<DestructibleStats> destructibleStats, float healthMultiplier,
                                                  Placement placement) override;

    /// With `timer` the bar goes beside the entity's health bar. An empty key adds nothing.
    Task<> AddHealthbarComponent(Entity entity, std::string addressable, bool timer) override;

    // Attacks. The owner must have a side, a placement and reactions.
    /// `target` may be None.
    Task<Entity> CreateProjectile(DamagingComponent damaging, Ref<ProjectileStats> projectileStats,
                                  Vector3 originPosition, Vector3 direction, Entity owner, Entity target,
                                  bool aoeOnDeath) override;
    bool TryCreateProjectileNow(const DamagingComponent& damaging, const Ref<ProjectileStats>& projectileStats,
                                Vector3 originPosition, Vector3 direction, Entity owner, Entity target, bool aoeOnDeath,
                                Entity& created) override;
    /// Only the bolt that is seen: the chain systems deal the damage.
    Task<Entity> CreateChain(Entity owner, Entity target, int64_t statisticOwnerDefinitionId,
                             AbilityType statisticAbilityType) override;
    Task<Entity> CreateLaser(Entity owner, Entity target, Ref<LaserStats> laserStats) override;
    /// The area comes marked for deletion when its owner is gone or has no side, and when there are too many areas.
    /// Without a statistic of its own it takes the owner's.
    Task<Entity> CreateAoe(DamagingComponent damaging, Ref<AoeStats> aoeStats, Vector3 position, Entity owner,
                           StatisticComponent statistic = {}) override;
    Task<Entity> CreateAuraEntity(Ref<AuraStats> auraStats, Entity owner) override;
    Entity CreateHexesSourceEntity(Entity owner, const Ref<HexStats>& hexStats) override;

    /// None when the world is full, in which case an objective's drop is made later, and when the source's kind has no
    /// lootsplosion.
    Task<Entity> CreateDrop(DropItemStats drop, int32_t value, Placement placement, Entity sourceEntity) override;
    bool TryCreateDropNow(const DropItemStats& drop, int32_t value, const Placement& placement, Entity sourceEntity,
                          Entity& created) override;

    Task<Entity> CreateObjective(Ref<IObjectiveDefinition> objective, Placement placement,
                                 Ref<ITriggerActionFactory> triggerActionFactory,
                                 ObjectiveRewardPosition rewardPosition = {}) override;
    Task<Entity> CreateObjectiveFromGameObject(Ref<ObjectiveVisualComponent> visual,
                                               Ref<IObjectiveDefinition> objective, Placement placement,
                                               Ref<ITriggerActionFactory> triggerActionFactory,
                                               ObjectiveRewardPosition rewardPosition = {}) override;

    /// An entity with only a visual and a placement.
    Task<Entity> CreateCustomVisualEntity(PlacementComponent placement, std::string assetKey) override;
    Entity CreateEmptyEntity() override { return entityManager.CreateEntity(); }
    void AskAheadForEnemies(std::span<const EnemyBatch> batches) const override;

private:
    /// A minion's visual bound to its new entity, turned to face the placement's orientation, a direction.
    Task<Entity> MakeMinion(Ref<MinionVisualComponent> visual, Ref<MinionStats> minionStats, Placement placement,
                            Entity owner);
    /// Gives a spawned projectile's visual its new entity, with what it strikes with and for whom.
    Entity LayProjectile(const DamagingComponent& damaging, const Ref<ProjectileStats>& projectileStats,
                         Vector3 originPosition, Vector3 direction, Entity owner, Entity target, bool aoeOnDeath,
                         const Ref<ProjectileVisualComponent>& visual);
    /// Binds a spawned drop's visual to its new entity and sends it on its flight.
    void LayDrop(const DropItemStats& drop, int32_t value, const Placement& placement, Entity entity,
                 const Ref<DropVisualComponent>& visual, const Ref<LootsplosionStats>& lootsplosion);

    float Now() const;
    /// None for an empty key.
    Task<Ref<IHealthBar>> SpawnBar(std::string key, Vector3 position, Ref<Transform> layer);
    /// As SpawnBar, at once and with no task, when the bar's template is loaded, as the loading loads every bar of the
    /// battle's units, or the key is empty; false, and nothing spawned, when it is not.
    bool TrySpawnLoadedBar(const std::string& key, Vector3 position, const Ref<Transform>& layer, Ref<IHealthBar>& bar);
    Task<> ArmPlayer(Ref<PlayerVisualComponent> visual, Ref<PlayerStats> stats);
    /// CreateEnemy for a template that is not loaded yet.
    Task<Entity> LoadAndCreateEnemy(Ref<EnemyStats> enemyStats, float attackMultiplier, float healthMultiplier,
                                    Placement placement);
    /// Asks ahead for the entity slot that the next demon takes and its entries in the lists of a demon's components,
    /// so that they come in while its figure and bar wake.
    void AskAheadForEnemy();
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
    /// The lists that every demon joins as it is made, those of them that the battle has, found at the first.
    std::array<const IComponentList*, 12> enemyLists{};
    size_t enemyListCount = 0;
    bool enemyListsFound = false;
};

}  // namespace Tarnwick
