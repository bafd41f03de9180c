// The battle's maker of entities, as the director, the behaviours and the systems see it. The battle session registers
// the one EntityFactory under this type.
#pragma once

#include <span>
#include <string>

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/IECSService.h"
#include "runtime/Task.h"

namespace Tarnwick {

class DestructibleVisualComponent;
class EnemyVisualComponent;
class MinionVisualComponent;
class PlayerVisualComponent;

/// Moves the point at which an objective leaves its reward.
struct ObjectiveRewardPosition {
    bool IsActive = false;
    Vector3 Position{};
};

class IEntityFactory : public virtual IECSService {
public:
    // Units. An enemy's and a minion's orientation is the direction it faces; that of the others, and of a minion
    // that stands in the scene already, is in Euler angles. The hero keeps in its placement the flat direction that
    // its Euler angles face.
    virtual Task<Entity> CreatePlayer(Ref<PlayerStats> playerStats, Placement placement) = 0;
    virtual Task<Entity> CreateMinion(Ref<MinionStats> minionStats, Placement placement, Entity owner) = 0;
    virtual Task<Entity> CreateEnemy(Ref<EnemyStats> enemyStats, float attackMultiplier, float healthMultiplier,
                                     Placement placement) = 0;
    virtual Task<Entity> CreateDestructible(Ref<DestructibleStats> destructibleStats, float healthMultiplier,
                                            Placement placement) = 0;

    // The same for an object that stands in the scene already.
    virtual Task<Entity> CreatePlayerFromGameObject(Ref<PlayerVisualComponent> visual, Ref<PlayerStats> playerStats,
                                                    Placement placement) = 0;
    virtual Task<Entity> CreateMinionFromGameObject(Ref<MinionVisualComponent> visual, Ref<MinionStats> minionStats,
                                                    Placement placement, Entity owner) = 0;
    virtual Task<Entity> CreateEnemyFromGameObject(Ref<EnemyVisualComponent> visual, Ref<EnemyStats> enemyStats,
                                                   float attackMultiplier, float healthMultiplier,
                                                   Placement placement) = 0;
    virtual Task<Entity> CreateDestructibleFromGameObject(Ref<DestructibleVisualComponent> visual,
                                                          Ref<DestructibleStats> destructibleStats,
                                                          float healthMultiplier, Placement placement) = 0;

    /// With `timer` the bar goes beside the entity's health bar. An empty key adds nothing.
    virtual Task<> AddHealthbarComponent(Entity entity, std::string addressable, bool timer) = 0;

    // Attacks. The owner must have a side, a placement and reactions.
    /// `target` may be None.
    virtual Task<Entity> CreateProjectile(DamagingComponent damaging, Ref<ProjectileStats> projectileStats,
                                          Vector3 originPosition, Vector3 direction, Entity owner, Entity target,
                                          bool aoeOnDeath) = 0;
    /// As CreateProjectile, at once and with no task, into `created`, when the projectile's template is loaded; false,
    /// and nothing made, when CreateProjectile would have to wait for it. A volley is fired this way, up to a dozen
    /// and more in one frame.
    virtual bool TryCreateProjectileNow(const DamagingComponent& /*damaging*/,
                                        const Ref<ProjectileStats>& /*projectileStats*/, Vector3 /*originPosition*/,
                                        Vector3 /*direction*/, Entity /*owner*/, Entity /*target*/, bool /*aoeOnDeath*/,
                                        Entity& /*created*/) {
        return false;
    }
    /// A count of demons of one kind that a spawn run is about to make.
    struct EnemyBatch {
        const EnemyStats* Stats = nullptr;
        int32_t Count = 0;
    };
    /// Asks for the memory of the figures and bars that making these demons would take from their pools, and returns
    /// at once: for a wave's start foreseen while the battle waits, whose demons rested out of the cache.
    virtual void AskAheadForEnemies(std::span<const EnemyBatch> /*batches*/) const {}
    /// Only the bolt that is seen: the chain systems deal the damage.
    virtual Task<Entity> CreateChain(Entity owner, Entity target, int64_t statisticOwnerDefinitionId,
                                     AbilityType statisticAbilityType) = 0;
    virtual Task<Entity> CreateLaser(Entity owner, Entity target, Ref<LaserStats> laserStats) = 0;
    /// The area comes marked for deletion when its owner is gone or has no side, and when there are too many areas.
    /// Without a statistic of its own it takes the owner's.
    virtual Task<Entity> CreateAoe(DamagingComponent damaging, Ref<AoeStats> aoeStats, Vector3 position, Entity owner,
                                   StatisticComponent statistic = {}) = 0;
    virtual Task<Entity> CreateAuraEntity(Ref<AuraStats> auraStats, Entity owner) = 0;
    virtual Entity CreateHexesSourceEntity(Entity owner, const Ref<HexStats>& hexStats) = 0;

    /// None when the world is full, in which case an objective's drop is made later, and when the source's kind has no
    /// lootsplosion.
    virtual Task<Entity> CreateDrop(DropItemStats drop, int32_t value, Placement placement, Entity sourceEntity) = 0;
    /// As CreateDrop, at once and with no task, into `created`, when the drop's template is loaded; false, and nothing
    /// made, when CreateDrop would have to wait for it. A crowd that falls in one frame leaves its drops this way.
    virtual bool TryCreateDropNow(const DropItemStats& /*drop*/, int32_t /*value*/, const Placement& /*placement*/,
                                  Entity /*sourceEntity*/, Entity& /*created*/) {
        return false;
    }

    virtual Task<Entity> CreateObjective(Ref<IObjectiveDefinition> objective, Placement placement,
                                         Ref<ITriggerActionFactory> triggerActionFactory,
                                         ObjectiveRewardPosition rewardPosition = {}) = 0;
    virtual Task<Entity> CreateObjectiveFromGameObject(Ref<ObjectiveVisualComponent> visual,
                                                       Ref<IObjectiveDefinition> objective, Placement placement,
                                                       Ref<ITriggerActionFactory> triggerActionFactory,
                                                       ObjectiveRewardPosition rewardPosition = {}) = 0;

    /// An entity with only a visual and a placement.
    virtual Task<Entity> CreateCustomVisualEntity(PlacementComponent placement, std::string assetKey) = 0;
    virtual Entity CreateEmptyEntity() = 0;
};

}  // namespace Tarnwick
