// Gear merging: the player keeps an item, feeds it food from the inventory until its tier's recipe is met and merges
// it into the next tier, or merges everything at once with the plan of the merge analysis. Each merge is one request
// through the gear model; the screen plays the merge on its progress panel and refills from the model's cache.
#pragma once

#include <optional>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game/widgets/EquipmentEvents.h"
#include "game/widgets/GearItemWidget.h"
#include "platform/animation/Animator.h"
#include "platform/render/NameHash.h"
#include "screens/gear_management/GearSort.h"
#include "screens/gear_management/InventoryRows.h"
#include "screens/gear_merging/GearMergingHelper.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class GridLayout;
class ScrollView;
}  // namespace Quorvel

namespace Tarnwick {

class GearMergeAnalysis;
class TwoStateWidget;

/// The result of a merge: the item before and after with its food and gains, or the items of a merge-all. Its
/// animator plays "start_merge", "start_mass_merge" and "close".
class MergeGearProgressPanel final : public Behaviour {
public:
    static inline const NameHash TriggerStartMerge{"start_merge"};
    static inline const NameHash TriggerStartMassMerge{"start_mass_merge"};
    static inline const NameHash TriggerClose{"close"};
    /// Of scaled game time, after which a merge-all's panel closes by itself.
    static constexpr float MassMergeSeconds = 3.5f;

    static void Describe(TypeBuilder<MergeGearProgressPanel> type);

    /// Each tap on the close area fires MergingProcessDoneEvent on the builder.
    void AddEventTriggers(Ref<EventBuilder> eventBuilder);
    void Hide();
    /// Fills the panel and starts its animation; the panel stays until the screen hides it.
    Task<> RunSequence(Ref<IGearItem> oldItem, Ref<IGearItem> newItem, std::vector<Ref<IGearItem>> food,
                       std::optional<NameHash> animatorTrigger = std::nullopt);
    /// Shows as many items as it has widgets, and closes itself after MassMergeSeconds.
    Task<> RunMassSequence(std::vector<Ref<IGearItem>> oldItems, std::vector<Ref<IGearItem>> newItems);

private:
    void SetTrigger(NameHash trigger);

    Ref<UISettings> uiSettings;
    Ref<SceneObject> content;
    Ref<UIButton> closeAreaButton;
    Ref<StatBlockWidget> maxLevelPreviewLabel;
    Ref<StatBlockWidget> statBonusPreviewLabel;
    Ref<GearBonusBlockWidget> gearBonusPreviewLabel;
    Ref<Label> oldItemNameLabel;
    Ref<Label> newItemNameLabel;
    Ref<GearItemWidget> oldGearItemWidget;
    Ref<GearItemWidget> newGearItemWidget;
    Ref<GearItemWidget> foodSingle;
    Ref<GearItemWidget> foodMulti1;
    Ref<GearItemWidget> foodMulti2;
    Ref<Animator> animator;
    std::vector<Ref<GearItemWidget>> massMergeOldItems;
    std::vector<Ref<GearItemWidget>> massMergeNewItems;
    Ref<ITextsApi> texts;
    Ref<GearBonusLocalizer> gearBonusLocalizer;
};

/// The inventory is a recycling list under `InventoryScrollRect`: the gear's title, its rows of tiles, and while there
/// are tokens their title and rows. `GearGroup` and `TokensGroup` are the titles' rows.
class GearMergingView final : public AWindowView {
public:
    static void Describe(TypeBuilder<GearMergingView> type);

    SelectionField MergeSettingsId;
    Ref<UIButton> BackButton;
    Ref<UIButton> CancelMergeButton;
    Ref<Tarnwick::UISettings> UISettings;
    Ref<TwoStateWidget> MergeCircle;
    Ref<Tarnwick::MergeGearProgressPanel> MergeGearProgressPanel;
    Ref<SceneObject> PreviewStatsPanel;
    Ref<GearItemWidget> PreviewSlot;
    Ref<GearItemWidget> SelectedItemSlot;
    std::vector<Ref<FoodSlotWrapper>> FoodSlotWrappers;
    Ref<Label> ChooseItemLabel;
    Ref<Label> SelectedItemName;
    Ref<Label> SelectedRarity;
    Ref<StatBlockWidget> MaxLevelPreviewLabel;
    Ref<StatBlockWidget> StatBonusPreviewLabel;
    Ref<GearBonusBlockWidget> GearBonusPreviewLabel;
    Ref<UIButton> MergeButton;
    Ref<UIButton> MergeAllButton;
    Ref<UIButton> SortButton;
    Ref<GearSortingButtonHelper> SortingButtonHelper;
    Ref<Transform> InventoryContent;
    Ref<ScrollView> InventoryScrollRect;
    Ref<MergingGearItemWrapper> GearItemPrefab;
    Ref<GearCategoryGroupWidget> GearGroup;
    Ref<GearCategoryGroupWidget> TokensGroup;
    /// A row of tiles, whose columns the list's rows follow; its tiles are copies of `GearItemPrefab`.
    Ref<GridLayout> InventoryRowPrefab;
};

class GearMergingViewController final : public AWindowViewController<GearMergingView> {
public:
    /// An item and whether a tap on it reaches the helper.
    using Entry = std::pair<Ref<IGearItem>, bool>;
    /// A kind of token, by one of its highest tier, and how many of it the player holds.
    using TokenEntry = std::pair<Ref<IGearItem>, int32_t>;

    std::string OnGetViewKey() const override { return "GearMergingView"; }

    Task<> MergeResultAsync(Ref<IGearItem> oldItem, Ref<IGearItem> newItem, std::vector<Ref<IGearItem>> food);
    Task<> MassMergeResultAsync(std::vector<Ref<IGearItem>> oldItems, std::vector<Ref<IGearItem>> newItems);
    Task<> UpdateAfterMerge();
    Task<> OnFocusGain();
    /// Refills the inventory and the tokens from the gear model, with a new analysis, and shows them from the top once
    /// the tiles in sight are filled.
    Task<> Populate();
    /// The kept item, the food it may take, then the rest, dimmed.
    std::vector<Entry> PrepareGearItems(const std::vector<Ref<IGearItem>>& gear,
                                        const std::vector<Ref<IGearItem>>& tokens) const;

    const Ref<GearMergingHelper>& Helper() const { return mergingHelper; }
    const Ref<GearMergeAnalysis>& Analysis() const { return mergeAnalysis; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    /// The tiles of one row's view; widget i of a row shows the row's entry i.
    struct RowTiles {
        Ref<RectTransform> Row;
        UIContentLoader<MergingGearItemWrapper> Tiles;
    };

    /// The entries of the gear's rows.
    void PopulateGearItems(const std::vector<Ref<IGearItem>>& gear, const std::vector<Ref<IGearItem>>& tokens);
    /// The entries of the tokens' rows.
    void PopulateGearTokenSection(std::vector<Ref<IGearItem>> tokens);
    void SetUpInventoryList();
    /// Fills a reused or new row's view with the tiles of its entries; the fill goes on after the view is placed.
    Task<> FillRow(const Ref<RectTransform>& row, const InventoryRows::Tiles& tiles);
    Task<> ChangeSortingMethod(GearSorting sorting);

    Ref<IGearManagementApi> gearManagementApi;
    GearSorting sortingMethod = GearSorting::ByMerge;
    Ref<GearMergingHelper> mergingHelper;
    Ref<GearMergeAnalysis> mergeAnalysis;
    Ref<InventoryRows> inventory;
    std::vector<RowTiles> rowTiles;
    std::vector<Entry> gearEntries;
    std::vector<TokenEntry> tokenEntries;
};

class GearMergingState final : public Displayable<GearMergingViewController> {
public:
    const Ref<GearMergingViewController>& Controller() const { return viewController; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    Task<> MergeGear(MergeGearEvent event);
    Task<> MassMergeGear(MassMergeEvent event);
    Task<> UpdateAfterMerge();
    Task<> Merge(MergeGearEvent event);
    Task<> MassMerge(MassMergeEvent event);
    void Return();

    Ref<IGearManagementApi> gearManagementApi;
    AsyncBlock block;
};

void RegisterGearMergingScreen();

}  // namespace Tarnwick
