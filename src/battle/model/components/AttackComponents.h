// Attacks under way, and the entities that carry them: projectiles, beams, areas, auras and hexes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "battle/model/stats/WeaponStats.h"
#include "ecs/Entity.h"
#include "platform/math/Vector.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"

namespace Tarnwick {

/// Seconds until each remaining strike. Held in place up to four, so that an attack allocates nothing.
using StrikeTimings = boost::container::small_vector<float, 4>;

struct AttackComponent {
    StrikeTimings attackTimings;
    float attackDuration = 0;
    bool attackByPhysics = false;
    Ref<ProjectileStats> projectileStats;  // Set for a ranged attack.
    bool disableProjectileTargeting = false;
};

/// The attack that an entity's hits carry: read afresh at each hit from its stats, or fixed. Its list copies it as it
/// moves entries, which takes no memory: it holds a counted reference and a plain function.
struct AttackStatsAccessor {
    using Reader = int32_t (*)(const void* stats);

    template <class Stats, int32_t (*Read)(const Stats&)>
    static AttackStatsAccessor Reading(Ref<Stats> stats) {
        const Stats* read = stats.Get();
        return {std::move(stats), read, [](const void* held) { return Read(*static_cast<const Stats*>(held)); }, 0};
    }
    static AttackStatsAccessor Fixed(int32_t attack) { return {nullptr, nullptr, nullptr, attack}; }

    int32_t CurrentAttack() const { return reader ? reader(stats) : fixedAttack; }

    /// Keeps the stats alive.
    Ref<Object> owner;
    const void* stats = nullptr;
    Reader reader = nullptr;
    int32_t fixedAttack = 0;
};

/// What a hit by this entity does.
struct DamagingComponent {
    int32_t damage = 0;
    float force = 0;
    EntityElement element{};
    StatusList statuses{};
    float criticalChance = 0;
    float criticalMultiplier = 0;
};

struct HealingSourceComponent {
    int32_t heal = 0;
};

struct AimingComponent {
    std::string AimingVisualAddressable;
    float ChargingDuration = 0;
    bool VisualStarted = false;
    Vector3 Direction{};
    Ref<Transform> OwnerTransform;
    Ref<AimVisual> Visual;
};

struct ProjectileComponent {
    Ref<ProjectileStats> stats;
    float expirationTime = 0;
    int32_t hitsLeft = 0;
    bool aoeOnDeath = false;
};

struct BounceComponent {
    uint8_t bounceCount = 0;
};

struct LaserComponent {
    Ref<IAttackStats> AttackStats;
    float NextDamageTime = 0;
};

struct AoeComponent {
    float InitialDelayFinishedTime = 0;
    float NextAttack = 0;
    float ExpirationTime = 0;
    bool AttackPerformed = false;
    Ref<Tarnwick::AoeStats> AoeStats;
    float RangeMultiplier = 1;
    bool IsVisualActive = false;
    Ref<TelegraphAreaVisual> OptionalIndicator;
    uint32_t IndicatorShowing = 0;  // The indicator's count of warnings shown when it took this area's.
};

/// An area to be made outside the pass that asked for it.
struct LateAoeComponent {
    Ref<Tarnwick::AoeStats> AoeStats;
    Vector3 Position{};
    Entity ownerEntity{};
};

struct AoePathComponent {
    float Distance = 0;
    float TargetDistance = 0;
    Ref<AoeStats> Aoe;
    AoePathTypes PeriodType{};
    std::optional<Vector3> LastPosition;
};

struct AuraSourceComponent {
    Ref<Tarnwick::AuraStats> AuraStats;
    float NextWave = 0;
    float CycleEnd = 0;
    int32_t WaveNumber = 0;
    bool IsDead = false;
};

struct AuraWaveComponent {
    Ref<Tarnwick::AuraWaveStats> AuraWaveStats;
    float Duration = 0;
    float RangeMultiplier = 0;
    bool KeepOwnerRotation = false;
    bool AnyHit = false;
};

/// Shells leave at the projectile timings and their areas start at the attack timings.
struct BombardmentComponent {
    BombardmentComponent() = default;
    BombardmentComponent(Ref<AoeStats> stats, const std::vector<float>& timings, float duration, float minRange,
                         float maxRange, float telegraphStartDuration, Ref<const std::string> bulletAddressable,
                         bool destroyEntity, bool tryUseTargetComponent);

    Ref<AoeStats> stats;
    // Held in place for a few strikes: a hex or a flask starts one with every cast.
    StrikeTimings attackTimings;
    StrikeTimings projectileTimings;
    boost::container::small_vector<Vector3, 4> targets;
    /// The shells' key, none for a bombardment that fires no shell. It is the text of whatever started the bombardment,
    /// a hex's stats, a bombardier's definition or a cluster bomb's data, and shares that: a flask casts every few
    /// seconds, and its key is longer than a string holds in place.
    Ref<const std::string> bulletAddressable;
    float duration = 0;
    float minRange = 0;
    float maxRange = 0;
    float telegraphStartDuration = 0;
    bool destroyEntity = false;
    bool tryUseTargetComponent = false;
};

enum class HexProgressState { NotInitialized, OnCooldown, Charging, ReadyToCast, StartCasting, Casting };
ENUM_NAMES(HexProgressState, NotInitialized, OnCooldown, Charging, ReadyToCast, StartCasting, Casting);

struct HexComponent {
    HexComponent() = default;
    explicit HexComponent(const Ref<HexStats>& stats) : stats(stats), recalculateTargetDelay(stats->AttackDuration) {}

    Ref<HexStats> stats;
    HexProgressState state{};
    float cooldown = 0;
    float recalculateTargetDelay = 0;
    std::vector<float> attackTimings;
    int32_t firedShotsCount = 0;
    float aimDischargingDuration = 0;
    std::vector<std::pair<Entity, float>> targets;
};

}  // namespace Tarnwick
