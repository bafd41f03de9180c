/*
 * Drives the selection of the merging screen: the first inventory click picks the rune to keep,
 * later clicks put runes of the same tier into the food slots, and the merge button is enabled
 * once the recipe is met. What is selected and fed is read back from the view's slots each time;
 * the selection state held here is just the current recipe, set by Select and dropped by Clear.
 * Methods that change the slots finish with RefreshState, which brings the merge circle and button
 * in line. The inventory list is redrawn through InventoryRefreshTrigger, which the owner sets.
 */
#include "screens/rune_merging/RuneMergingHelper.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/GearItemWidget.h"
#include "game/widgets/TwoStateWidget.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/gear/shared/ItemTier.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "screens/rune_merging/RuneMergingState.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {
namespace {

// Activates the label as well as filling it, because Clear deactivates the name and rarity labels
// when nothing is selected.
void Write(const Ref<Label>& label, const std::string& text, Color color) {
    if (!label) return;
    SetLocalized(label, text);
    label->SetColor(color);
    label->GetSceneObject()->SetActive(true);
}

}  // namespace

RuneMergingHelper::RuneMergingHelper(Ref<RuneMergingView> mergingView)
    : view(std::move(mergingView)),
      runeManagementApi(CommonLocator::TryGet<IRuneManagementApi>()),
      versionContent(CommonLocator::TryGet<IVersionContent>()),
      texts(CommonLocator::TryGet<ITextsApi>()) {
    BonusLocalizer = Make<GearBonusLocalizer>(texts);
    // The lambda holds its own reference to the texts service, so it does not depend on this
    // helper staying alive. Without the service the bare value is shown.
    BonusLocalizer->VarWrapper = [texts = texts](const std::string& value) {
        return texts ? texts->GetText("UI/States/GearMergingView/GearBonusPreview", {{"value", value}}) : value;
    };
    mergeSettings = versionContent && view
                        ? versionContent->Find<RuneSettingsDefinition>(view->MergeSettingsId.DefinitionId)
                        : nullptr;
    if (!mergeSettings) {
        Log::Error("Merge settings not found. Check Merge settings selection on the RuneMergingView component.");
    }
    runeCalculator = Make<RuneCalculator>(mergeSettings);
}

std::optional<RunePiece> RuneMergingHelper::Selection() const {
    return view && view->SelectedSlot ? view->SelectedSlot->Item : std::nullopt;
}

std::optional<RunePiece> RuneMergingHelper::Preview() const {
    return view && view->PreviewSlot ? view->PreviewSlot->Item : std::nullopt;
}

// Unfilled slots are left out, so a position in the result is not a slot index; the size is what
// RefreshState compares with the recipe.
std::vector<RunePiece> RuneMergingHelper::Food() const {
    std::vector<RunePiece> food;
    if (!view) return food;
    for (const auto& slot : view->FoodSlots) {
        if (slot && slot->Filled && slot->Slot && slot->Slot->Item) food.push_back(*slot->Slot->Item);
    }
    return food;
}

// The event names just the kept rune, not the food. It may carry no piece at all, in which case
// the handler returns without sending a request.
MergeRuneEvent RuneMergingHelper::CreateMergeEvent() const {
    return MergeRuneEvent{.SelectedRunePiece = Selection()};
}

MassMergeRuneEvent RuneMergingHelper::CreateMassMergeEvent(const Ref<RuneMergeAnalysis>& analysis) const {
    MassMergeRuneEvent event;
    if (!analysis || !runeManagementApi) return event;
    // Planned from the stacks as they are at the press, not from those the analysis was built
    // with. An event without orders is dropped by its handler.
    auto plan = analysis->GenerateMergeList(runeManagementApi->GetAllRunes());
    event.MergeOrders = std::move(plan.Orders);
    event.ChangedRuneIds = std::move(plan.ChangedRuneIds);
    return event;
}

bool RuneMergingHelper::IsSelected(const RunePiece& piece) const {
    const auto selected = Selection();
    return selected && *selected == piece;
}

void RuneMergingHelper::RefreshState() {
    if (!view) return;
    // The kept rune is not counted as food: with a RequiredAmount of 2, two filled slots make the
    // merge ready, three runes in total.
    const bool ready =
        Selection() && currentRecipe && static_cast<int32_t>(Food().size()) == currentRecipe->RequiredAmount;
    if (view->MergeCircle) view->MergeCircle->SetState(ready);
    if (view->MergeButton) view->MergeButton->SetState(ready ? UIButtonState::Default : UIButtonState::Disabled);
}

void RuneMergingHelper::Clear(bool immediate) {
    // Dropped before anything else, so that the closing RefreshState finds no recipe and disables
    // the merge button.
    currentRecipe = nullptr;
    if (!view) return;
    SetActive(view->ChooseItemLabel, true);
    for (const auto& slot : view->FoodSlots) {
        if (slot) slot->Hide(immediate);
    }
    if (view->SelectedSlot) view->SelectedSlot->Clear();
    if (view->PreviewSlot) view->PreviewSlot->Clear();
    if (view->PreviewStatsPanel) view->PreviewStatsPanel->SetActive(false);
    if (view->RuneBonusPreviewLabel) view->RuneBonusPreviewLabel->Hide();
    SetActive(view->SelectedItemName, false);
    SetActive(view->SelectedRarity, false);
    SetActive(view->PreviewRarity, false);
    RefreshState();
}

Task<> RuneMergingHelper::Select(std::optional<RunePiece> piece) {
    // Holds a reference to this object for as long as the coroutine is suspended, since callers
    // may forget the task.
    const Ref<RuneMergingHelper> self(this);
    // Also true when both are empty, so deselecting twice does not redraw the inventory a second
    // time.
    if (Selection() == piece) co_return;
    if (!piece) {
        Clear(false);
        // Deselecting redraws the list here, whereas selecting leaves that to
        // OnInventoryItemClicked.
        if (InventoryRefreshTrigger) co_await InventoryRefreshTrigger();
        RefreshState();
        co_return;
    }
    if (!view || !piece->Rune) co_return;
    if (view->SelectedSlot) co_await view->SelectedSlot->Set(*piece);
    const ItemTier tier = piece->Rune->Tier;
    const ItemTier nextTier = runeCalculator->GetNextTier(tier);
    const auto preview = Make<Rune>();
    preview->Tier = nextTier;
    preview->Definition = piece->Rune->Definition;
    if (view->PreviewSlot) co_await view->PreviewSlot->Set(RunePiece{preview, -1});

    SetActive(view->ChooseItemLabel, false);
    const auto definition = piece->Rune->Definition.GetOrDefault();
    const auto colour = [this](ItemTier of) {
        return view->UISettings ? view->UISettings->GetTier(of).tierColor : Color::White;
    };
    Write(view->SelectedItemName, definition ? LocalizationExtensions::ToLocalized(definition->DisplayName) : "",
          colour(nextTier));
    Write(view->SelectedRarity, ItemTierExtension::ToLocalized(tier), colour(tier));
    Write(view->PreviewRarity, ItemTierExtension::ToLocalized(nextTier), colour(nextTier));
    if (view->RuneBonusPreviewLabel) {
        // The first bonus set up for the next tier wins. It stays null when there is none, and the
        // label is still set, so that it does not keep the previous rune's bonus.
        Ref<IGearBonus> bonus;
        if (definition) {
            for (const auto& setup : definition->Bonuses) {
                if (setup.Tier == nextTier) {
                    bonus = setup.Bonus;
                    break;
                }
            }
        }
        view->RuneBonusPreviewLabel->Set(bonus, *BonusLocalizer);
    }
    // A tier without a recipe still shows its preview, but no food slots open and the merge button
    // stays disabled.
    currentRecipe = runeCalculator->GetRecipeForTier(tier);
    if (!currentRecipe) {
        RefreshState();
        co_return;
    }
    // Bounded by both the recipe and the number of slots in the view, so a recipe that asks for
    // more than the view has does not run past the end.
    for (int32_t i = 0; i < currentRecipe->RequiredAmount && static_cast<size_t>(i) < view->FoodSlots.size(); ++i) {
        if (view->FoodSlots[static_cast<size_t>(i)])
            co_await view->FoodSlots[static_cast<size_t>(i)]->Show(currentRecipe, piece->Rune);
    }
    if (view->PreviewStatsPanel) view->PreviewStatsPanel->SetActive(true);
    RefreshState();
}

Task<> RuneMergingHelper::OnInventoryItemClicked(RunePiece piece, Ref<MergingRuneWidget> widget) {
    const Ref<RuneMergingHelper> self(this);
    const auto selected = Selection();
    // Nothing is kept yet, so this click chooses the kept rune. The list is then redrawn, because
    // a selection changes its order and which entries are open to clicks.
    if (!selected) {
        co_await Select(piece);
        if (InventoryRefreshTrigger) co_await InventoryRefreshTrigger();
        RefreshState();
        co_return;
    }
    // Food must be of the recipe's tier and may not be the kept rune itself. Numbers are compared
    // rather than stacks, because several pieces share one stack object.
    if (!currentRecipe || !piece.Rune || piece.Rune->Tier != currentRecipe->Tier ||
        piece.VirtualId == selected->VirtualId)
        co_return;
    // A piece already lying in a slot can't be fed twice; its number identifies the single rune
    // within the stack.
    for (const RunePiece& food : Food()) {
        if (food.VirtualId == piece.VirtualId) co_return;
    }
    // Fills the first open slot and stops. With all slots filled the click has no effect.
    for (int32_t i = 0; i < currentRecipe->RequiredAmount && static_cast<size_t>(i) < view->FoodSlots.size(); ++i) {
        const auto& slot = view->FoodSlots[static_cast<size_t>(i)];
        if (!slot || slot->Filled) continue;
        co_await slot->Fill(piece, widget);
        break;
    }
    RefreshState();
}

void RuneMergingHelper::OnFoodItemClicked(int32_t foodSlotIndex) {
    if (!view || foodSlotIndex < 0 || static_cast<size_t>(foodSlotIndex) >= view->FoodSlots.size()) return;
    const auto& slot = view->FoodSlots[static_cast<size_t>(foodSlotIndex)];
    if (!slot || !slot->Filled) return;
    slot->RemoveFoodItem().Forget();
    RefreshState();
}

void RuneMergingHelper::RefreshAfterMerge() {
    // Select clears the slots and triggers the redraw; the task is not awaited here.
    if (Selection()) Select(std::nullopt).Forget();
    RefreshState();
}

bool RuneMergingHelper::RuneSelectionFilter(const RunePiece& piece) const {
    if (!currentRecipe) return true;
    const auto selected = Selection();
    // Compares stack ids, not objects, so another object for the same stack still passes. This is
    // narrower than the tier check made on a click.
    return selected && selected->Rune && piece.Rune && piece.Rune->Id == selected->Rune->Id;
}

Ref<RuneMergeAnalysis> RuneMergingHelper::DetectPossibleMerges(const std::vector<Ref<IRune>>& runes) const {
    return RuneMergeAnalysis::CreateAnalysis(runeManagementApi, mergeSettings, runes);
}

}  // namespace Tarnwick
