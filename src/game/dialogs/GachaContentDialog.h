// Tells the player what a chest or bundle can give and with which chance: every row of its reward tables, nested
// tables followed and gear templates spread over their tiers, merged by name and shown in one section per chance.
#pragma once

#include <vector>

#include "data/assets/Poolable.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "ui/elements/Dialogs.h"
#include "ui/elements/UIAddressableImage.h"

namespace Quorvel {
class IVersionContent;
}

namespace Tarnwick {

using namespace Quorvel;

struct GachaContentItem {
    std::string RewardType;
    /// Entries of one name are merged.
    std::string RewardName;
    int64_t DefinitionId = 0;
    /// A probability while collected, a percentage once rounded.
    float TotalProbability = 0;
    ItemTier ItemTier = ItemTier::Common;
};

struct GachaContentDialogData final : ADialogData {
    GachaContentDialogData() { DialogAssetKey = "GachaInfoDialog"; }

    std::string Asset2DKey;
    std::vector<Ref<IRewardTableDefinition>> Rewards;
    std::string InfoText;
    std::string OtherInfoText;
};

/// The entries of the tables, one for each row that shows something, in table order.
std::vector<GachaContentItem> ProcessRewardTables(const std::vector<Ref<IRewardTableDefinition>>& tables,
                                                  const IVersionContent& content);
/// Merged by name, as percentages of the whole rounded to two places, grouped by percentage in order of appearance.
std::vector<std::vector<GachaContentItem>> GroupByChance(const std::vector<GachaContentItem>& items);

/// One section: the chance and the rewards that have it.
class GachaContentWidget final : public Poolable {
public:
    static void Describe(TypeBuilder<GachaContentWidget> type);

    Task<> Load(std::vector<GachaContentItem> items);
    void Clear();

private:
    Ref<Transform> rewardContainer;
    Ref<Label> headerText;
    std::string slotTemplate = "RewardItem";
    std::vector<Ref<SceneObject>> spawnedPoolables;
};

class GachaContentDialog final : public ADialog<GachaContentDialogData> {
public:
    static void Describe(TypeBuilder<GachaContentDialog> type);

private:
    Task<> OnShow(Ref<GachaContentDialogData> data) override;
    void OnClear() override;

    Ref<Label> infoText;
    Ref<Label> otherInfoText;
    Ref<UIAddressableImage> boxImage;
    Ref<Transform> contentParent;
    std::string sectionTemplate = "GachaVerticalContent";
    std::vector<Ref<GachaContentWidget>> contentWidgets;
};

}  // namespace Tarnwick
