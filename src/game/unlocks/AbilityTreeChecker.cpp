/*
 * Works out which ability trees are open by joining two sources: the trees that building levels
 * grant and the trees that progression unlocks. Both public methods start from the building grants
 * and then ask the progression service for the rest. Either service may be absent, in which case
 * its share is empty.
 */
#include "game/unlocks/AbilityTreeChecker.h"

#include "framework/core/CommonLocator.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"

namespace Tarnwick {

namespace {

OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> GrantedByBuildings(IVersionContent& content) {
    const auto buildings = CommonLocator::TryGet<IBuildingApi>();
    if (!buildings) return {};
    return BuildingExtensions::GetLevelUpAbilityTrees(buildings->GetAllBuildings(), content);
}

}  // namespace

std::vector<Ref<IAbilityTreeDefinition>> AbilityTreeChecker::GetUnlockedAbilityTreesForBattle(
    IVersionContent& versionContent, const std::vector<Selection<IAbilityTreeDefinition>>& pool,
    std::vector<Ref<IAbilityTreeDefinition>>* sourceAbilities) {
    const auto granted = GrantedByBuildings(versionContent);
    const auto progression = CommonLocator::TryGet<IProgressionUnlockApi>();
    // One probe serves the whole pool; its Selection is overwritten before each check.
    const auto probe = Make<UnlockableAbilityTreeSelection>();
    std::vector<Ref<IAbilityTreeDefinition>> result =
        sourceAbilities ? *sourceAbilities : std::vector<Ref<IAbilityTreeDefinition>>{};
    for (const auto& selection : pool) {
        // A grant by a building settles it, so such a tree is taken without asking progression,
        // and even when that service is absent.
        if (const auto* tree = granted.Find(selection.DefinitionId)) {
            result.push_back(*tree);
            continue;
        }
        probe->Selection = selection;
        if (!progression || !progression->CheckUnlockable(probe)) continue;
        if (auto definition = versionContent.Find<AbilityTreeDefinition>(selection))
            result.push_back(std::move(definition));
    }
    // The caller's list ends up equal to the returned one: its old entries first, then the open
    // trees of the pool.
    if (sourceAbilities) *sourceAbilities = result;
    return result;
}

OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> AbilityTreeChecker::GetAllUnlockedAbilityTreeDefinitions(
    IVersionContent& versionContent) {
    auto trees = GrantedByBuildings(versionContent);
    const auto progression = CommonLocator::TryGet<IProgressionUnlockApi>();
    if (!progression) return trees;
    for (const auto& unlocked :
         progression->GetAllUnlockedFeatures<UnlockableAbilityTreeSelection>({UnlockableState::Seen})) {
        // A building's tree wins over an unlock with the same id. An unlock whose definition the
        // content does not hold is left out below.
        if (trees.Find(unlocked->Selection.DefinitionId)) continue;
        if (auto definition = versionContent.Find<AbilityTreeDefinition>(unlocked->Selection))
            trees.Add(unlocked->Selection.DefinitionId, std::move(definition));
    }
    return trees;
}

}  // namespace Tarnwick
