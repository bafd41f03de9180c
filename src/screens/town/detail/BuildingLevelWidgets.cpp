/*
 * Fills a compact level widget with one row for each ability tree and one for each bonus, then
 * draws them as locked or unlocked. A set-up loads both groups side by side, stacks the bonuses
 * under the abilities once the heights are known, and ends in a refresh. The refresh remembers the
 * state it last applied and skips the work if nothing changed, so a set-up has to forget that
 * state first.
 */
#include "screens/town/detail/BuildingLevelWidgets.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/RectTransform.h"
#include "runtime/TypeInfo.h"
#include "screens/town/detail/LevelUnlockComponents.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

// Tests the object's own flag, which the two set-up steps write, and not whether its parents are
// active.
bool IsActive(const Ref<RectTransform>& rect) {
    return rect && rect->GetSceneObject()->IsActiveSelf();
}

void SetMaterial(const Ref<UIAddressableImage>& image, const Ref<GraphicMaterial>& material) {
    if (image) image->Material = material;
}

}  // namespace

void ABuildingLevelWidget::Describe(TypeBuilder<ABuildingLevelWidget> type) {
    type.Base<Poolable>();
}

void UIBuildingProgressRewards::Describe(TypeBuilder<UIBuildingProgressRewards> type) {
    type.Base<AProgressRewards>();
}

void BuildingLevelWidget::Describe(TypeBuilder<BuildingLevelWidget> type) {
    type.Base<ABuildingLevelWidget>().Fields(FIELD(abilityUnlockContainer), FIELD(abilityUnlockTemplate),
                                             FIELD(bonusUnlockContainer), FIELD(bonusUnlockTemplate),
                                             FIELD(disabledMaterial), FIELD(LevelDetailButton));
}

// For example, abilities 11 and 12 of tree A and 21 of tree B, with trees B and C granted whole,
// give A with 11 and 12, B with 21, and C with no abilities.
std::vector<AbilityUnlockEntry> BuildingLevelWidget::AbilityEntries(
    const LevelUpBattleRewards& rewards, const OrderedMap<int64_t, Ref<IAbilityTreeDefinition>>& abilityIdToTree) {
    std::vector<AbilityUnlockEntry> entries;
    // A linear search over the result itself, which keeps the order of first appearance without a
    // second container.
    const auto entryOf = [&entries](const Ref<IAbilityTreeDefinition>& tree) {
        return std::ranges::find_if(entries, [&tree](const AbilityUnlockEntry& entry) { return entry.first == tree; });
    };
    for (const auto& selection : rewards.Abilities) {
        const auto* tree = abilityIdToTree.Find(selection.DefinitionId);
        // An ability that the map doesn't place in a tree has no row to go into and is left out.
        if (!tree || !*tree) continue;
        auto entry = entryOf(*tree);
        if (entry == entries.end()) {
            entries.push_back({*tree, {}});
            // Adding to the vector may move its elements, so the iterator is taken afresh.
            entry = std::prev(entries.end());
        }
        // The tree's row exists by now, so it is shown even if the ability itself doesn't resolve.
        if (selection.IsEmpty()) continue;
        if (const auto ability = selection.GetOrDefault()) entry->second.push_back(ability);
    }
    for (const auto& selection : rewards.AbilityTrees) {
        if (selection.IsEmpty()) continue;
        const auto tree = selection.GetOrDefault();
        if (tree && entryOf(tree) == entries.end()) entries.push_back({tree, {}});
    }
    return entries;
}

Task<Ref<ABuildingLevelWidget>> BuildingLevelWidget::Setup(LevelUpBattleRewards rewards, bool unlocked) {
    const Ref<BuildingLevelWidget> self(this);
    // Newly loaded rows may carry the look of an earlier level; with no remembered state the
    // refresh below can't be skipped.
    prevUnlocked.reset();
    IsUnlocked = unlocked;
    co_await WhenAll(SetupAbilities(rewards), SetupBonuses(rewards.Bonuses));
    if (IsActive(abilityUnlockContainer) && IsActive(bonusUnlockContainer)) {
        // The height read below is only current after this rebuild. At a height of 120 the bonuses
        // are put at y = -120, directly under the abilities, and keep their x.
        Layout::Rebuild(*abilityUnlockContainer);
        const float x = bonusUnlockContainer->GetAnchoredPosition().x;
        bonusUnlockContainer->SetAnchoredPosition({x, -abilityUnlockContainer->GetHeight()});
        // Where the widget lays its rows out itself, its layout has the last word.
        if (const auto own = Cast<RectTransform>(GetTransform())) Layout::Rebuild(*own);
    }
    co_return co_await Refresh(unlocked);
}

Task<> BuildingLevelWidget::SetupAbilities(LevelUpBattleRewards rewards) {
    const Ref<BuildingLevelWidget> self(this);
    if (!abilitiesWidgets && abilityUnlockContainer)
        abilitiesWidgets = UIContentLoader<AbilityUnlockWidget>(abilityUnlockContainer, abilityUnlockTemplate);
    const auto buildings = CommonLocator::TryGet<IBuildingApi>();
    // Without the building API the map is empty: single abilities make no rows, while trees
    // granted whole still do.
    const auto entries = buildings ? AbilityEntries(rewards, buildings->AbilityIdToTreeId())
                                   : AbilityEntries(rewards, OrderedMap<int64_t, Ref<IAbilityTreeDefinition>>());
    if (abilitiesWidgets) {
        co_await abilitiesWidgets.Load(entries, [](Ref<AbilityUnlockWidget> row, const AbilityUnlockEntry& entry) {
            return Task<>(row->Setup(entry.first, entry.second));
        });
    }
    // An empty group is hidden, and the set-up reads this flag to decide whether there are two
    // groups to stack.
    SetActive(abilityUnlockContainer, !entries.empty());
}

Task<> BuildingLevelWidget::SetupBonuses(std::vector<BuildingBonusSetup> bonuses) {
    const Ref<BuildingLevelWidget> self(this);
    if (!bonusesWidgets && bonusUnlockContainer)
        bonusesWidgets = UIContentLoader<BonusUnlockWidget>(bonusUnlockContainer, bonusUnlockTemplate);
    if (bonusesWidgets) {
        co_await bonusesWidgets.Load(bonuses, [](Ref<BonusUnlockWidget> row, const BuildingBonusSetup& bonus) {
            return Task<>(row->Setup(bonus));
        });
    }
    SetActive(bonusUnlockContainer, !bonuses.empty());
}

Task<Ref<ABuildingLevelWidget>> BuildingLevelWidget::Refresh(bool unlocked) {
    IsUnlocked = unlocked;
    const Ref<ABuildingLevelWidget> self(this);
    // An empty optional equals neither true nor false, so the first refresh after a reset goes on.
    if (prevUnlocked == unlocked) co_return self;
    prevUnlocked = unlocked;
    const Ref<GraphicMaterial> material = unlocked ? nullptr : disabledMaterial;
    if (abilitiesWidgets) {
        for (const auto& row : abilitiesWidgets.Widgets()) {
            if (!row) continue;
            // Tree icons and ability icons sit in separate loaders but use the same icon widget,
            // so one loop serves both.
            for (const auto* icons : {&row->AbilityTreeIcons, &row->AbilitiesIcons}) {
                if (!*icons) continue;
                for (const auto& icon : icons->Widgets()) {
                    if (icon) SetMaterial(icon->AbilityTreeIcon, material);
                }
            }
        }
    }
    if (bonusesWidgets) {
        for (const auto& row : bonusesWidgets.Widgets()) {
            if (!row) continue;
            SetMaterial(row->BonusIcon, material);
            if (row->Text) row->Text->SetVisualState(unlocked);
        }
    }
    co_return self;
}

void RegisterBuildingLevelWidgets() {
    RegisterTypes<ABuildingLevelWidget, UIBuildingProgressRewards, BuildingLevelWidget>();
}

}  // namespace Tarnwick
