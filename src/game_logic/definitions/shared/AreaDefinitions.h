// Areas of effect and auras: the weapon effects that cover ground.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class TargetSide { OwnersEnemy, OwnersFriend, BothSides };
ENUM_NAMES(TargetSide, OwnersEnemy, OwnersFriend, BothSides);

/// The warning on the ground. The area waits for it to appear.
struct AoeIndicator {
    float AppearDuration = 0;
    float ActiveDuration = 0;
    Asset3DKeyDefinition Visual;

    static void Describe(TypeBuilder<AoeIndicator> type);
};

struct IAoeOptionalData : SerializableObject {
    static void Describe(TypeBuilder<IAoeOptionalData> type);
};

/// The area rains further areas, one at each of the timings.
struct AoeClusterBombData : IAoeOptionalData {
    std::vector<float> ProjectileTimings;
    float ProjectileMinRange = 0;
    float ProjectileMaxRange = 0;
    float ProjectileDuration = 0;  // Obsolete: replaced by TelegraphAppearDuration.
    float TelegraphAppearDuration = 0;
    float TelegraphActiveDuration = 0;  // Obsolete: moved to the area's indicator.
    std::string ProjectileAddressable;
    std::string TelegraphAreaAddressable;  // Obsolete: moved to the area's indicator.
    bool CreateNewEntity = false;
    bool IgnoreBaseAoe = false;
    Selection<IAoeDefinition> ParticularBombs;

    static void Describe(TypeBuilder<AoeClusterBombData> type);
};

/// A hex's additional area for each evolution.
struct AoeCurseMarkData : IAoeOptionalData {
    Selection<IAoeDefinition> Aoe;
    Selection<IAoeDefinition> EvolvedAoe1;
    Selection<IAoeDefinition> EvolvedAoe2;

    static void Describe(TypeBuilder<AoeCurseMarkData> type);
};

enum class VortexDirection { TrajectoryOfSource, CircularMotion, Random };
ENUM_NAMES(VortexDirection, TrajectoryOfSource, CircularMotion, Random);

/// The area drifts.
struct AoeVortexData : IAoeOptionalData {
    VortexDirection Direction{};
    float MovementCoefficientMin = 0;
    float MovementCoefficientMax = 0;

    static void Describe(TypeBuilder<AoeVortexData> type);
};

/// A circle that hits for AdditionalBaseAttack + AttackMul * the owner's damage.
struct AoeDefinition : VersionContentDefinition {
    Asset3DKeyDefinition PrefabAsset;
    float Radius = 0;
    float AttackMul = 0;
    float ForceMul = 0;
    float AdditionalBaseAttack = 0;
    float AdditionalBaseForce = 0;
    float AttackTiming = 0;     // Seconds to the first hit, and between hits with DamageOverTime.
    std::string GeneratorName;  // Empty selects "BaseGenerator".
    bool DamageOverTime = false;
    float VisualDuration = 0;  // How long the area lasts.
    TargetSide TargetSide{};
    bool Growing = false;
    float GrowAmount = 0;  // It ends 1 + GrowAmount times as large.
    std::vector<Ref<IStatusDefinition>> StatusesApplyOnAttack;
    Ref<IAoeOptionalData> OptionalData;
    std::optional<AoeIndicator> Indicator;

    static void Describe(TypeBuilder<AoeDefinition> type);
};

enum class AoePathTypes { Time, Distance };
ENUM_NAMES(AoePathTypes, Time, Distance);

/// A trail of areas, one every `Period` seconds or units.
struct AoePathDefinition {
    Selection<IAoeDefinition> Aoe;
    float Period = 0;
    bool BombFromStart = false;
    AoePathTypes PeriodType{};

    static void Describe(TypeBuilder<AoePathDefinition> type);
};

struct AuraWave {
    Asset3DKeyDefinition WaveVisual;
    float DamageMultiplier = 0;
    float ForceMultiplier = 0;
    float HealMultiplier = 0;
    int32_t BonusDamage = 0;
    int32_t BonusHeal = 0;
    float BonusForce = 0;
    float WaveDuration = 0;
    bool StatusTargetsFriendly = false;
    std::vector<Ref<IStatusDefinition>> StatusToApply;
    bool PhysicsBased = false;  // Spreads and hits what it touches; otherwise one instant pulse.
    float RangeFrom = 0;
    float RangeTo = 0;
    EntityElement Element{};

    static void Describe(TypeBuilder<AuraWave> type);
};

/// Surrounds its owner and emits waves in a repeating cycle.
struct AuraDefinition : VersionContentDefinition {
    Asset3DKeyDefinition BaseVisual;
    float VisualRange = 0;
    float RangeMultiplier = 0;
    float AttackWaveMultiplier = 0;
    float CycleDuration = 0;
    std::vector<float> WaveTimings;     // Offsets within the cycle.
    std::vector<AuraWave> WaveVisuals;  // Wave n uses entry n modulo the count.
    bool KeepOwnerRotation = false;

    static void Describe(TypeBuilder<AuraDefinition> type);
};

void RegisterAreaDefinitions();

}  // namespace Tarnwick
