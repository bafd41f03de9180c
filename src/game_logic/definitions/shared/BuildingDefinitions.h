// The buildings of the town, the player's record of each, and what their levels add to a battle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// The older format of one level's rewards.
struct LevelUpRewards {
    std::vector<Selection<IAbilityTreeDefinition>> AbilityTrees;

    static void Describe(TypeBuilder<LevelUpRewards> type);
};

struct BuildingBonusSetup {
    Asset2DKeyDefinition IconKey;
    Ref<IGearBonus> Bonus;

    static void Describe(TypeBuilder<BuildingBonusSetup> type);
};

struct LevelUpBattleRewards {
    std::vector<Selection<IAbilityTreeDefinition>> AbilityTrees;
    std::vector<Selection<IAbilityDefinition>> Abilities;  // Locked in battle until this level.
    std::vector<BuildingBonusSetup> Bonuses;

    static void Describe(TypeBuilder<LevelUpBattleRewards> type);
};

struct ABuildingType : SerializableObject {
    static void Describe(TypeBuilder<ABuildingType> type);
};

struct BattleBonusBuilding : ABuildingType {
    std::vector<LevelUpBattleRewards> LevelUpRewards;  // Entry i is granted from level i on.

    static void Describe(TypeBuilder<BattleBonusBuilding> type);
};

/// From level 1 on it unlocks a feature, and leads to it.
struct FeatureBuilding : ABuildingType {
    std::string FeatureRedirectionPlacementId;
    Selection<IUnlockableDefinition> UnlockedFeature;

    static void Describe(TypeBuilder<FeatureBuilding> type);
};

struct BuildingDefinition : VersionContentDefinition {
    std::string DisplayName;
    Ref<IRequirement> Requirement;
    std::optional<int32_t> MaxLevel;
    std::vector<Ref<CurrencyTransactionDefinition>> Price;
    Selection<IScalableDefinition> PriceScalableDefinition;  // Empty means a fixed price.
    Ref<IBuildingType> BuildingType;
    std::vector<Tarnwick::LevelUpRewards> LevelUpRewards;  // Read only when there is no BuildingType.

    static void Describe(TypeBuilder<BuildingDefinition> type);
};

/// Never holds without a record of the building.
struct BuildingLevelRequirement : ANumericUnlockRequirement {
    Selection<IBuildingDefinition> BuildingSelection;

    static void Describe(TypeBuilder<BuildingLevelRequirement> type);
};

struct BuildingEntity : SerializableObjectWithId {
    int64_t UserId = 0;
    Selection<IBuildingDefinition> Definition;
    int32_t LevelState = 0;

    static void Describe(TypeBuilder<BuildingEntity> type);
};

/// A player's records by the id of their definition.
using BuildingMap = OrderedMap<int64_t, Ref<IBuildingEntity>>;

struct UnlockableAbility {
    Ref<IAbilityDefinition> Definition;
    bool Unlocked = false;
};

/// References that do not resolve are passed over.
namespace BuildingExtensions {
/// The trees of every level reached, duplicates kept.
std::vector<Ref<IAbilityTreeDefinition>> GetLevelUpAbilityTrees(const std::vector<Ref<IBuildingEntity>>& buildings,
                                                                IVersionContent& content);
OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> GetLevelUpAbilityTrees(const BuildingMap& buildings,
                                                                        IVersionContent& content);
std::vector<Ref<IAbilityTreeDefinition>> GetCurrentLevelUpAbilityTreeDefinitions(const IBuildingEntity& building,
                                                                                 IVersionContent& content);
std::vector<int64_t> GetCurrentLevelUpAbilityTreeIds(const IBuildingEntity& building, IVersionContent& content);
/// Every ability that a building names, by id. An ability that none names is never locked.
OrderedMap<int64_t, UnlockableAbility> GetLevelUpUnlockableAbilities(const BuildingMap& buildings,
                                                                     IVersionContent& content);
std::vector<Ref<IGearBonus>> GetLevelUpBonuses(const BuildingMap& buildings, IVersionContent& content);
}  // namespace BuildingExtensions

void RegisterBuildingDefinitions();

}  // namespace Tarnwick
