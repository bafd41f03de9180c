// What a battle leaves on the ground, what breaks to leave it, and how loot flies.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class DropType {
    XpDrop,
    GoldDrop,
    HealthDrop,
    AbilityDrop,
    BossDrop,
    CurrencyDrop,
    SafeDrop,
    ObjectiveDrop,
    CrateAbilityDrop,
    BoneDrop = 100,
    DinoBlueSnackDrop,
    DinoRedSnackDrop,
    DinoYellowSnackDrop,
    DinoGreenSnackDrop,
    ShadowEssence,
    BloodBag,
    FrostBomb,
    MagnetDrop = 200,
    BombDrop,
    InvulnerabilityDrop,
    TimeStopDrop,
    ChainLightningDrop
};
ENUM_NAMES(DropType, XpDrop, GoldDrop, HealthDrop, AbilityDrop, BossDrop, CurrencyDrop, SafeDrop, ObjectiveDrop,
           CrateAbilityDrop, BoneDrop, DinoBlueSnackDrop, DinoRedSnackDrop, DinoYellowSnackDrop, DinoGreenSnackDrop,
           ShadowEssence, BloodBag, FrostBomb, MagnetDrop, BombDrop, InvulnerabilityDrop, TimeStopDrop,
           ChainLightningDrop);

struct DropDefinition : VersionContentDefinition {
    Asset3DKeyDefinition PrefabAsset;
    DropType DropType{};
    Selection<ICurrencyDefinition> OptionalCurrency;
    float DropCollectionDelay = 0;  // Seconds after landing during which it cannot be collected.
    Asset2DKeyDefinition OptionalIcon;

    static void Describe(TypeBuilder<DropDefinition> type);
};

/// An entry of a drop list. One roll serves the whole list: the rarest entry that it reaches is dropped.
struct DropMappedItem {
    float Chance = 0;  // Percent.
    int32_t Value = 0;
    Selection<IDropDefinition> Drop;

    static void Describe(TypeBuilder<DropMappedItem> type);
};

/// One size of drop, worth `Threshold`.
struct DropPoolItem {
    float Threshold = 0;
    Selection<IDropDefinition> DropDefinition;

    static void Describe(TypeBuilder<DropPoolItem> type);
};

/// How a stream of experience or gold becomes drops.
struct DropPoolSettings {
    float GlobalMultiplier = 1;
    int32_t MapDropLimit = 100;
    std::vector<DropPoolItem> Thresholds;  // Ascending.
    float OverflowDropThreshold = 100;     // What gathers while the map is full becomes one drop at this amount.
    Selection<IDropDefinition> OverflowDropDefinition;

    static void Describe(TypeBuilder<DropPoolSettings> type);
};

struct DestructibleDefinition : VersionContentDefinition {
    Asset3DKeyDefinition PrefabAddressable;
    Asset2DKeyDefinition HealthBarAsset;
    int32_t Health = 0;
    float KnockbackResistance = 0;
    int32_t Side = 0;  // 1 is the hero's, 2 the enemies'.
    bool Respawnable = false;
    float RespawnTime = 0;
    std::vector<DropMappedItem> Drops;
    float DropGoldMin = 0;
    float DropGoldMax = 0;

    static void Describe(TypeBuilder<DestructibleDefinition> type);
};

enum class LootsplosionDirection { Random, ToPlayer, Angle };
ENUM_NAMES(LootsplosionDirection, Random, ToPlayer, Angle);

enum class LootsplosionType { Chest, Enemy_1, Enemy_2, Elite_Boss_1, Elite_Boss_2, Destructible, Default };
ENUM_NAMES(LootsplosionType, Chest, Enemy_1, Enemy_2, Elite_Boss_1, Elite_Boss_2, Destructible, Default);

/// The flight of loot from its source to the ground.
struct LootsplosionDefinition : VersionContentDefinition {
    float RadiusMin = 0;
    float RadiusMax = 0;
    float Duration = 0;
    float JumpPower = 0;
    LootsplosionDirection Direction{};
    float Angle = 0;  // Degrees.
    float AngleDispersion = 0;
    Asset3DKeyDefinition AssetAnimationPrefab;  // Holds the curves of the flight.

    static void Describe(TypeBuilder<LootsplosionDefinition> type);
};

struct LootsplosionStatus {
    LootsplosionType Type{};
    Selection<ILootsplosionDefinition> Definition;

    static void Describe(TypeBuilder<LootsplosionStatus> type);
};

/// How carried drops fly into an objective.
struct ADropTransferAnimationDefinition : SerializableObject {
    static void Describe(TypeBuilder<ADropTransferAnimationDefinition> type);
};

struct ObjectDropTransferAnimationDefinition : ADropTransferAnimationDefinition {
    std::string AnimationParametersSO;

    static void Describe(TypeBuilder<ObjectDropTransferAnimationDefinition> type);
};

enum class PowerUpType { Magnet, Bomb, Invulnerability, TimeStop, ChainLightning };
ENUM_NAMES(PowerUpType, Magnet, Bomb, Invulnerability, TimeStop, ChainLightning);

struct PowerUpsDropDefinition {
    PowerUpType PowerUpType{};
    Selection<IDropDefinition> DropDefinition;
    float DropThreshold = 0;  // The pool value at which it drops.

    static void Describe(TypeBuilder<PowerUpsDropDefinition> type);
};

struct PowerUpsDefinition {
    using PowerUpsDropDefinition = Tarnwick::PowerUpsDropDefinition;

    std::vector<PowerUpsDropDefinition> PowerUpDrops;  // At most one of each type.
    float DropValuePerEnemy = 0;
    Ref<IStatusDefinition> InvulnerabilityShield;
    Ref<IStatusDefinition> StunStatus;
    Ref<IStatusDefinition> ChainStatus;
    float BombBossDamagePercentage = 0;
    float TimeStopRadius = 0;

    static void Describe(TypeBuilder<PowerUpsDefinition> type);
};

namespace PowerUpsUtils {
std::optional<DropType> ToDropType(PowerUpType type);
std::optional<PowerUpType> ToPowerUpType(DropType type);
}  // namespace PowerUpsUtils

void RegisterDropDefinitions();

}  // namespace Tarnwick
