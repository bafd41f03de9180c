// An entity factory that makes nothing: each call ends at once without an entity. A test derives from it and makes
// only what it looks at.
#pragma once

#include <string>

#include "battle/factories/IEntityFactory.h"

namespace Tarnwick {

// The answer depends on the return type: calls that promise an entity later return Nothing(), the
// two that return an entity directly give Entity::None, and the health bar call gives a completed
// task. Arguments are dropped unread, so no stats or visuals are kept. Code under test that goes
// on to use the entity it asked for needs an override of that call.
class NullEntityFactory : public IEntityFactory {
public:
    Task<Entity> CreatePlayer(Ref<PlayerStats>, Placement) override { return Nothing(); }
    Task<Entity> CreateMinion(Ref<MinionStats>, Placement, Entity) override { return Nothing(); }
    Task<Entity> CreateEnemy(Ref<EnemyStats>, float, float, Placement) override { return Nothing(); }
    Task<Entity> CreateDestructible(Ref<DestructibleStats>, float, Placement) override { return Nothing(); }
    // The visual that is passed in is neither changed nor tied to an entity, and the caller gets
    // Entity::None as it does from CreatePlayer. The other FromGameObject calls behave alike.
    Task<Entity> CreatePlayerFromGameObject(Ref<PlayerVisualComponent>, Ref<PlayerStats>, Placement) override {
        return Nothing();
    }
    Task<Entity> CreateMinionFromGameObject(Ref<MinionVisualComponent>, Ref<MinionStats>, Placement, Entity) override {
        return Nothing();
    }
    Task<Entity> CreateEnemyFromGameObject(Ref<EnemyVisualComponent>, Ref<EnemyStats>, float, float,
                                           Placement) override {
        return Nothing();
    }
    Task<Entity> CreateDestructibleFromGameObject(Ref<DestructibleVisualComponent>, Ref<DestructibleStats>, float,
                                                  Placement) override {
        return Nothing();
    }
    // This call adds to an entity that exists already, so there is none to return; the entity is
    // left without a health bar.
    Task<> AddHealthbarComponent(Entity, std::string, bool) override { return CompletedTask(); }
    Task<Entity> CreateProjectile(DamagingComponent, Ref<ProjectileStats>, Vector3, Vector3, Entity, Entity,
                                  bool) override {
        return Nothing();
    }
    Task<Entity> CreateChain(Entity, Entity, int64_t, AbilityType) override { return Nothing(); }
    Task<Entity> CreateLaser(Entity, Entity, Ref<LaserStats>) override { return Nothing(); }
    Task<Entity> CreateAoe(DamagingComponent, Ref<AoeStats>, Vector3, Entity, StatisticComponent) override {
        return Nothing();
    }
    Task<Entity> CreateAuraEntity(Ref<AuraStats>, Entity) override { return Nothing(); }
    // There is no task to await here: the caller has Entity::None in hand as soon as the call
    // returns.
    Entity CreateHexesSourceEntity(Entity, const Ref<HexStats>&) override { return Entity::None; }
    Task<Entity> CreateDrop(DropItemStats, int32_t, Placement, Entity) override { return Nothing(); }
    // The trigger action factory is not called, so an objective asked for here sets no trigger
    // actions up.
    Task<Entity> CreateObjective(Ref<IObjectiveDefinition>, Placement, Ref<ITriggerActionFactory>,
                                 ObjectiveRewardPosition) override {
        return Nothing();
    }
    Task<Entity> CreateObjectiveFromGameObject(Ref<ObjectiveVisualComponent>, Ref<IObjectiveDefinition>, Placement,
                                               Ref<ITriggerActionFactory>, ObjectiveRewardPosition) override {
        return Nothing();
    }
    Task<Entity> CreateCustomVisualEntity(PlacementComponent, std::string) override { return Nothing(); }
    // Even an empty entity is refused, so a test whose code puts components on the result has to
    // override this one as well.
    Entity CreateEmptyEntity() override { return Entity::None; }

protected:
    /// A task that has ended without an entity.
    static Task<Entity> Nothing() { co_return Entity::None; }
};

}  // namespace Tarnwick
