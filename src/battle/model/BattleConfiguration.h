// Everything that is fixed for one battle, flattened from the definitions and the player's equipment. It is built
// before the world and registered with it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/Fwd.h"
#include "battle/model/stats/AbilityTree.h"
#include "battle/model/stats/BattleBonuses.h"
#include "ecs/IECSService.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "platform/math/Vector.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

struct MinigameMapping;
using ElementTable = std::vector<std::vector<float>>;

/// The player's side of a battle. The battle screen gathers it from the client APIs, so the simulation needs none of
/// them.
struct BattleLoadout {
    Ref<IPlayerDefinition> PlayerDefinition;  // A copy, with the computed attack and health.
    Ref<IPlayerWeaponDefinition> PlayerWeaponDefinition;
    Ref<ISkinDefinition> SkinDefinition;
    BattleBonuses BattleBonus{};
    Ref<IActiveStage> ActiveStage;  // The run as last saved; the hero's stats take what a resumed battle restores.
    std::vector<Ref<IGearBonus>> UnlockedGearBonuses;
    std::vector<Ref<IGearBonus>> UnlockedRuneBonuses;
    std::vector<Ref<IGearBonus>> UnlockedArtifactBonuses;
    std::vector<Ref<IGearBonus>> UnlockedBuildingBonuses;
    OrderedMap<int64_t, Ref<IMinionDefinition>> MinionFamilySelections;  // By family id.
    OrderedMap<int64_t, float> BountyBonusDamage;                        // A fraction, by enemy id.
    std::vector<Ref<IEventSpawnConfiguration>> EventEnemies;
    Ref<Tarnwick::ElementalDungeonModel> ElementalDungeonModel;
    std::optional<EntityElement> DungeonElement;  // Replaces every enemy's.
    Ref<IMinigameSettings> EndMinigameSettings;
    int32_t StageOrder = 0;  // The stage's number in its chapter.
    ProgressMode Mode{};
    bool StageNeverFinished = true;
    /// Whether the buildings allow an ability.
    std::function<bool(const IAbilityDefinition&)> IsAbilityUnlocked = [](const IAbilityDefinition&) { return true; };
};

struct BattleSetup {
    Ref<IStageDefinition> Stage;
    Ref<IChapterDefinition> Chapter;
    BattleLoadout Loadout{};
    std::vector<Ref<IAbilityTreeDefinition>> StartingAbilityTrees;
    /// Which trees of the global definition's lists take part.
    std::function<bool(const IAbilityTreeDefinition&)> IsTreeUnlocked = [](const IAbilityTreeDefinition&) {
        return true;
    };
    OrderedMap<EntityElement, float> RuneElementModifiers;
    /// Attack and health, in place of the enemy set-up's own.
    std::optional<std::pair<float, float>> GlobalStatMultiplierOverride;
    float GoldMultiplier = 1;
};

struct BattleConfiguration : virtual IECSService, BattleLoadout {
    /// None, with an error logged, when the stage's global definition is missing.
    static Ref<BattleConfiguration> CreateInstance(const BattleSetup& setup);
    /// The minigame that ends a battle of the base mode, or none. No settings read as none.
    static Ref<IMinigameSettings> GetOptionalMinigame(const MinigameMapping* minigames, Tarnwick::ProgressMode mode);
    BattleConfiguration() = default;
    BattleConfiguration(const BattleSetup& setup, const IGlobalBattleDefinition& global);

    int64_t StageDefinitionId = 0;
    std::string StageNameInternal;
    std::string Environment;
    std::string Playlist;
    int32_t ChapterOrder = 0;
    ProgressMode ProgressMode{};
    Vector3 StartingPos{};
    Vector3 StartingRotation = Vector3(0, -180, 0);
    Ref<IStageEnemiesDefinition> Enemies;  // The battle's own copy.
    float LevelDuration = 0;
    int32_t AmountOfSafes = 0;
    bool GoldRushOnEnd = false;
    bool GoldRushScalingByEnemySetup = false;
    bool TestingLevel = false;
    std::vector<Selection<IAbilityDefinition>> AbilitiesAfterLimit;
    std::vector<std::string> AdCutsceneAssetNames;
    std::vector<Vector3> ObjectivePositions;

    float DyingTime = 0;
    float BossWarningPeriod = 0;
    float MaxEnemyDistance = 0;
    float GracePeriodReteleport = 0;
    float PoisonTickInterval = 0;
    float PoisonPowerMultiplier = 0;
    float HealthRegenTickInterval = 0;
    float BerserkAttackMultiplier = 0;
    float BerserkAttackSpeedMultiplier = 0;
    bool SkipPlayerCreation = false;
    std::vector<int32_t> ReviveGemsCosts;
    std::string DamageFadeOutAssetKey;
    std::string HealFadeOutAssetKey;
    std::string BossDeathEffectAssetKey;
    std::string EnemyDeathEffectAssetKey;
    std::string MinionDeathEffectAssetKey;
    std::string DestructibleHealthBarAssetKey;
    ElementTable ElementModifiers{};            // By the attacker's element, then the victim's; with the runes.
    ElementTable UnmodifiedElementModifiers{};  // For damage to the hero's side.
    Ref<ShadowSetConfiguration> ShadowSet;
    Ref<VampireSetConfiguration> VampireSet;
    Ref<LichLordSetConfiguration> LichLordSet;
    Ref<Tarnwick::WinterSetConfiguration> WinterSetConfiguration;
    Ref<Tarnwick::ShamanSetConfiguration> ShamanSetConfiguration;
    Ref<Tarnwick::DinoSetConfiguration> DinoSetConfiguration;
    Ref<Tarnwick::PowerUpsConfiguration> PowerUpsConfiguration;

    Ref<IStageXpDefinition> XpTable;
    bool NewSkillSystem = false;
    bool DoNotEvolve = false;
    std::vector<Ref<IAbilityTree>> AbilityTrees;
    std::vector<AbilityPool> AbilityPools;
    std::vector<AbilityPoolType> EliteChestPool;
    std::vector<AbilityPoolType> CratePool;
    Ref<PreBattleBoostDefinition> PreBattleBoost;
    std::vector<AbilityPoolType> PreBattleBoostPool;
    std::vector<RaritySettings> abilityRarities;
    float BonusTreeWeight = 0;
    float BonusTreeUnownedWeight = 0;

    float PlayerHpMercyBorder = 0;
    float PlayerHpMercyMultiplier = 0;
    float DropCollectionDuration = 0;
    float WavePauseCollectionDuration = 0;  // Never 0.
    DropPoolSettings XpDropSettings{};
    DropPoolSettings GoldDropSettings{};
    float GoldCapPerStage = 0;
    Ref<IStageEnemiesDefinition> GoldRushEnemies;  // Only with GoldRushOnEnd.
    float GoldRushGoldCap = 0;
    DropPoolSettings GoldRushGoldDropSettings{};
    float GoldRushDropCollectionDuration = 0;
    float GoldRushDropRangeMultiplier = 0;
    int32_t EndMinigameMaxGold = 0;
    OrderedMap<LootsplosionType, Ref<ILootsplosionDefinition>> Lootsplosions;
    OrderedMap<int64_t, int32_t> ObjectiveDropsCarryCapacity;  // By drop id.

private:
    void ReadStage(const BattleSetup& setup);
    void ReadRules(const IGlobalBattleDefinition& global);
    void ReadAbilities(const BattleSetup& setup, const IGlobalBattleDefinition& global);
    void ReadLoot(const BattleSetup& setup, const IGlobalBattleDefinition& global);
};

}  // namespace Tarnwick
