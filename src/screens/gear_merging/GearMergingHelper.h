// The upper half of the gear merging screen: the item kept, the item it becomes with its max level, stat and bonus,
// and the food slots that the player fills from the inventory. It decides which items may be food, keeps the merge
// button and circle in step with the recipe, and makes the events that ask for a merge. The screen makes a new one
// for each visit.
#pragma once

#include <functional>
#include <vector>

#include "game/widgets/GearItemWidget.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/GearMessages.h"
#include "ui/navigation/EventBuilder.h"

namespace Quorvel {
class ITextsApi;
class IVersionContent;
}  // namespace Quorvel

namespace Tarnwick {

class GearBonusLocalizer;
class GearMergeAnalysis;
class GearMergingView;
class IGearManagementApi;

namespace GearMergingConstants {
inline constexpr const char* MaxLevelTextId = "UI/Labels/MaxLevel:";
inline constexpr const char* AttackTextId = "UI/Labels/Attack:";
inline constexpr const char* HealthTextId = "UI/Labels/Health:";
inline constexpr const char* GearBonusPreviewTextId = "UI/States/GearMergingView/GearBonusPreview";
}  // namespace GearMergingConstants

struct MergeGearEvent : AbstractEvent {
    Ref<IGearItem> SelectedGear;
    std::vector<Ref<IGearItem>> Food;
    int64_t ItemTokenId = 0;
    int32_t ItemTokenAmount = 0;
};

struct MassMergeEvent : AbstractEvent {
    std::vector<Ref<MergeOrder>> MergeList;
};

/// Whether the inventory tile takes taps: one that is food already, or may not be picked, does not.
void SetInteractable(const Ref<MergingGearItemWrapper>& tile, bool interactable);

/// One food slot: a faded placeholder of the food the recipe asks for, or the food put in from the inventory.
class FoodSlotWrapper final : public Behaviour {
public:
    static void Describe(TypeBuilder<FoodSlotWrapper> type);

    Task<> Show(Ref<GearMergeRecipe> recipe, Ref<IGearItem> templateItem);
    Task<> Fill(Ref<IGearItem> item, Ref<MergingGearItemWrapper> widget);
    /// Takes the check mark off the inventory tile it came from, while that tile still shows it, and shows the
    /// placeholder again.
    Task<> RemoveFoodItem();
    /// When the tile shows this slot's food, as a reused tile of the inventory can, the slot follows that tile, which
    /// shows the check mark and takes no tap.
    bool ShowOn(const Ref<MergingGearItemWrapper>& tile);
    void Hide(bool immediately);

    bool Filled = false;
    Ref<GearItemWidget> Slot;

private:
    Ref<IGearItem> templateItem;
    Ref<MergingGearItemWrapper> sourceWidget;
};

class GearMergingHelper final : public Object {
public:
    explicit GearMergingHelper(Ref<GearMergingView> view);
    ~GearMergingHelper() override;

    /// An item shows as kept, with its preview and the food slots of its recipe; none, or an item whose tier has no
    /// recipe, clears the half. Selecting the item already kept does nothing.
    Task<> Select(Ref<IGearItem> item);
    Task<> OnInventoryItemClicked(Ref<IGearItem> item, Ref<MergingGearItemWrapper> widget);
    void OnFoodItemClicked(int32_t slotIndex);
    /// The inventory tile shows as food when its item is in a food slot.
    void ShowFoodOn(const Ref<MergingGearItemWrapper>& tile) const;
    /// Whether the item may be food for the kept one; without a kept item every item may be picked.
    bool GearSelectionFilter(const IGearItem& item) const;
    void Clear(bool immediate);
    /// The merge button and circle follow whether the food meets the recipe exactly.
    void RefreshState();
    /// Selects the kept item again as the merge left it, at its new tier.
    Task<> RefreshAfterMerge();
    MergeGearEvent CreateMergeEvent() const;
    MassMergeEvent CreateMassMergeEvent(const GearMergeAnalysis& analysis) const;
    Ref<GearMergeAnalysis> DetectPossibleMerges(std::vector<Ref<IGearItem>> items) const;
    bool IsSelected(const IGearItem& item) const;

    Ref<IGearItem> Selection() const;
    Ref<IGearItem> Preview() const;
    std::vector<Ref<IGearItem>> Food() const;
    const Ref<GearMergeSettingsDefinition>& MergeSettings() const { return mergeSettings; }
    const Ref<IGearManagementApi>& GearApi() const { return gearManagementApi; }

    /// Set by the screen: lists the inventory again.
    std::function<Task<>()> InventoryRefreshTrigger;

private:
    Task<> RunRefreshTrigger();

    Weak<GearMergingView> view;
    Ref<IGearManagementApi> gearManagementApi;
    Ref<IVersionContent> versionContent;
    Ref<ITextsApi> texts;
    Ref<GearBonusLocalizer> gearBonusLocalizer;
    Ref<GearMergeSettingsDefinition> mergeSettings;
    Ref<GearMergeRecipe> currentRecipe;
};

}  // namespace Tarnwick
