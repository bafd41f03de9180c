// The dialog of one level of a battle-bonus building, opened from the level's detail button on the reward track: its
// heading names the level, and its level widget lists everything the level unlocks, a row for each ability tree, each
// single ability and each gear bonus, with icons, a name, a description and a rarity dot for abilities. It is a pooled
// modal dialog: it grows in and fades in, and its close button fades it out and hands it back to the pool.
#pragma once

#include <optional>
#include <string>

#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "screens/town/detail/BuildingLevelWidgets.h"
#include "ui/elements/Dialogs.h"

namespace Quorvel {
class CanvasGroup;
class UIAddressableImage;
}  // namespace Quorvel

namespace Tarnwick {

class IBuildingApi;
class IFormattingManager;
class RarityDot;

/// One row of the detailed level widget; its texts are already localised.
struct BuildingRewardDescriptionData {
    /// Empty hides the icon.
    std::string IconKey;
    std::string SmallIconKey;
    std::string Name;
    std::string Description;
    /// None hides the dot.
    std::optional<AbilityRarity> Rarity;
};

class BuildingRewardDescriptionWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<BuildingRewardDescriptionWidget> type);

    Task<Ref<BuildingRewardDescriptionWidget>> Setup(BuildingRewardDescriptionData data);

private:
    Ref<UIAddressableImage> icon;
    Ref<UIAddressableImage> smallIcon;
    Ref<Label> nameLabel;
    Ref<Label> descriptionLabel;
    Ref<RarityDot> rarityDot;
};

/// A level as a list of description rows: trees, then single abilities, then bonuses. Locked, it is faded as a whole.
class DetailedBuildingLevelWidget final : public ABuildingLevelWidget {
public:
    static void Describe(TypeBuilder<DetailedBuildingLevelWidget> type);

    Task<Ref<ABuildingLevelWidget>> Setup(LevelUpBattleRewards rewards, bool unlocked) override;
    Task<Ref<ABuildingLevelWidget>> Refresh(bool unlocked) override;

    /// The rows of a level, in the order shown. References that resolve to nothing make no row.
    static std::vector<BuildingRewardDescriptionData> Rows(const LevelUpBattleRewards& rewards,
                                                           IBuildingApi* buildingApi,
                                                           IFormattingManager* formattingManager);

private:
    Ref<BuildingRewardDescriptionWidget> rewardDescriptionWidgetTemplate;
    Ref<Transform> rewardDescriptionParent;
    Ref<CanvasGroup> canvasGroup;
    float lockedAlpha = 0.5f;
    Ref<IBuildingApi> buildingApi;
    Ref<IFormattingManager> formattingManager;
    UIContentLoader<BuildingRewardDescriptionWidget> rewardDescriptions;
};

/// The caller sets the heading as plain text.
struct BuildingLevelDetailDialogData final : ADialogData {
    explicit BuildingLevelDetailDialogData(LevelUpBattleRewards rewards);

    LevelUpBattleRewards LevelUpRewards;
};

class BuildingLevelDetailDialog final : public ADialog<BuildingLevelDetailDialogData> {
public:
    using Data = BuildingLevelDetailDialogData;

    static void Describe(TypeBuilder<BuildingLevelDetailDialog> type);

    /// Fades out, then hands the dialog back through the data's cancel action. Nobody waits for it.
    Task<> Hide();
    /// The level, always in its unlocked look.
    Task<> Populate();

private:
    Task<> OnShow(Ref<Data> data) override;

    Ref<UIButton> closeButton;
    Ref<CanvasGroup> canvasGroup;
    Ref<CanvasGroup> tapShadow;
    Ref<Transform> content;
    Ref<ABuildingLevelWidget> buildingLevelWidget;
    Ref<Data> dialogData;
};

void RegisterBuildingLevelDetailDialog();

}  // namespace Tarnwick
