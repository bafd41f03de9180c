/*
 * Runs the rune merging screen: the view controller fills the inventory list and wires the
 * buttons, and the state handles the events they fire. A merge goes from button to event to a
 * guarded handler and on to the rune API; on success the change is logged, the animation plays,
 * and UpdateAfterMerge drops the selection and rebuilds the list. Free functions hold the
 * calculations that need no screen: the list entries, the changes a merge-all amounts to, and the
 * runes it made. The controller has to create its helper before the first Populate, which does
 * nothing without one.
 */
#include "screens/rune_merging/RuneMergingState.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/widgets/GearItemWidget.h"
#include "game/widgets/TwoStateWidget.h"
#include "game_logic/rewards/shared/Reward.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/RectTransform.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/Format.h"
#include "runtime/Guid.h"
#include "runtime/TypeBuilder.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/utilities/ScrollOcclusion.h"

namespace Tarnwick {
namespace {

/// At most so many merged and made runes play in the merge-all animation.
constexpr size_t AnimatedOldPieces = 10;
constexpr size_t AnimatedNewPieces = 5;

// A refused merge is reported under the handler that the event reached, not its guarded body.
constexpr LogSite MergeSite{"MergeRune", "RuneMergingState"};
constexpr LogSite MassMergeSite{"MassMergeRunes", "RuneMergingState"};

}  // namespace

// Gives two changes per order, the runes made and then the runes used, the latter negative. An
// order of 2 Common merges with a RequiredAmount of 2 yields +2 at the next tier and -6 at Common,
// since each merge uses the kept rune too.
std::vector<RuneChange> MassMergeRuneChanges(const std::vector<RuneMerge>& orders, const IRuneCalculator& calculator) {
    std::vector<RuneChange> changes;
    for (const RuneMerge& order : orders) {
        const auto recipe = calculator.GetRecipeForTier(order.Tier);
        const int32_t used = (recipe ? recipe->RequiredAmount : 0) + 1;
        changes.push_back({order.RuneDefinitionId, calculator.GetNextTier(order.Tier), order.Amount, true});
        changes.push_back({order.RuneDefinitionId, order.Tier, -order.Amount * used, false});
    }
    return changes;
}

// Compares each updated stack with its amount before the merge and returns one piece per rune
// gained. A stack that went from 1 to 4 gives three pieces, one missing from the earlier amounts
// gives a piece for every rune it holds, and one that shrank gives none. The pieces carry -1
// because they are not entries of the inventory list.
std::vector<RunePiece> NewPiecesOf(const std::vector<Ref<IRune>>& updated, const OrderedMap<int64_t, int32_t>& before) {
    std::vector<RunePiece> pieces;
    for (const auto& stack : updated) {
        if (!stack) continue;
        const int32_t* previous = before.Find(stack->Id);
        for (int32_t unit = previous ? *previous : 0; unit < stack->Amount; ++unit) pieces.push_back({stack, -1});
    }
    return pieces;
}

void RuneMergingView::Describe(TypeBuilder<RuneMergingView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(MergeSettingsId), FIELD(BackButton), FIELD(CancelMergeButton), FIELD(UISettings), FIELD(MergeCircle),
        FIELD(MergeRuneProgressPanel), FIELD(PreviewStatsPanel), FIELD(PreviewSlot), FIELD(SelectedSlot),
        FIELD(FoodSlots), FIELD(MergeButton), FIELD(MergeAllButton), FIELD(InventoryContent),
        FIELD(InventoryScrollRect), FIELD(RunePrefab), FIELD(ChooseItemLabel), FIELD(SelectedItemName),
        FIELD(SelectedRarity), FIELD(PreviewRarity), FIELD(RuneBonusPreviewLabel), FIELD(occlusion));
}

void RuneMergingView::UpdateInventoryOcclusion(const std::vector<Ref<RectTransform>>& excluded) {
    if (!occlusion) return;
    // The exclusions go in before Refill, so that the refill works with the new list rather than
    // the last one.
    occlusion->ExcludedItems = excluded;
    occlusion->Refill();
}

// Builds the screen in a fixed order: helper and loader first, then the slot handlers, then a
// cleared selection and a filled list, and only after that the activated view and the buttons.
// Populate needs the helper, the loader and the rune API, so all three are set before it is first
// awaited.
Task<> RuneMergingViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    // Keeps the controller alive while the coroutine is suspended; the other coroutines of this
    // file do the same.
    const Ref<RuneMergingViewController> self(this);
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    if (const auto panel = view->MergeRuneProgressPanel) {
        panel->AddEventTriggers(eventBuilder);
        panel->Hide();
    }
    // The prefab is the template for the list's widgets, so it is hidden to keep it from showing
    // as an entry of its own.
    if (view->RunePrefab) view->RunePrefab->GetSceneObject()->SetActive(false);
    runeLoader = UIContentLoader<MergingRuneWidget>(view->InventoryContent, view->RunePrefab);
    mergingHelper = Make<RuneMergingHelper>(view);
    // Lets the helper redraw the list after a selection change without knowing the controller. It
    // is set before any click handler can call Select.
    mergingHelper->InventoryRefreshTrigger = [this] { return Populate(); };
    runeManagementApi = CommonLocator::Get<IRuneManagementApi>();

    if (view->SelectedSlot) {
        view->SelectedSlot->Clicked = [this](RunePiece) { mergingHelper->Select(std::nullopt).Forget(); };
    }
    if (view->CancelMergeButton) {
        view->CancelMergeButton->AddEventTrigger(this, [this] { mergingHelper->Select(std::nullopt).Forget(); });
    }
    for (size_t i = 0; i < view->FoodSlots.size(); ++i) {
        const auto& food = view->FoodSlots[i];
        if (!food || !food->Slot) continue;
        // Copied into the handler by value, since the loop variable is gone by the time the slot
        // is clicked.
        const auto index = static_cast<int32_t>(i);
        food->Slot->Clicked = [this, index](RunePiece) { mergingHelper->OnFoodItemClicked(index); };
    }
    if (view->PreviewStatsPanel) view->PreviewStatsPanel->SetActive(false);
    // Brings the slots and labels to the empty state at once, before the view is shown.
    mergingHelper->Clear(true);
    co_await Populate();
    view->GetSceneObject()->SetActive(true);
    if (view->MergeRuneProgressPanel) view->MergeRuneProgressPanel->GetSceneObject()->SetActive(true);
    if (view->MergeButton) {
        view->MergeButton->AddEventTrigger(this,
                                           [this] { eventBuilder->FireEvent(mergingHelper->CreateMergeEvent()); });
    }
    if (view->MergeAllButton) {
        // The handler reads mergeAnalysis when pressed, so it uses the one from the latest
        // Populate, not the one present at wiring time.
        view->MergeAllButton->AddEventTrigger(
            this, [this] { eventBuilder->FireEvent(mergingHelper->CreateMassMergeEvent(mergeAnalysis)); });
    }
    if (view->BackButton) FireOnTap(view->BackButton, GoBackEvent{});
    co_await view->Show();
    TransitionInFinished();
}

Task<> RuneMergingViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    const Ref<RuneMergingViewController> self(this);
    co_await WindowControllerBase::OnTransitionOut(info);
    // The view is checked again because it may have gone while the base transition was awaited.
    if (HasView()) co_await View()->Hide();
}

// Rebuilds the list and the merge-all button from the current inventory. It runs on entry, after
// selection changes and after merges, and keeps a standing selection, which RunePiecesOf then puts
// at the front.
Task<> RuneMergingViewController::Populate() {
    const Ref<RuneMergingViewController> self(this);
    const auto view = EnsuredView();
    if (!view || !mergingHelper) co_return;
    if (view->InventoryScrollRect) view->InventoryScrollRect->SetVerticalPosition(1);
    const std::vector<Ref<IRune>> stacks = runeManagementApi->GetAllRunes();
    // Built from the same stacks as the list below, so the merge-all button and the merging flags
    // on the widgets agree.
    mergeAnalysis = RuneMergeAnalysis::CreateAnalysis(mergingHelper->RuneApi(), mergingHelper->MergeSettings(), stacks);
    if (view->MergeAllButton) {
        view->MergeAllButton->SetState(mergeAnalysis->IsMassMergeAvailable() ? UIButtonState::Default
                                                                             : UIButtonState::Disabled);
    }
    // Emptied here because PopulateRunes appends to it; otherwise widgets parked by an earlier run
    // would stay excluded after being put to use again.
    hiddenRuneWidgets.clear();
    co_await PopulateRunes(stacks);
    // The view is fetched anew, as it may have gone while the widgets were loading.
    if (const auto shown = EnsuredView()) shown->UpdateInventoryOcclusion(hiddenRuneWidgets);
}

Task<> RuneMergingViewController::PopulateRunes(std::vector<Ref<IRune>> stacks) {
    const Ref<RuneMergingViewController> self(this);
    if (!runeLoader) co_return;
    const auto entries = PrepareRunePieces(stacks);
    // Local references for the callbacks below: a later Populate replaces mergeAnalysis, and the
    // callbacks of this run should keep the one that belongs to their entries.
    const auto helper = mergingHelper;
    const auto analysis = mergeAnalysis;
    co_await runeLoader.Load(entries, [helper, analysis](Ref<MergingRuneWidget> widget, const Entry& entry) {
        // The state of the widget is applied once Set has finished. The entry is captured by copy,
        // because the continuation may run after the loader's reference has ended.
        return ContinueWith(widget->Set(entry.first, entry.second), [helper, analysis, widget,
                                                                     entry](const Task<Ref<MergingRuneWidget>>&) {
            const RunePiece& piece = entry.first;
            const auto food = helper->Food();
            // Equality asks for the same stack object and number, so exactly the fed piece is
            // ticked and not its whole stack.
            const bool fed = std::ranges::find(food, piece) != food.end();
            widget->SetCheckMark(helper->IsSelected(piece) || fed);
            widget->OnClicked = [helper](RunePiece clicked, Ref<MergingRuneWidget> source) {
                helper->OnInventoryItemClicked(std::move(clicked), std::move(source)).Forget();
            };
            widget->SetEquipped(false);
            // The second half of an entry says whether it is open to choice; entries that are not
            // get the overlay.
            widget->SetOverlay(!entry.second);
            // The flag shows just while nothing is selected, as a hint on where to begin.
            widget->SetMergingFlag(!helper->Selection() && piece.Rune && analysis->CanBeMerged(*piece.Rune));
        });
    });
    // Widgets the loader has left over from a longer list are handed to the occlusion as
    // exclusions.
    for (const auto& parked : runeLoader.UnusedWidgets()) {
        if (parked) hiddenRuneWidgets.push_back(RectTransform::Of(*parked));
    }
}

std::vector<RuneMergingViewController::Entry> RuneMergingViewController::PrepareRunePieces(
    const std::vector<Ref<IRune>>& stacks) const {
    return RunePiecesOf(stacks, mergingHelper ? mergingHelper->Selection() : std::nullopt,
                        runeManagementApi->GetMergeables());
}

// Spreads the stacks into one entry per rune, each with a number and whether it can be chosen.
// With a selection, the kept rune leads, the rest of its stack follows as possible food, and all
// other stacks are closed. Without one, every rune is open and stacks that can merge come first.
std::vector<std::pair<RunePiece, bool>> RunePiecesOf(const std::vector<Ref<IRune>>& stacks,
                                                     const std::optional<RunePiece>& selected,
                                                     const OrderedMap<int64_t, Ref<IRune>>& mergeables) {
    std::vector<std::pair<RunePiece, bool>> entries;
    if (selected && selected->Rune) {
        // The entries use the selection's own stack object, because piece equality compares
        // objects; with another object for the same stack the check marks would not match.
        const Ref<IRune>& kept = selected->Rune;
        // Numbering starts at the kept rune's number, so that it and its food keep their numbers
        // on each redraw. If number 4 is kept from a stack of 3, the list gives 4 to the kept
        // rune, 5 and 6 to its possible food, and 7 onwards to the other stacks.
        int32_t number = selected->VirtualId;
        entries.emplace_back(RunePiece{kept, number++}, false);
        for (int32_t unit = 1; unit < kept->Amount; ++unit) entries.emplace_back(RunePiece{kept, number++}, true);
        for (const auto& stack : stacks) {
            // Skipped by id, since the kept stack is already listed and may be here as a different
            // object.
            if (!stack || stack->Id == kept->Id) continue;
            for (int32_t unit = 0; unit < stack->Amount; ++unit)
                entries.emplace_back(RunePiece{stack, number++}, false);
        }
        return entries;
    }
    // Null stacks are dropped beforehand because the comparison below dereferences both sides.
    std::vector<Ref<IRune>> ordered;
    for (const auto& stack : stacks) {
        if (stack) ordered.push_back(stack);
    }
    // Being mergeable outweighs tier: a Rare stack that can merge comes before a Common one that
    // can't. Within each group lower tiers lead, and the stable sort keeps the given order among
    // equals.
    std::ranges::stable_sort(ordered, [&mergeables](const Ref<IRune>& a, const Ref<IRune>& b) {
        const bool aMerges = mergeables.Find(a->Id) != nullptr;
        const bool bMerges = mergeables.Find(b->Id) != nullptr;
        if (aMerges != bMerges) return aMerges;
        return a->Tier < b->Tier;
    });
    // Numbers run on across stacks, so stacks of 2 and 3 become 1 to 2 and 3 to 5. Starting at 1
    // keeps them apart from the -1 of pieces outside the list.
    int32_t number = 1;
    for (const auto& stack : ordered) {
        for (int32_t unit = 0; unit < stack->Amount; ++unit) entries.emplace_back(RunePiece{stack, number++}, true);
    }
    return entries;
}

// Completes at once when the view or its panel is absent, so the merge handler still goes on to
// refresh the screen.
Task<> RuneMergingViewController::MergeResultAsync(Ref<IRuneDefinition> definition, ItemTier oldTier, ItemTier newTier,
                                                   int32_t foodCount) {
    const Ref<RuneMergingViewController> self(this);
    const auto view = EnsuredView();
    if (view && view->MergeRuneProgressPanel)
        co_await view->MergeRuneProgressPanel->RunSequence(definition, oldTier, newTier, foodCount);
}

Task<> RuneMergingViewController::MassMergeResultAsync(std::vector<RunePiece> oldPieces,
                                                       std::vector<RunePiece> newPieces) {
    const Ref<RuneMergingViewController> self(this);
    const auto view = EnsuredView();
    if (view && view->MergeRuneProgressPanel)
        co_await view->MergeRuneProgressPanel->RunMassSequence(std::move(oldPieces), std::move(newPieces));
}

// Deselects first, so that the list is rebuilt without the merged rune at its front, and hides the
// progress panel only after the rebuild.
Task<> RuneMergingViewController::UpdateAfterMerge() {
    const Ref<RuneMergingViewController> self(this);
    if (mergingHelper) mergingHelper->RefreshAfterMerge();
    co_await Populate();
    if (const auto view = EnsuredView(); view && view->MergeRuneProgressPanel) view->MergeRuneProgressPanel->Hide();
}

Task<> RuneMergingViewController::OnFocusGain() {
    FocusGainedFinished();
    return CompletedTask();
}

// The rune API may not be available yet at this point; Merge and MassMerge fetch it and the
// calculator again when they are still null.
RuneMergingState::RuneMergingState() : runeManagementApi(CommonLocator::TryGet<IRuneManagementApi>()) {
    if (runeManagementApi) runeCalculator = runeManagementApi->GetCalculator();
}

// All four handlers go through the same block. The two merge handlers enter it inside their own
// methods, the other two right here.
void RuneMergingState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<MergeRuneEvent>(this, &RuneMergingState::MergeRune);
    events.AddListener<MassMergeRuneEvent>(this, &RuneMergingState::MassMergeRunes);
    events.AddListener<GoBackEvent>(this, [this] { return block.Guard([this] { return Return(); }); });
    events.AddListener<MergingProcessDoneEvent>(this, [this] { return block.Guard([this] { return Done(); }); });
}

Task<> RuneMergingState::Return() {
    SwitchToPreviousCheckpoint();
    return CompletedTask();
}

Task<> RuneMergingState::Done() {
    return viewController->UpdateAfterMerge();
}

Task<> RuneMergingState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Rune merging", ScreenCategory::Runes);
    return CompletedTask();
}

Task<> RuneMergingState::OnFocusGained(Ref<TransitionInfo> info) {
    const Ref<RuneMergingState> self(this);
    co_await ExtendedDisplayable::OnFocusGained(info);
    co_await viewController->OnFocusGain();
}

Task<> RuneMergingState::MergeRune(MergeRuneEvent event) {
    const Ref<RuneMergingState> self(this);
    // The lambda owns a copy of the event and a reference to the state, so both last as long as
    // the guard holds the lambda.
    co_await block.Guard([this, self, event] { return Merge(event); });
}

// Performs one merge of the kept rune's stack: request, analytics, animation, refresh. A missing
// answer or an error ends it before anything is logged as changed or shown, which leaves the
// selection as it was.
Task<> RuneMergingState::Merge(MergeRuneEvent event) {
    const Ref<RuneMergingState> self(this);
    if (!event.SelectedRunePiece || !event.SelectedRunePiece->Rune) co_return;
    if (!runeManagementApi) runeManagementApi = CommonLocator::Get<IRuneManagementApi>();
    if (!runeCalculator) runeCalculator = runeManagementApi->GetCalculator();
    const Ref<IRune> kept = event.SelectedRunePiece->Rune;
    const auto definition = kept->Definition.GetOrDefault();
    const ItemTier oldTier = kept->Tier;
    const ItemTier newTier = runeCalculator->GetNextTier(oldTier);
    // Names the stacks the merge touches. The next tier's stack is added only if the player
    // already has one, as there is no id to name otherwise.
    std::set<int64_t> changed{kept->Id};
    if (const auto target = runeManagementApi->FindRune(kept->Definition.DefinitionId, newTier))
        changed.insert(target->Id);

    const auto result = co_await runeManagementApi->MergeRunes(
        {RuneMerge{.RuneDefinitionId = kept->Definition.DefinitionId, .Tier = oldTier, .Amount = 1}}, changed);
    if (!result) {
        Log::Error("Failed MergeRune request", {}, {}, MergeSite);
        co_return;
    }
    if (result->HasError()) {
        Log::Error(Format("Failed MergeRune request with reason: {0}", result->Error), {}, {}, MergeSite);
        co_return;
    }
    // One id ties the gain and the loss together as a single merge in the analytics.
    const Guid transaction = Guid::NewGuid();
    const auto recipe = runeCalculator->GetRecipeForTier(oldTier);
    // Counts the food alone. With a RequiredAmount of 2 the animation gets 2, while the log below
    // reports -3, since the kept rune is used up as well.
    const int32_t required = recipe ? recipe->RequiredAmount : 0;
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        hub->LogRuneChange(definition, newTier, 1, GearChangeCause::Merge, GearChangeType::Convert, transaction);
        hub->LogRuneChange(definition, oldTier, -(required + 1), GearChangeCause::Merge, GearChangeType::Consume,
                           transaction);
    }
    co_await viewController->MergeResultAsync(definition, oldTier, newTier, required);
    co_await viewController->UpdateAfterMerge();
}

Task<> RuneMergingState::MassMergeRunes(MassMergeRuneEvent event) {
    const Ref<RuneMergingState> self(this);
    co_await block.Guard([this, self, event] { return MassMerge(event); });
}

// Sends the whole plan as one request and then reports it in three ways: every order to analytics,
// a short sample to the animation, and the full net gain to the reward window.
Task<> RuneMergingState::MassMerge(MassMergeRuneEvent event) {
    const Ref<RuneMergingState> self(this);
    if (event.MergeOrders.empty()) co_return;
    if (!runeManagementApi) runeManagementApi = CommonLocator::Get<IRuneManagementApi>();
    if (!runeCalculator) runeCalculator = runeManagementApi->GetCalculator();
    const std::vector<RuneMerge> oldOrders(
        event.MergeOrders.begin(),
        event.MergeOrders.begin() + static_cast<std::ptrdiff_t>(std::min(event.MergeOrders.size(), AnimatedOldPieces)));
    // Amounts must be noted before the request, because NewPiecesOf measures growth against them.
    // Both tiers of each order are covered, since a stack can gain from one order and be used by
    // another.
    OrderedMap<int64_t, int32_t> before;
    for (const RuneMerge& order : event.MergeOrders) {
        for (const ItemTier tier : {order.Tier, runeCalculator->GetNextTier(order.Tier)}) {
            if (const auto stack = runeManagementApi->FindRune(order.RuneDefinitionId, tier))
                before.TryAdd(stack->Id, stack->Amount);
        }
    }
    const auto result = co_await runeManagementApi->MergeRunes(event.MergeOrders, event.ChangedRuneIds);
    if (!result) {
        Log::Error("Failed mass merge: no answer", {}, {}, MassMergeSite);
        co_return;
    }
    if (result->HasError()) {
        Log::Error(Format("Failed mass merge: {0}", result->Error), {}, {}, MassMergeSite);
        co_return;
    }
    // An answer without updated runes counts as nothing merged, so no analytics, animation or
    // reward follow.
    if (result->UpdatedRunes.empty()) {
        Log::Warning("No mass merges were done", {}, {}, MassMergeSite);
        co_return;
    }
    // Each order reports its whole amount: so many runes made at the next tier, and so many merges' runes used.
    const Guid transaction = Guid::NewGuid();
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        for (const RuneChange& change : MassMergeRuneChanges(event.MergeOrders, *runeCalculator)) {
            hub->LogRuneChange(Selection<IRuneDefinition>(change.RuneDefinitionId).GetOrDefault(), change.Tier,
                               change.Change, GearChangeCause::Merge,
                               change.Made ? GearChangeType::Convert : GearChangeType::Consume, transaction);
        }
    }
    // This is the net gain, unlike the analytics above. If an Uncommon stack of 1 gains 2 and the
    // next order uses all 3, just the Rare rune made from them appears here.
    const std::vector<RunePiece> newPieces = NewPiecesOf(result->UpdatedRunes, before);
    std::vector<RunePiece> oldPieces;
    // One piece per order whatever its Amount, so an order of 5 merges shows a single old rune.
    for (const RuneMerge& order : oldOrders) {
        const auto rune = Make<Rune>();
        rune->Definition = Selection<IRuneDefinition>(order.RuneDefinitionId);
        rune->Tier = order.Tier;
        oldPieces.push_back({rune, -1});
    }
    // Cuts the list for the animation only; the reward below is built from all new pieces.
    const std::vector<RunePiece> animated(
        newPieces.begin(),
        newPieces.begin() + static_cast<std::ptrdiff_t>(std::min(newPieces.size(), AnimatedNewPieces)));
    co_await viewController->MassMergeResultAsync(oldPieces, animated);

    const auto reward = Make<Reward>();
    // Each piece becomes a reward of 1, so three runes gained by one stack give three separate
    // entries.
    for (const RunePiece& piece : newPieces) {
        reward->Runes.push_back(
            RuneReward{.RuneDefinitionId = piece.Rune->Definition.DefinitionId, .Tier = piece.Rune->Tier, .Amount = 1});
    }
    ShowDisplayable("RewardWindow", Boxed(Ref<Object>(reward)));
    // The reward window is requested before the list is rebuilt, and its closing is not awaited
    // here.
    co_await viewController->UpdateAfterMerge();
}

void RegisterRuneMergingScreen() {
    RegisterRuneMergingWidgets();
    RegisterTypes<RuneMergingView>();
    DeclareScreen<RuneMergingState>();
}

}  // namespace Tarnwick
