// Rune merging: the player keeps one rune of the inventory, feeds it runes of the same stack until the tier's recipe is
// met and merges it into a rune of the next tier, or merges everything at once. Each merge is one request through the
// rune model; the screen then plays the merge and rebuilds its inventory from the model's cache.
#pragma once

#include <vector>

#include "data/version_contents/Selection.h"
#include "game/widgets/EquipmentEvents.h"
#include "screens/rune_merging/RuneMergingHelper.h"
#include "screens/rune_merging/RuneMergingWidgets.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/extension/Window.h"
#include "ui/utilities/AsyncBlock.h"
#include "ui/utilities/UIContentLoader.h"

namespace Quorvel {
class Label;
class ScrollView;
class UI_ModifiedScrollRectOcclusion;
}  // namespace Quorvel

namespace Tarnwick {

class GearBonusBlockWidget;
class TwoStateWidget;

class RuneMergingView final : public AWindowView {
public:
    static void Describe(TypeBuilder<RuneMergingView> type);

    /// The occlusion leaves the parked widgets alone; the first call sets it up.
    void UpdateInventoryOcclusion(const std::vector<Ref<RectTransform>>& excluded);

    SelectionField MergeSettingsId;
    Ref<UIButton> BackButton;
    Ref<UIButton> CancelMergeButton;
    Ref<Tarnwick::UISettings> UISettings;
    Ref<TwoStateWidget> MergeCircle;
    Ref<Tarnwick::MergeRuneProgressPanel> MergeRuneProgressPanel;
    Ref<SceneObject> PreviewStatsPanel;
    Ref<RuneSlotWidget> PreviewSlot;
    Ref<RuneSlotWidget> SelectedSlot;
    std::vector<Ref<RuneFoodSlotWrapper>> FoodSlots;
    Ref<UIButton> MergeButton;
    Ref<UIButton> MergeAllButton;
    Ref<Transform> InventoryContent;
    Ref<ScrollView> InventoryScrollRect;
    Ref<MergingRuneWidget> RunePrefab;
    Ref<Label> ChooseItemLabel;
    Ref<Label> SelectedItemName;
    Ref<Label> SelectedRarity;
    Ref<Label> PreviewRarity;
    Ref<GearBonusBlockWidget> RuneBonusPreviewLabel;

private:
    Ref<UI_ModifiedScrollRectOcclusion> occlusion;
};

class RuneMergingViewController final : public AWindowViewController<RuneMergingView> {
public:
    using Entry = std::pair<RunePiece, bool>;

    std::string OnGetViewKey() const override { return "RuneMergingView"; }

    Task<> MergeResultAsync(Ref<IRuneDefinition> definition, ItemTier oldTier, ItemTier newTier, int32_t foodCount);
    Task<> MassMergeResultAsync(std::vector<RunePiece> oldPieces, std::vector<RunePiece> newPieces);
    Task<> UpdateAfterMerge();
    Task<> OnFocusGain();
    Task<> Populate();
    Task<> PopulateRunes(std::vector<Ref<IRune>> stacks);
    /// Every rune of the stacks as a piece, numbered, and whether it can be picked now.
    std::vector<Entry> PrepareRunePieces(const std::vector<Ref<IRune>>& stacks) const;

    const Ref<RuneMergingHelper>& Helper() const { return mergingHelper; }
    const Ref<RuneMergeAnalysis>& Analysis() const { return mergeAnalysis; }

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;

private:
    Ref<IRuneManagementApi> runeManagementApi;
    UIContentLoader<MergingRuneWidget> runeLoader;
    Ref<RuneMergingHelper> mergingHelper;
    Ref<RuneMergeAnalysis> mergeAnalysis;
    std::vector<Ref<RectTransform>> hiddenRuneWidgets;
};

class RuneMergingState final : public ExtendedDisplayable<RuneMergingViewController> {
public:
    RuneMergingState();

    Task<> MergeRune(MergeRuneEvent event);
    Task<> MassMergeRunes(MassMergeRuneEvent event);
    bool IsBusy() const { return block.IsBlocked(); }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    Task<> Merge(MergeRuneEvent event);
    Task<> MassMerge(MassMergeRuneEvent event);
    Task<> Return();
    Task<> Done();

    AsyncBlock block;
    Ref<IRuneManagementApi> runeManagementApi;
    Ref<IRuneCalculator> runeCalculator;
};

/// One line of the rune analytics of a merge.
struct RuneChange {
    int64_t RuneDefinitionId = 0;
    ItemTier Tier{};
    int32_t Change = 0;
    bool Made = false;  // Made at the next tier, else used up.

    bool operator==(const RuneChange&) const = default;
};

/// Two lines for each order of a merge-all: the runes that its whole amount made at the next tier, and those it used.
std::vector<RuneChange> MassMergeRuneChanges(const std::vector<RuneMerge>& orders, const IRuneCalculator& calculator);

/// The inventory listing: every rune of the stacks as a numbered piece and whether it can be picked. With a rune kept,
/// its stack comes first, its other runes the only ones to pick; else mergeable stacks first, lower tiers first.
std::vector<std::pair<RunePiece, bool>> RunePiecesOf(const std::vector<Ref<IRune>>& stacks,
                                                     const std::optional<RunePiece>& selected,
                                                     const OrderedMap<int64_t, Ref<IRune>>& mergeables);

/// What a mass merge changed, for the animation and the reward window: a piece for each rune gained, stack by stack.
std::vector<RunePiece> NewPiecesOf(const std::vector<Ref<IRune>>& updated, const OrderedMap<int64_t, int32_t>& before);

void RegisterRuneMergingScreen();

}  // namespace Tarnwick
