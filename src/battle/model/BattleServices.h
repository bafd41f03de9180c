// The small services that the director, the behaviours and the systems of one battle share.
#pragma once

#include <array>

#include "battle/model/Components.h"
#include "battle/model/DamageStatistics.h"
#include "ecs/IEntityManager.h"
#include "platform/scene/Random.h"

namespace Tarnwick {

/// Which entity is the hero. Only Entity may be asked before one is set.
class PlayerLookup final : public virtual IECSService {
public:
    void SetActivePlayer(Quorvel::Entity entity) { player = entity; }

    Quorvel::Entity Entity() const { return player; }
    Vector3 Position() const { return PlayerPlacement().position; }
    PlacementComponent& PlayerPlacement() const { return player.Get<PlacementComponent>(); }
    const Ref<PlayerStats>& Stats() const { return player.Get<PlayerBehaviourComponent>().stats; }
    ProgressionStateComponent& Progression() const { return player.Get<ProgressionStateComponent>(); }

private:
    Quorvel::Entity player;
};

class GameDirectorLookup final : public virtual IECSService {
public:
    void SetActiveGameDirector(Entity entity) { director = entity; }

    Entity GameDirector() const { return director; }
    GameDirectorStateComponent& State() const { return *director.Get<GameDirectorStateComponent>(); }

private:
    Entity director;
};

/// The ground that the screen shows, as the battle's camera frames it just now, less a margin at the screen's edges
/// where the HUD stands or a unit's body would be cut off. The camera side writes it every frame; a demon that keeps
/// its distance chooses where it stands within it, so that the player sees whoever shoots at the army. Unknown where no
/// camera frames the battle, as in one with no window.
class ScreenFootprint final : public virtual IECSService {
public:
    /// Corners on the ground (x and z), in order round its edge, either way round.
    using Corners = std::array<Vector2, 4>;

    void Show(const Corners& ground) {
        corners = ground;
        known = true;
    }
    void Forget() { known = false; }

    bool Known() const { return known; }
    const Corners& Ground() const { return corners; }
    /// Whether the point stands on the ground shown, edges included. Anywhere does while nothing is known.
    bool Contains(Vector3 point) const;

private:
    Corners corners{};
    bool known = false;
};

class IRandomProvider : public virtual IECSService {
public:
    virtual float NextFloat(float minInclusive, float maxInclusive) = 0;
    virtual int32_t Next(int32_t minInclusive, int32_t maxExclusive) = 0;

    float NextFloat(float maxInclusive = 1) { return NextFloat(0, maxInclusive); }
    int32_t Next(int32_t maxExclusive) { return Next(0, maxExclusive); }
};

class RandomProvider final : public IRandomProvider {
public:
    using IRandomProvider::Next;
    using IRandomProvider::NextFloat;
    float NextFloat(float minInclusive, float maxInclusive) override {
        return GlobalRandom.Range(minInclusive, maxInclusive);
    }
    int32_t Next(int32_t minInclusive, int32_t maxExclusive) override {
        return GlobalRandom.Range(minInclusive, maxExclusive);
    }
};

/// Sums damage by the weapon, minion or hex that did or took it. A hit on an invulnerable target is not counted.
class StatisticManager final : public virtual IECSService {
public:
    void AddDamageDoneStatistic(const StatisticComponent& attacker, int32_t damageDone, Entity target);
    void AddStatistic(Entity attacker, int32_t damageDone, Entity target);

    const DamageStatistics& GetDamageDoneStatistics() const { return playerDamageDoneStatistics; }
    const DamageStatistics& GetDamageReceivedStatistics() const { return damageReceivedStatistics; }

private:
    DamageStatistics playerDamageDoneStatistics;
    DamageStatistics damageReceivedStatistics;
};

class EntityTools final : public virtual IECSService {
public:
    explicit EntityTools(IEntityManager& manager) : placements(manager.GetListFor<PlacementComponent>()) {}

    Vector3 GetEntityPosition(Entity entity) const { return placements[entity].position; }
    /// Zero when one stands right above the other.
    Vector3 GetFlatDirection(Entity source, Entity target) const {
        return Offset(source, target).WithY(0).Normalized();
    }
    float GetDistance(Entity source, Entity target) const { return Offset(source, target).Length(); }
    float GetDistanceSquared(Entity source, Entity target) const { return Offset(source, target).LengthSquared(); }
    static bool IsEntityAlive(Entity entity) { return entity.Exists() && entity.Has<HealthComponent>(); }
    /// One line for a log.
    static std::string EntityCustomDescriptor(Entity entity);

private:
    Vector3 Offset(Entity source, Entity target) const { return GetEntityPosition(target) - GetEntityPosition(source); }

    ComponentList<PlacementComponent>& placements;
};

namespace GeneratorTools {

struct MaxHealth {
    float Default = 1;
    float Current = 1;
};

/// What a hit by the entity does: its own record, else one made from its stats, else nothing.
DamagingComponent GetDamaging(Entity source);
/// False, with an error logged, for what is no unit.
bool TryGetMaxHealth(Entity source, const IStatsCache& stats, MaxHealth& result);
bool TryGetAttackStats(Entity source, Ref<IAttackStats>& attackStats);

}  // namespace GeneratorTools

class IPlayerInputSystem : public virtual IECSService {
public:
    virtual Vector2 InputDirection() const = 0;
};

/// The sum of two inputs, neither normalised nor clamped.
class PlayerCompositeInput final : public IPlayerInputSystem {
public:
    PlayerCompositeInput(Ref<IPlayerInputSystem> system1, Ref<IPlayerInputSystem> system2)
        : system1(std::move(system1)), system2(std::move(system2)) {}

    Vector2 InputDirection() const override { return system1->InputDirection() + system2->InputDirection(); }

private:
    Ref<IPlayerInputSystem> system1;
    Ref<IPlayerInputSystem> system2;
};

}  // namespace Tarnwick
