// What makes an entity a unit: its side, health, behaviour, target and death.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/model/stats/UnitStats.h"
#include "ecs/Entity.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "platform/math/Vector.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

inline constexpr int32_t PlayerSide = 1;
inline constexpr int32_t EnemySide = 2;

/// An attack has the side of the unit that made it.
struct SideComponent {
    int32_t side = 0;
};

struct TargetComponent {
    Entity targetEntity{};
    Vector3 groundPosition{};
    int32_t iterationCount = 1;  // For how many more steps the target is kept.
};

struct StickyTargetComponent {
    Entity targetEntity{};
};

/// On a target that one attacker has claimed.
struct ExclusiveTargetComponent {
    Entity attacker{};
};

struct OwnerComponent {
    Entity owner{};
};

struct EliteComponent {};

/// On an enemy that a spawn run counted in the director's enemy count: its death counts it off again, once.
struct DirectorCountedComponent {};

struct EventTargetComponent {};

/// Takes no status but invulnerability and speed-up.
struct UnstoppableComponent {};

struct BossFightComponent {
    Entity bossEntity{};
    std::string bossName;
};

/// To whom damage is credited. An id of 0 is not counted.
struct StatisticComponent {
    AbilityType abilityType{};
    int64_t ownerDefinitionId = 0;
};

/// An attack has its owner's.
struct UnitReactionsComponent {
    Ref<IUnitReactions> reactions;
};

struct UnitSpecialActionComponent {
    UnitSpecialActionComponent() = default;
    explicit UnitSpecialActionComponent(const Ref<IUnitSpecialAction>& specialAction);

    Ref<IUnitSpecialAction> actionLogic;
    Ref<Object> data;  // This unit's state of the shared action.
};

/// An enemy does not think before this time.
struct DisabledCooldownComponent {
    float endTime = 0;
};

struct HealthComponent {
    HealthComponent() = default;
    HealthComponent(int32_t health, int32_t maxHealth, EntityElement element)
        : maxHealth(maxHealth), health(health), element(element) {}
    HealthComponent(int32_t maxHealth, EntityElement element) : HealthComponent(maxHealth, maxHealth, element) {}

    int32_t maxHealth = 0;
    int32_t health = 0;
    EntityElement element{};
};

/// The damage that waits to be applied in this frame.
struct DamageSufferedComponent {
    int32_t damageSuffered = 0;
    Entity lastDamageSource{};
    bool isCritical = false;

    void Combine(const DamageSufferedComponent& addition);
};

struct DamageResistanceComponent {
    float DamageResistance = 0;  // A factor on incoming damage.

    void Combine(const DamageResistanceComponent& addition) { DamageResistance *= addition.DamageResistance; }
};

/// The healing that waits to be applied in this frame. A newer amount replaces it.
struct HealthHealedComponent {
    int32_t healthHealed = 0;

    void Combine(const HealthHealedComponent& addition) { healthHealed = addition.healthHealed; }
};

struct Regeneration {
    float Duration = 0;
    float SharePerTick = 0;  // Of the maximum health.
    bool Expires = false;    // Only a timed status's entry ends with its duration.
};

struct HealthRegenerationComponent {
    OrderedMap<std::string, Regeneration> Regenerations;  // By source.
    float NextTickTime = 0;
    float RegenResiduum = 0;  // The fraction of a point that is carried to the next tick.

    void Combine(const HealthRegenerationComponent& addition);
};

struct HealthBarAnchorComponent {
    Ref<IHealthBar> healthBar;
    Ref<IHealthBar> timerBar;
};

struct DestructibleBehaviourComponent {
    Ref<DestructibleStats> stats;
};

struct DyingComponent {
    float duration = 0;
    Entity killerEntity{};
    bool generateLoot = false;
    bool deathStarted = false;
};

/// Overrides the stats for one minion.
struct PermanentDeathComponent {
    bool permanentDeath = false;
    EntityElement element{};
};

enum class ResurrectionState { Dead, Resurrecting, Finishing };
ENUM_NAMES(ResurrectionState, Dead, Resurrecting, Finishing);

struct ResurrectionComponent {
    ResurrectionComponent() = default;
    ResurrectionComponent(float duration, float reviveAnimationDuration);

    float duration = 0;
    int32_t lastDuration = 0;  // The whole seconds last shown.
    float reviveAnimationDuration = 0;
    ResurrectionState state{};
};

struct PlayerBehaviourComponent {
    Ref<PlayerStats> stats;
};

struct EnemyBehaviourComponent {
    Ref<EnemyStats> stats;
    float scalingMultiplier = 0;  // Of its attack.
    float attackCooldown = 0;
    bool isOnNavmesh = false;
};

enum class MinionState { Following, Engaging, Returning };
ENUM_NAMES(MinionState, Following, Engaging, Returning);

struct MinionBehaviourComponent {
    Ref<MinionStats> stats;
    MinionState minionState{};
};

/// On the unit round which minions form up.
struct MinionFormationComponent {
    float roundFormationStartAngle = 0;
    OrderedMap<Ref<MinionStats>, int32_t> circlingFormationSizes;
};

enum class MinionFormationGroup { Default, Circling, Familiar, Bullet };
ENUM_NAMES(MinionFormationGroup, Default, Circling, Familiar, Bullet);

struct MinionFormationSlotComponent {
    MinionFormationGroup formationGroup{};
    int32_t orderInFormation = 0;
    Vector3 targetPosition{};
    Vector3 targetOffset{};
    bool alternateDirection = false;
};

struct SpawnerData {
    float timeLeft = 0;
    Ref<MinionSpawnerDefinition> Definition;
};

struct MinionSpawnerComponent {
    MinionSpawnerComponent() = default;
    explicit MinionSpawnerComponent(const Ref<MinionSpawnerDefinition>& definition);
    void Combine(const MinionSpawnerComponent& addition);

    std::vector<SpawnerData> spawnerData;
};

}  // namespace Tarnwick
