/*
 * Turns the rewards of one level into text and icon rows and shows them in a dialog that grows and
 * fades in. Showing the dialog stores its data, starts the tweens and passes the rewards to the
 * level widget, which resolves them to plain row data, loads one pooled row widget for each and
 * then applies the locked or unlocked look. Rows are filled completely on each use, since a pooled
 * one may still carry its last content. Hiding runs the tweens back and only then calls the data's
 * cancel action.
 */
#include "screens/town/detail/BuildingLevelDetailDialog.h"

#include "battle/windows/LearnedSkills.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game/widgets/GearBonusLocalizer.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/definitions/shared/GearBonus.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "screens/town/detail/LevelUnlockComponents.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIAddressableImage.h"

namespace Tarnwick {

using LocalizationExtensions::ToLocalized;

namespace {

constexpr float FadeSeconds = 0.16f;
constexpr float HiddenScale = 0.8f;
/// Barely past full size before it settles.
constexpr float GrowOvershoot = 0.05f;

/// The icon of an ability that counts for a row: one whose key is set.
std::string IconOfFirst(const std::vector<Selection<IAbilityDefinition>>& list) {
    // Only the first entry counts: when it resolves to nothing or has no icon key the result is
    // empty, even if a later entry has one.
    if (list.empty()) return {};
    const auto ability = list.front().GetOrDefault();
    return ability ? ability->Icon.Asset2DKey : std::string();
}

// A tree has no texts of its own here; it borrows icon, name and description from a showcase
// ability, the first of the first non-empty list. With no spectral abilities, two demonic ones and
// five plain ones, the first demonic ability stands for the tree.
BuildingRewardDescriptionData TreeRow(const IAbilityTreeDefinition& tree) {
    Ref<IAbilityDefinition> showcase;
    for (const auto* list :
         {&tree.SpectralAbilities, &tree.DemonicAbilities, &tree.SkeletalAbilities, &tree.Abilities}) {
        if (list->empty()) continue;
        showcase = list->front().GetOrDefault();
        // The search ends at the first non-empty list, whether or not its first ability resolves.
        break;
    }
    BuildingRewardDescriptionData row;
    if (!showcase) return row;
    row.IconKey = showcase->Icon.Asset2DKey;
    row.Name = ToLocalized(showcase->DisplayName);
    row.Description = ToLocalized(showcase->Description);
    return row;
}

// The large icon comes from the ability's tree and the small one from the ability itself. Without
// a building API, or for an ability that the map doesn't place in a tree, the large icon's key
// stays empty and the row hides that image.
BuildingRewardDescriptionData AbilityRow(const IAbilityDefinition& ability, IBuildingApi* buildingApi,
                                         IFormattingManager* formattingManager) {
    BuildingRewardDescriptionData row;
    const auto* tree = buildingApi ? buildingApi->AbilityIdToTreeId().Find(ability.Id) : nullptr;
    if (tree && *tree) {
        // Skeletal before demonic here, unlike the tree's own row.
        for (const auto* list : {&(*tree)->SpectralAbilities, &(*tree)->SkeletalAbilities, &(*tree)->DemonicAbilities,
                                 &(*tree)->Abilities}) {
            // Unlike in the tree's own row, a list whose first ability gives no icon key is passed
            // over and the next one is tried.
            row.IconKey = IconOfFirst(*list);
            if (!row.IconKey.empty()) break;
        }
    }
    row.SmallIconKey = ability.Icon.Asset2DKey;
    row.Name = ToLocalized(ability.DisplayName);
    // Both halves must be set for the stat form, text then value; with either one empty the
    // ability's ordinary description is used.
    if (!ability.StatsText.empty() && !ability.StatsValue.empty()) {
        // The game's tables give the value as a text id ("Ability/Value/PlusOne"); a bare number is formatted.
        const std::string& raw = ability.StatsValue;
        const std::string value = raw.find('/') != std::string::npos ? ToLocalized(raw)
                                  : formattingManager
                                      ? formattingManager->FromEnglishNumberToLocalized(raw).GetFinalString()
                                      : raw;
        row.Description = ToLocalized(ability.StatsText) + " " + value;
    } else {
        row.Description = ToLocalized(ability.Description);
    }
    // A set rarity is what switches the dot on; tree and bonus rows leave it unset.
    row.Rarity = ability.Rarity;
    return row;
}

}  // namespace

void BuildingRewardDescriptionWidget::Describe(TypeBuilder<BuildingRewardDescriptionWidget> type) {
    type.Base<Poolable>().Fields(FIELD(icon), FIELD(smallIcon), FIELD(nameLabel), FIELD(descriptionLabel),
                                 FIELD(rarityDot));
}

// The data is taken by value because the coroutine still reads it after its first await, when a
// caller's object could be gone.
Task<Ref<BuildingRewardDescriptionWidget>> BuildingRewardDescriptionWidget::Setup(BuildingRewardDescriptionData data) {
    const Ref<BuildingRewardDescriptionWidget> self(this);
    if (nameLabel) SetLocalized(nameLabel, data.Name);
    if (descriptionLabel) SetLocalized(descriptionLabel, data.Description);
    // Visibility is set both ways, so that a reused row doesn't keep the icon state of its last
    // content.
    SetActive(icon, !data.IconKey.empty());
    if (icon && !data.IconKey.empty()) co_await icon->SetImage(data.IconKey);
    SetActive(smallIcon, !data.SmallIconKey.empty());
    if (smallIcon && !data.SmallIconKey.empty()) co_await smallIcon->SetImage(data.SmallIconKey);
    if (rarityDot) {
        rarityDot->GetSceneObject()->SetActive(data.Rarity.has_value());
        if (data.Rarity) rarityDot->SetupColor(*data.Rarity);
    }
    co_return self;
}

void DetailedBuildingLevelWidget::Describe(TypeBuilder<DetailedBuildingLevelWidget> type) {
    type.Base<ABuildingLevelWidget>().Fields(FIELD(rewardDescriptionWidgetTemplate), FIELD(rewardDescriptionParent),
                                             FIELD(canvasGroup), FIELD(lockedAlpha));
}

std::vector<BuildingRewardDescriptionData> DetailedBuildingLevelWidget::Rows(const LevelUpBattleRewards& rewards,
                                                                             IBuildingApi* buildingApi,
                                                                             IFormattingManager* formattingManager) {
    std::vector<BuildingRewardDescriptionData> rows;
    for (const auto& selection : rewards.AbilityTrees) {
        if (const auto tree = selection.IsEmpty() ? nullptr : selection.GetOrDefault()) rows.push_back(TreeRow(*tree));
    }
    for (const auto& selection : rewards.Abilities) {
        if (const auto ability = selection.IsEmpty() ? nullptr : selection.GetOrDefault())
            rows.push_back(AbilityRow(*ability, buildingApi, formattingManager));
    }
    auto& localizer = BonusUnlockWidget::SharedLocalizer();
    for (const auto& bonus : rewards.Bonuses) {
        // A bonus row has no name, small icon or rarity. A bonus without a definition still makes
        // a row, with its icon and an empty description.
        rows.push_back({.IconKey = bonus.IconKey.Asset2DKey,
                        .Description = bonus.Bonus ? bonus.Bonus->GetDescription(localizer) : std::string()});
    }
    return rows;
}

Task<Ref<ABuildingLevelWidget>> DetailedBuildingLevelWidget::Setup(LevelUpBattleRewards rewards, bool unlocked) {
    const Ref<DetailedBuildingLevelWidget> self(this);
    IsUnlocked = unlocked;
    // The services are looked up on the first set-up and kept. One that wasn't found is looked for
    // again next time, and the rows can be built without either.
    if (!buildingApi) buildingApi = CommonLocator::TryGet<IBuildingApi>();
    if (!formattingManager) formattingManager = CommonLocator::TryGet<IFormattingManager>();
    const auto rows = Rows(rewards, buildingApi.Get(), formattingManager.Get());
    // The loader is made once and kept, so that later set-ups load into the same one.
    if (!rewardDescriptions && rewardDescriptionParent) {
        rewardDescriptions =
            UIContentLoader<BuildingRewardDescriptionWidget>(rewardDescriptionParent, rewardDescriptionWidgetTemplate);
    }
    if (rewardDescriptions) {
        co_await rewardDescriptions.Load(
            rows, [](Ref<BuildingRewardDescriptionWidget> row, const BuildingRewardDescriptionData& data) {
                return Task<>(row->Setup(data));
            });
    }
    // The look is applied last, after all rows have loaded.
    co_return co_await Refresh(unlocked);
}

Task<Ref<ABuildingLevelWidget>> DetailedBuildingLevelWidget::Refresh(bool unlocked) {
    IsUnlocked = unlocked;
    // One alpha on the whole group covers every row, so a change of lock state needs no reload.
    if (canvasGroup) canvasGroup->SetAlpha(unlocked ? 1 : lockedAlpha);
    co_return Ref<ABuildingLevelWidget>(this);
}

BuildingLevelDetailDialogData::BuildingLevelDetailDialogData(LevelUpBattleRewards rewards)
    : LevelUpRewards(std::move(rewards)) {
    DialogAssetKey = "BuildingLevelDetailWindow";
}

void BuildingLevelDetailDialog::Describe(TypeBuilder<BuildingLevelDetailDialog> type) {
    type.Base<ADialogBase>().Fields(FIELD(closeButton), FIELD(canvasGroup), FIELD(tapShadow), FIELD(content),
                                    FIELD(buildingLevelWidget));
}

Task<> BuildingLevelDetailDialog::OnShow(Ref<Data> data) {
    const Ref<BuildingLevelDetailDialog> self(this);
    dialogData = std::move(data);
    if (content) {
        // The scale is set outright before the tween, so that each showing grows from 0.8 to 1
        // whatever size the dialog was left at. The tweens aren't awaited and run while the rows
        // load.
        content->SetLocalScale(Vector3::One * HiddenScale);
        Tweens::Scale(content, 1, FadeSeconds).Eased(Ease::OutBack, GrowOvershoot);
    }
    Tweens::Fade(tapShadow, 1, FadeSeconds);
    Tweens::Fade(canvasGroup, 1, FadeSeconds);
    co_await Populate();
    // Bound only once the content is in place, so this handler can't start a hide while the rows
    // are still loading. Hiding clears it again, which leaves one handler for each showing.
    if (closeButton) closeButton->AddEventTrigger(this, [this] { Hide().Forget(); });
}

Task<> BuildingLevelDetailDialog::Populate() {
    const Ref<BuildingLevelDetailDialog> self(this);
    if (buildingLevelWidget && dialogData) co_await buildingLevelWidget->Setup(dialogData->LevelUpRewards, true);
}

Task<> BuildingLevelDetailDialog::Hide() {
    const Ref<BuildingLevelDetailDialog> self(this);
    // Unbound first, so that a second press during the fade does nothing.
    if (closeButton) closeButton->Clicked.Clear();
    if (content) Tweens::Scale(content, HiddenScale, FadeSeconds).Eased(Ease::InQuad);
    Tweens::Fade(tapShadow, 0, FadeSeconds);
    // Only this fade is awaited; the other two tweens were started just before it with the same
    // duration.
    co_await Tweens::Fade(canvasGroup, 0, FadeSeconds);
    // The local reference keeps the data alive during the callback, even if the callback causes
    // the member to be replaced.
    const auto data = dialogData;
    if (data && data->OnCancelAction) data->OnCancelAction();
}

void RegisterBuildingLevelDetailDialog() {
    RegisterTypes<BuildingRewardDescriptionWidget, DetailedBuildingLevelWidget, BuildingLevelDetailDialog>();
}

}  // namespace Tarnwick
