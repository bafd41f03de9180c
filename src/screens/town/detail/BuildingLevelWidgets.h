// What one level of a battle-bonus building unlocks, as a widget: the compact one on the building's reward track, with
// icons, bonus texts and a button for the level's details, and the detailed one of the level dialog. Both are pooled
// and set up again for each level that they show; the reward track tells them whether the building has reached it.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "data/assets/Poolable.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "runtime/Task.h"
#include "ui/utilities/UIContentLoader.h"
#include "ui/utilities/UIProgressRewards.h"

namespace Quorvel {
class GraphicMaterial;
class RectTransform;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

class AbilityUnlockWidget;
class BonusUnlockWidget;

class ABuildingLevelWidget : public Poolable {
public:
    static void Describe(TypeBuilder<ABuildingLevelWidget> type);

    virtual Task<Ref<ABuildingLevelWidget>> Setup(LevelUpBattleRewards rewards, bool unlocked) = 0;
    virtual Task<Ref<ABuildingLevelWidget>> Refresh(bool unlocked) = 0;

    /// As the last set-up or refresh gave it.
    bool IsUnlocked = false;
};

/// The reward track's bar, with a level widget at the height of each level.
class UIBuildingProgressRewards final : public UIProgressRewards<ABuildingLevelWidget> {
public:
    static void Describe(TypeBuilder<UIBuildingProgressRewards> type);
};

/// A tree of a level, with those of its abilities that the level unlocks (none when it grants the tree whole).
using AbilityUnlockEntry = std::pair<Ref<IAbilityTreeDefinition>, std::vector<Ref<IAbilityDefinition>>>;

/// A level on the reward track: a row of icons for each ability tree, a row for each bonus, and the detail button. A
/// locked level draws its icons with the disabled material and its bonus texts in their disabled look.
class BuildingLevelWidget final : public ABuildingLevelWidget {
public:
    static void Describe(TypeBuilder<BuildingLevelWidget> type);

    Task<Ref<ABuildingLevelWidget>> Setup(LevelUpBattleRewards rewards, bool unlocked) override;
    /// Costs nothing when the lock state has not changed since the look was last applied.
    Task<Ref<ABuildingLevelWidget>> Refresh(bool unlocked) override;
    Task<> SetupAbilities(LevelUpBattleRewards rewards);
    Task<> SetupBonuses(std::vector<BuildingBonusSetup> bonuses);

    /// The rows of a level's abilities: single abilities grouped by the tree that the map gives them, in the order in
    /// which their trees first appear, then the trees granted whole; a tree shows once, with its abilities.
    static std::vector<AbilityUnlockEntry> AbilityEntries(
        const LevelUpBattleRewards& rewards, const OrderedMap<int64_t, Ref<IAbilityTreeDefinition>>& abilityIdToTree);

    /// Bound by the reward track to open the level's dialog.
    Ref<UIButton> LevelDetailButton;

private:
    Ref<RectTransform> abilityUnlockContainer;
    Ref<AbilityUnlockWidget> abilityUnlockTemplate;
    Ref<RectTransform> bonusUnlockContainer;
    Ref<BonusUnlockWidget> bonusUnlockTemplate;
    Ref<GraphicMaterial> disabledMaterial;
    UIContentLoader<AbilityUnlockWidget> abilitiesWidgets;
    UIContentLoader<BonusUnlockWidget> bonusesWidgets;
    /// The lock state whose look was applied last; none after a set-up begins.
    std::optional<bool> prevUnlocked;
};

void RegisterBuildingLevelWidgets();

}  // namespace Tarnwick
