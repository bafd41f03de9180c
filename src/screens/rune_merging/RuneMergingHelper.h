// The selection of the rune merging screen: the rune to keep, what it becomes, and the food slots that ask for runes
// of the same stack until the tier's recipe is met. It also makes the events of the two merge buttons.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "game/widgets/GearBonusLocalizer.h"
#include "runtime/Task.h"
#include "screens/rune_merging/RuneMergeAnalysis.h"
#include "ui/navigation/EventBuilder.h"

namespace Quorvel {
class IVersionContent;
class ITextsApi;
}  // namespace Quorvel

namespace Tarnwick {

class IRuneManagementApi;
class MergingRuneWidget;
class RuneMergingView;

struct MergeRuneEvent : AbstractEvent {
    std::optional<RunePiece> SelectedRunePiece;
};

struct MassMergeRuneEvent : AbstractEvent {
    std::vector<RuneMerge> MergeOrders;
    std::set<int64_t> ChangedRuneIds;
};

class RuneMergingHelper final : public Object {
public:
    explicit RuneMergingHelper(Ref<RuneMergingView> view);

    MergeRuneEvent CreateMergeEvent() const;
    MassMergeRuneEvent CreateMassMergeEvent(const Ref<RuneMergeAnalysis>& analysis) const;
    /// None deselects; the piece already selected changes nothing.
    Task<> Select(std::optional<RunePiece> piece);
    void Clear(bool immediate);
    void RefreshState();
    Task<> OnInventoryItemClicked(RunePiece piece, Ref<MergingRuneWidget> widget);
    void OnFoodItemClicked(int32_t foodSlotIndex);
    bool IsSelected(const RunePiece& piece) const;
    void RefreshAfterMerge();
    /// True while no recipe is active, else only for runes of the kept stack.
    bool RuneSelectionFilter(const RunePiece& piece) const;
    Ref<RuneMergeAnalysis> DetectPossibleMerges(const std::vector<Ref<IRune>>& runes) const;

    std::optional<RunePiece> Selection() const;
    std::optional<RunePiece> Preview() const;
    std::vector<RunePiece> Food() const;
    const Ref<IRuneSettingsDefinition>& MergeSettings() const { return mergeSettings; }
    const Ref<IRuneManagementApi>& RuneApi() const { return runeManagementApi; }

    std::function<Task<>()> InventoryRefreshTrigger;
    Ref<GearBonusLocalizer> BonusLocalizer;

private:
    Ref<RuneMergingView> view;
    Ref<IRuneManagementApi> runeManagementApi;
    Ref<IVersionContent> versionContent;
    Ref<ITextsApi> texts;
    Ref<IRuneSettingsDefinition> mergeSettings;
    Ref<IRuneCalculator> runeCalculator;
    Ref<RuneMergeRecipe> currentRecipe;
};

}  // namespace Tarnwick
