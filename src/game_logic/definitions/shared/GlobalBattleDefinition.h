// The battle-wide rules that every stage points to.
#pragma once

#include <cstdint>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct StageXpDefinition : VersionContentDefinition {
    int32_t MaxLevel = 0;
    std::vector<int32_t> XpToNextLevel;  // Entry i leads from level i + 1 to level i + 2.

    static void Describe(TypeBuilder<StageXpDefinition> type);
};

namespace StageXpDefinitionExtensions {
/// The entry at index `level`; the last one repeats.
int32_t XpToNextLevel(const IStageXpDefinition& table, int32_t level);
}  // namespace StageXpDefinitionExtensions

struct GoldRushSettings {
    Selection<IStageEnemiesDefinition> GlobalGoldRush;  // For a stage with no set-up of its own.
    float GoldCapacityMultiplier = 0;
    float DropRangeMultiplier = 0;
    float DropCollectionDuration = 0;
    DropPoolSettings GoldDropSettings{};

    static void Describe(TypeBuilder<GoldRushSettings> type);
};

struct ElementalTable {
    std::vector<std::vector<float>> Modifiers;  // By the source's element, then the victim's. Empty means 1 throughout.

    static void Describe(TypeBuilder<ElementalTable> type);
};

struct CameraDefinition {
    Vector3Serializable Position{};
    Vector3Serializable EulerRotation{};  // Degrees.

    static void Describe(TypeBuilder<CameraDefinition> type);
};

struct PreBattleBoostDefinition : SerializableObject {
    Ref<IRequirement> Requirement;  // Obsolete.
    Selection<IAdActivityDefinition> AdActivity;
    std::vector<AbilityPoolType> AbilityPools;

    static void Describe(TypeBuilder<PreBattleBoostDefinition> type);
};

struct GlobalBattleDefinition : VersionContentDefinition {
    Selection<IStageXpDefinition> XpTable;
    float DyingTime = 0;  // Seconds for which a body stays.
    float DropCollectionDuration = 0;
    float WavePauseCollectionDuration = 0;
    float PlayerHpMercyBorder = 0;  // At or below this share of health, health drops are likelier.
    float PlayerHpMercyMultiplier = 0;
    std::vector<Selection<IAbilityTreeDefinition>> Abilities;  // Each takes part once it is unlocked.
    std::vector<AbilityPoolSelection> SpecialAbilityPools;
    std::vector<AbilityPoolType> EliteChestPool;
    std::vector<AbilityPoolType> CratePool;
    bool DoNotEvolve = false;
    DropPoolSettings XpDropSettings{};
    GoldRushSettings GoldRush{};
    float BossWarningPeriod = 0;
    float MaxEnemyDistance = 0;  // An enemy beyond it for the grace period is brought back.
    float GracePeriodReteleport = 0;
    AssetKeyDefinition DestructibleHealthBar;
    AssetKeyDefinition BossDeathEffect;
    AssetKeyDefinition DamageFadeOut;
    AssetKeyDefinition HealFadeOut;
    AssetKeyDefinition DemonDeathParticle;
    AssetKeyDefinition MinionDeathParticle;
    bool SkipPlayerCreation = false;
    std::vector<Selection<IAdActivityDefinition>>
        InBattleAdActivities;  // Their counters are reset when a stage starts.
    ShadowSetDefinition ShadowSetConfiguration{};
    VampireSetDefinition VampireSetDefinition{};
    LichLordSetDefinition LichLordSetDefinition{};
    WinterSetDefinition WinterSetDefinition{};
    ShamanSetDefinition ShamanSetDefinition{};
    DinoSetDefinition DinoSetDefinition{};
    PowerUpsDefinition PowerUpsDefinition{};
    float PoisonerRange = 5;  // Obsolete: the Shaman set has its own.
    float PoisonTickInterval = 1;
    float PoisonPowerMultiplier = 0.2f;
    float HealthRegenTickInterval = 1;
    float BerserkAttackMultiplier = 2;
    float BerserkAttackSpeedMultiplier = 2;
    ElementalTable ElementModifiers{};
    std::vector<LootsplosionStatus> Lootsplosions;
    std::vector<int32_t> ReviveGemCosts;  // By revives so far; the last repeats.
    bool NewSkillSystem = false;          // Offers are weighted by rarity.
    std::vector<RaritySettings> RaritySettingsList;
    float WeightToOwnedTreesMultiplicator = 1;
    float WeightToUnownedTreesMultiplier = 1;
    std::vector<ObjectiveDropLimit> ObjectiveDropsCarryCapacity;
    Ref<Tarnwick::PreBattleBoostDefinition> PreBattleBoostDefinition;

    static void Describe(TypeBuilder<GlobalBattleDefinition> type);
};

void RegisterGlobalBattleDefinition();

}  // namespace Tarnwick
