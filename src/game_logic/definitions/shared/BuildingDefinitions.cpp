/*
 * Describes buildings to the type system and works out what a player's buildings grant. A building
 * entity stores a level and a selection of its definition; LevelsOf resolves that selection and
 * returns one entry per level, whichever format the definition uses. The functions in
 * BuildingExtensions build on it and differ in which levels they read: all reached ones, only the
 * current one, or all of them with a flag. Levels count from zero, so a building at LevelState 0
 * has already reached entry 0.
 */
#include "game_logic/definitions/shared/BuildingDefinitions.h"

#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/IVersionContent.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// The older format's level: ability trees and nothing else. LevelUpBattleRewards adds abilities
// and bonuses.
void LevelUpRewards::Describe(TypeBuilder<LevelUpRewards> type) {
    type.Fields(FIELD(AbilityTrees));
}

void BuildingBonusSetup::Describe(TypeBuilder<BuildingBonusSetup> type) {
    type.Fields(FIELD(IconKey), FIELD(Bonus));
}

void LevelUpBattleRewards::Describe(TypeBuilder<LevelUpBattleRewards> type) {
    type.Fields(FIELD(AbilityTrees), FIELD(Abilities), FIELD(Bonuses));
}

void ABuildingType::Describe(TypeBuilder<ABuildingType> type) {
    type.Base<SerializableObject>().Polymorphic();
}

void BattleBonusBuilding::Describe(TypeBuilder<BattleBonusBuilding> type) {
    type.Base<ABuildingType>().Fields(FIELD(LevelUpRewards));
}

void FeatureBuilding::Describe(TypeBuilder<FeatureBuilding> type) {
    type.Base<ABuildingType>().Fields(FIELD(FeatureRedirectionPlacementId), FIELD(UnlockedFeature));
}

void BuildingDefinition::Describe(TypeBuilder<BuildingDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(DisplayName).With(HoldsTextKey{}), FIELD(Requirement),
                                                 FIELD(MaxLevel), FIELD(Price), FIELD(PriceScalableDefinition),
                                                 FIELD(BuildingType), FIELD(LevelUpRewards));
}

void BuildingLevelRequirement::Describe(TypeBuilder<BuildingLevelRequirement> type) {
    type.Base<ANumericUnlockRequirement>().Fields(FIELD(BuildingSelection));
}

void BuildingEntity::Describe(TypeBuilder<BuildingEntity> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Definition), FIELD(LevelState).NeverNegative());
}

namespace {

/// What each level of the building grants, the older format included.
std::vector<LevelUpBattleRewards> LevelsOf(const IBuildingEntity& building, IVersionContent& content) {
    const auto definition = content.Find(building.Definition);
    // An unresolved definition or a negative level grants nothing, which also lets callers index
    // by LevelState once they know the list is not empty.
    if (!definition || building.LevelState < 0) return {};
    // A battle bonus building brings its own list, and the definition's LevelUpRewards is then not
    // read.
    if (const auto bonusBuilding = As<BattleBonusBuilding>(definition->BuildingType))
        return bonusBuilding->LevelUpRewards;
    // Any other building type, such as FeatureBuilding, grants no battle rewards. Only a
    // definition without a type falls through to the older format.
    if (definition->BuildingType) return {};

    std::vector<LevelUpBattleRewards> levels;
    // Abilities and Bonuses stay empty, so older buildings contribute trees only.
    for (const auto& level : definition->LevelUpRewards) levels.push_back({.AbilityTrees = level.AbilityTrees});
    return levels;
}

// Cuts the list after the current level: with five entries and LevelState 2, entries 0 to 2
// remain. A level beyond the end keeps the whole list.
std::vector<LevelUpBattleRewards> ReachedLevelsOf(const IBuildingEntity& building, IVersionContent& content) {
    auto levels = LevelsOf(building, content);
    // The clamp matters for negative levels. At LevelState -5 the list is empty, 0 > -5 holds, and
    // -4 would turn into an enormous size without it.
    if (std::ssize(levels) > building.LevelState) levels.resize(std::max(building.LevelState + 1, 0));
    return levels;
}

void AppendTrees(const LevelUpBattleRewards& level, IVersionContent& content,
                 std::vector<Ref<IAbilityTreeDefinition>>& trees) {
    for (const auto& selection : level.AbilityTrees) {
        // Selections that do not resolve in this content are skipped, so the result can be shorter
        // than the level's list.
        if (auto tree = content.Find(selection)) trees.push_back(std::move(tree));
    }
}

}  // namespace

namespace BuildingExtensions {

// Goes building by building and upwards through the levels. A tree granted more than once appears
// more than once; the map overload below removes the repeats.
std::vector<Ref<IAbilityTreeDefinition>> GetLevelUpAbilityTrees(const std::vector<Ref<IBuildingEntity>>& buildings,
                                                                IVersionContent& content) {
    std::vector<Ref<IAbilityTreeDefinition>> trees;
    for (const auto& building : buildings) {
        for (const auto& level : ReachedLevelsOf(*building, content)) AppendTrees(level, content, trees);
    }
    return trees;
}

OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> GetLevelUpAbilityTrees(const BuildingMap& buildings,
                                                                        IVersionContent& content) {
    OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> trees;
    for (const auto& tree : GetLevelUpAbilityTrees(buildings.Values(), content)) {
        // The first occurrence of an id fixes its position; later ones are dropped.
        if (!trees.contains(tree->Id)) trees.Add(tree->Id, tree);
    }
    return trees;
}

// Gives what the current level itself adds, without the levels before it. At LevelState 2 that is
// entry 2 alone, and past the last entry it is nothing.
std::vector<Ref<IAbilityTreeDefinition>> GetCurrentLevelUpAbilityTreeDefinitions(const IBuildingEntity& building,
                                                                                 IVersionContent& content) {
    const auto levels = LevelsOf(building, content);
    std::vector<Ref<IAbilityTreeDefinition>> trees;
    // The emptiness check also covers negative levels, since -1 would pass the size comparison but
    // must not be used as an index.
    if (!levels.empty() && building.LevelState < std::ssize(levels))
        AppendTrees(levels[building.LevelState], content, trees);
    return trees;
}

std::vector<int64_t> GetCurrentLevelUpAbilityTreeIds(const IBuildingEntity& building, IVersionContent& content) {
    std::vector<int64_t> ids;
    for (const auto& tree : GetCurrentLevelUpAbilityTreeDefinitions(building, content)) ids.push_back(tree->Id);
    return ids;
}

// Reads all levels instead of only the reached ones, so abilities still to be unlocked are listed
// too, with their flag false.
OrderedMap<int64_t, UnlockableAbility> GetLevelUpUnlockableAbilities(const BuildingMap& buildings,
                                                                     IVersionContent& content) {
    OrderedMap<int64_t, UnlockableAbility> abilities;
    for (const auto& building : buildings.Values()) {
        const auto levels = LevelsOf(*building, content);
        for (int level = 0; level < std::ssize(levels); ++level) {
            for (const auto& selection : levels[level].Abilities) {
                const auto ability = content.Find(selection);
                // The first mention of an ability decides its flag. Levels run upwards, so within
                // one building that is the lowest level listing it.
                if (!ability || abilities.contains(ability->Id)) continue;
                // At LevelState 1, abilities of levels 0 and 1 are flagged true and those of level
                // 2 false.
                abilities.Add(ability->Id, {ability, building->LevelState >= level});
            }
        }
    }
    return abilities;
}

// Repeats are kept on purpose of the sum: a bonus granted by two reached levels is returned twice.
std::vector<Ref<IGearBonus>> GetLevelUpBonuses(const BuildingMap& buildings, IVersionContent& content) {
    std::vector<Ref<IGearBonus>> bonuses;
    for (const auto& building : buildings.Values()) {
        for (const auto& level : ReachedLevelsOf(*building, content)) {
            for (const auto& setup : level.Bonuses) {
                // A setup may have no bonus set; leaving it out spares callers a null check.
                if (setup.Bonus) bonuses.push_back(setup.Bonus);
            }
        }
    }
    return bonuses;
}

}  // namespace BuildingExtensions

// The structs for a single level and for a bonus setup are not listed, as they are plain values
// inside other types.
void RegisterBuildingDefinitions() {
    RegisterDefinitions<BuildingDefinition>();
    RegisterTypes<BattleBonusBuilding, FeatureBuilding, BuildingLevelRequirement, BuildingEntity>();
}

}  // namespace Tarnwick
