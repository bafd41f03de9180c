/*
 * Takes the gear merging screen from its opening through a merge and back to a fresh inventory.
 * The controller lists the gear and wires the taps, which become events; the state's handlers send
 * the request to the gear api and give the result to the controller, whose progress panel plays
 * it. After a single merge, closing the panel fires one more event that selects the kept item
 * again and lists the inventory anew, while a mass merge does this by itself after its animation.
 * The listing stores the merge analysis and the entries in the controller, and the rows read them
 * whenever the list asks for a fill, so these must be up to date before the list is shown.
 */
#include "screens/gear_merging/GearMergingState.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/launch/EndGameParameters.h"
#include "game/widgets/GearBonusLocalizer.h"
#include "game/widgets/TwoStateWidget.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "game_logic/rewards/shared/Reward.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "runtime/Waits.h"
#include "screens/gear_management/GearMergeAnalysis.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/extension/Scrolling.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/tutorial/PointerModule.h"

namespace Tarnwick {
namespace {

// Caps the copies that a mass merge makes for the panel, counted over all its orders together.
constexpr size_t OldItemsShown = 10;
// A merge's failure is told under the handler of the event that asked for it.
constexpr LogSite MergeGearSite{"MergeGear", "GearMergingState"};
constexpr LogSite MassMergeGearSite{"MassMergeGear", "GearMergingState"};
// What a tile's anchor reports while the tile has no check mark; with one, it reports an empty
// string.
constexpr const char* MergingAnchorData = "for_merging";

Ref<GearDefinition> DefinitionOf(const Ref<IGearItem>& item) {
    return item ? Ref<GearDefinition>(item->Definition.GetOrDefault()) : nullptr;
}

// Drops the loaded widget from the result, so that loads can be gathered as plain tasks and waited
// on together.
Task<> Loaded(Task<Ref<GearItemWidget>> load) {
    co_await load;
}

/// Shows the widget once its load has finished.
Task<> LoadThenShow(Ref<GearItemWidget> widget, Ref<IGearItem> item) {
    // The wait comes first, so that a widget switched off until now does not appear with what it
    // showed before.
    co_await widget->Set(std::move(item), false);
    SetActive(widget, true);
}

/// Names the tile and the slot inside it that takes the tap, so that the window's report of what a click reaches
/// lists each piece by name, and points the tutorial's anchor and the scroll tag at what it shows.
void NameTile(const Ref<MergingGearItemWrapper>& tile, const std::string& name,
              std::function<std::string()> anchorData) {
    // The anchor and the scroll tag are looked for on the slot's object, and on the tile's own
    // only when it has no slot.
    const auto object = tile->Slot ? tile->Slot->GetSceneObject() : tile->GetSceneObject();
    if (const auto anchor = object->GetComponent<Ftue::PointerAnchorRef>()) {
        anchor->SetCustomDataFunc(std::move(anchorData));
        anchor->ChangeId(name);
    }
    if (const auto tag = object->GetComponent<ScrollTag>()) tag->Id = name;
    // With an empty name the anchor and the tag have already lost the former entry's id, while the
    // scene objects keep the name they had.
    if (name.empty()) return;
    tile->GetSceneObject()->SetName(name);
    if (tile->Slot) tile->Slot->GetSceneObject()->SetName(name);
}

/// A new fill of a reused tile overtakes one that still waits for its picture.
bool ShowsAnother(const Ref<MergingGearItemWrapper>& tile, const Ref<IGearItem>& item) {
    // If the fill for item A resumes when the slot already holds B, A's fill ends here and leaves
    // the marks to B's. A tile without a slot never counts as overtaken.
    return tile->Slot && tile->Slot->Item() != item;
}

// Fills a tile for one piece of gear, or for a token listed among the gear. What follows the wait
// sets each mark outright, the false ones included, since the tile may still carry those of
// another entry.
Task<> FillInventoryTile(Ref<MergingGearItemWrapper> tile, Ref<IGearItem> item, bool eligible,
                         Ref<GearMergingHelper> helper, Ref<GearMergeAnalysis> analysis) {
    if (tile->Slot) co_await tile->Slot->Set(item, false);
    if (ShowsAnother(tile, item)) co_return;
    // The check mark goes off before anything may put it on again: the kept item's branch or the
    // food slots below. `ShowFoodOn` must also come after the tile is made tappable, because it
    // takes the tap away from food.
    tile->SetCheckMark(false, ItemTier::Common);
    tile->SetTokenCount(false, 0);
    // Weak references, because the tile's own slot holds the callback: a strong one to the tile
    // would be a cycle, and one to the helper would keep it alive after its visit.
    const Weak<GearMergingHelper> weakHelper(helper);
    const Weak<MergingGearItemWrapper> weakTile(tile);
    if (tile->Slot) {
        tile->Slot->Clicked = [eligible, weakHelper, weakTile](Ref<IGearItem> tapped) {
            const auto held = weakHelper.Lock();
            if (eligible && held) held->OnInventoryItemClicked(std::move(tapped), weakTile.Lock()).Forget();
        };
    }
    // Only a tile that may be picked takes a tap, so that a finger finds the ones that act.
    SetInteractable(tile, eligible);
    tile->SetEquipped(helper->GearApi()->IsEquipped(*item));
    const auto selection = helper->Selection();
    // The kept item is listed as not eligible, so without this branch it would be covered like an
    // item that may not be picked.
    if (selection && selection == item) {
        tile->SetCheckMark(true, item->Tier);
    } else {
        tile->SetOverlay(!eligible, item->Tier);
        // Food put in from a tile that scrolled away shows its check mark again on the tile that shows it now.
        helper->ShowFoodOn(tile);
    }
    // The flag is a hint for choosing the item to keep, so it is off for every tile once one is
    // kept.
    tile->SetMergingFlag(!selection && analysis && analysis->CanBeMerged(*item));
    const auto definition = DefinitionOf(item);
    // The tutorial points only at tiles that are not taken yet.
    NameTile(tile, definition ? definition->Name : std::string(), [weakTile] {
        const auto held = weakTile.Lock();
        return held && !held->HasCheckMark() ? std::string(MergingAnchorData) : std::string();
    });
}

// A row may have shown gear before it shows tokens, so the equipped mark, the check mark, the
// merging flag and the tap handler are all reset here. `selecting` tells whether an item is kept,
// which is when the overlay covers the token.
Task<> FillTokenTile(Ref<MergingGearItemWrapper> tile, Ref<IGearItem> token, int32_t count, bool selecting) {
    if (tile->Slot) co_await tile->Slot->Set(token, false);
    if (ShowsAnother(tile, token)) co_return;
    // A token takes no tap here, and the tutorial never points at one.
    if (tile->Slot) tile->Slot->Clicked = nullptr;
    SetInteractable(tile, true);
    const auto definition = DefinitionOf(token);
    NameTile(tile, definition ? definition->Name : std::string(), [] { return std::string(); });
    tile->SetEquipped(false);
    tile->SetCheckMark(false, ItemTier::Common);
    tile->SetMergingFlag(false);
    tile->SetOverlay(selecting, GearCalculator::TierDown(token->Tier));
    tile->SetTokenCount(true, count);
}

}  // namespace

// The localizer and the texts are not among the fields; the first sequence makes them.
void MergeGearProgressPanel::Describe(TypeBuilder<MergeGearProgressPanel> type) {
    type.Base<Behaviour>().Fields(
        FIELD(uiSettings), FIELD(content), FIELD(closeAreaButton), FIELD(maxLevelPreviewLabel),
        FIELD(statBonusPreviewLabel), FIELD(gearBonusPreviewLabel), FIELD(oldItemNameLabel), FIELD(newItemNameLabel),
        FIELD(oldGearItemWidget), FIELD(newGearItemWidget), FIELD(foodSingle), FIELD(foodMulti1), FIELD(foodMulti2),
        FIELD(animator), FIELD(massMergeOldItems), FIELD(massMergeNewItems));
}

// The button holds the event builder weakly, so a tap after the builder is gone does nothing. The
// event it fires leads to the state's `UpdateAfterMerge`.
void MergeGearProgressPanel::AddEventTriggers(Ref<EventBuilder> eventBuilder) {
    if (!closeAreaButton) return;
    closeAreaButton->AddEventTrigger(this, [events = Weak<EventBuilder>(eventBuilder)] {
        if (const auto builder = events.Lock()) builder->FireEvent(MergingProcessDoneEvent{});
    });
}

void MergeGearProgressPanel::SetTrigger(NameHash trigger) {
    if (!animator) return;
    // A close asked for while nothing played must not end the merge that starts now.
    if (!(trigger == TriggerClose)) animator->ResetTrigger(TriggerClose);
    animator->SetTrigger(trigger);
}

// The content goes off at once, without waiting for the animator to act on the trigger.
void MergeGearProgressPanel::Hide() {
    if (content) content->SetActive(false);
    SetTrigger(TriggerClose);
}

// Prepares labels and pictures for one merge and starts its animation. It ends a frame after the
// start, not when the animation does; the panel then stays until the player closes it. A given
// trigger replaces the usual one.
Task<> MergeGearProgressPanel::RunSequence(Ref<IGearItem> oldItem, Ref<IGearItem> newItem,
                                           std::vector<Ref<IGearItem>> food, std::optional<NameHash> animatorTrigger) {
    const Ref<MergeGearProgressPanel> self(this);
    // Made at the first merge and kept for later ones. The wrapper holds its own reference to the
    // texts and shows the bare value without them.
    if (!gearBonusLocalizer) {
        texts = CommonLocator::TryGet<ITextsApi>();
        gearBonusLocalizer = Make<GearBonusLocalizer>(texts);
        gearBonusLocalizer->VarWrapper = [held = texts](const std::string& value) {
            return held ? held->GetText(GearMergingConstants::GearBonusPreviewTextId, {{"value", value}}) : value;
        };
    }
    if (content) content->SetActive(false);
    const auto gear = CommonLocator::Get<IGearManagementApi>();
    // Without both items nothing is played, and the content stays hidden.
    if (!oldItem || !newItem) co_return;
    const auto oldDefinition = DefinitionOf(oldItem);
    const auto newDefinition = DefinitionOf(newItem);
    // The old figures come from `oldItem`, which therefore has to be a copy from before the merge;
    // an item already raised would show the same figure on both sides.
    if (maxLevelPreviewLabel) {
        maxLevelPreviewLabel->Set(LocalizationExtensions::ToLocalized(GearMergingConstants::MaxLevelTextId),
                                  std::to_string(gear->GetMaxLevel(*oldItem)),
                                  std::to_string(gear->GetMaxLevel(*newItem)), true);
    }
    if (statBonusPreviewLabel && oldDefinition) {
        const char* stat = ItemSlotExtension::IsAttackGear(oldDefinition->Slot) ? GearMergingConstants::AttackTextId
                                                                                : GearMergingConstants::HealthTextId;
        statBonusPreviewLabel->Set(LocalizationExtensions::ToLocalized(stat),
                                   Quorvel::Format("{0:N0}", gear->CalculateStatBonus(*oldItem)),
                                   Quorvel::Format("{0:N0}", gear->CalculateStatBonus(*newItem)), true);
    }
    if (gearBonusPreviewLabel && newDefinition) {
        Ref<IGearBonus> bonus;
        // Looks for the bonus that belongs to the new tier; with no such setup the label is given
        // a null bonus.
        for (const auto& setup : newDefinition->Bonuses) {
            if (setup.Tier != newItem->Tier) continue;
            bonus = setup.Bonus;
            break;
        }
        gearBonusPreviewLabel->Set(bonus, *gearBonusLocalizer);
    }
    // The text comes from the definition and the colour from the tier, so old and new may read
    // alike and differ in colour only.
    const auto name = [this](const Ref<Label>& label, const Ref<GearDefinition>& definition, ItemTier tier) {
        if (!label || !definition) return;
        SetLocalized(label, LocalizationExtensions::ToLocalized(definition->DisplayName));
        if (uiSettings) label->SetColor(uiSettings->GetTier(tier).bgFillingColor);
    };
    name(oldItemNameLabel, oldDefinition, oldItem->Tier);
    name(newItemNameLabel, newDefinition, newItem->Tier);
    // The loads are gathered and waited on together, so that the animation starts with its
    // pictures in place.
    std::vector<Task<>> loads;
    // The panel is used again from merge to merge, so each layout also switches off the other: one
    // food shows the single widget, two show the pair.
    if (food.size() == 1) {
        SetActive(foodSingle, true);
        SetActive(foodMulti1, false);
        SetActive(foodMulti2, false);
        if (foodSingle) loads.push_back(Loaded(foodSingle->Set(food[0], false)));
    } else if (food.size() == 2) {
        SetActive(foodSingle, false);
        SetActive(foodMulti1, true);
        SetActive(foodMulti2, true);
        if (foodMulti1) loads.push_back(Loaded(foodMulti1->Set(food[0], false)));
        if (foodMulti2) loads.push_back(Loaded(foodMulti2->Set(food[1], false)));
    }
    if (oldGearItemWidget) loads.push_back(Loaded(oldGearItemWidget->Set(oldItem, false)));
    if (newGearItemWidget) loads.push_back(Loaded(newGearItemWidget->Set(newItem, false)));
    co_await WhenAll(std::move(loads));
    SetTrigger(animatorTrigger ? *animatorTrigger : TriggerStartMerge);
    // The animation starts, and shows the content over the screen, in the animators' update that follows; a tap before
    // then would reach the merge button and send again the food that this merge took.
    co_await NextFrame();
}

// Plays a mass merge from start to end. Unlike the single one it needs no tap: it waits out the
// animation's time and hides itself, so the caller can go straight on to the reward.
Task<> MergeGearProgressPanel::RunMassSequence(std::vector<Ref<IGearItem>> oldItems,
                                               std::vector<Ref<IGearItem>> newItems) {
    const Ref<MergeGearProgressPanel> self(this);
    if (content) content->SetActive(false);
    std::vector<Task<>> loads;
    // Items go to widgets by position. With 4 widgets and 3 items, widgets 0 to 2 load and widget
    // 3 is switched off; items beyond the last widget are not shown.
    const auto fill = [&loads](const std::vector<Ref<GearItemWidget>>& widgets,
                               const std::vector<Ref<IGearItem>>& items) {
        for (size_t i = 0; i < widgets.size(); ++i) {
            if (!widgets[i]) continue;
            if (i < items.size()) {
                loads.push_back(LoadThenShow(widgets[i], items[i]));
            } else {
                SetActive(widgets[i], false);
            }
        }
    };
    fill(massMergeOldItems, oldItems);
    fill(massMergeNewItems, newItems);
    co_await WhenAll(std::move(loads));
    SetTrigger(TriggerStartMassMerge);
    // Holds the caller until the animation's time has passed; hiding earlier would cut it short.
    co_await ScaledDelaySeconds(MassMergeSeconds);
    Hide();
}

void GearMergingView::Describe(TypeBuilder<GearMergingView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(MergeSettingsId), FIELD(BackButton), FIELD(CancelMergeButton), FIELD(UISettings), FIELD(MergeCircle),
        FIELD(MergeGearProgressPanel), FIELD(PreviewStatsPanel), FIELD(PreviewSlot), FIELD(SelectedItemSlot),
        FIELD(FoodSlotWrappers), FIELD(ChooseItemLabel), FIELD(SelectedItemName), FIELD(SelectedRarity),
        FIELD(MaxLevelPreviewLabel), FIELD(StatBonusPreviewLabel), FIELD(GearBonusPreviewLabel), FIELD(MergeButton),
        FIELD(MergeAllButton), FIELD(SortButton), FIELD(SortingButtonHelper), FIELD(InventoryContent),
        FIELD(InventoryScrollRect), FIELD(GearItemPrefab), FIELD(GearGroup), FIELD(TokensGroup),
        FIELD(InventoryRowPrefab));
}

// Builds the screen for a visit. The list and the helper must exist before the first `Populate`,
// which reads both, and the view's object is switched on only after the rows are filled.
Task<> GearMergingViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    if (view->MergeGearProgressPanel) {
        view->MergeGearProgressPanel->AddEventTriggers(eventBuilder);
        // Puts away whatever content the panel still shows and sends its animator to the closed
        // state.
        view->MergeGearProgressPanel->Hide();
    }
    SetUpInventoryList();
    mergingHelper = Make<GearMergingHelper>(view);
    // The controller owns the helper and the helper owns this function, so a strong reference back
    // would keep both alive for good.
    mergingHelper->InventoryRefreshTrigger = [self = Weak<GearMergingViewController>(this)]() -> Task<> {
        const auto controller = self.Lock();
        return controller ? controller->Populate() : CompletedTask();
    };
    gearManagementApi = CommonLocator::Get<IGearManagementApi>();
    if (view->SortingButtonHelper) {
        view->SortingButtonHelper->Clicked = [self = Weak<GearMergingViewController>(this)](GearSorting sorting) {
            if (const auto controller = self.Lock()) controller->ChangeSortingMethod(sorting).Forget();
        };
    }
    const Weak<GearMergingHelper> helper(mergingHelper);
    // Shared by the kept item's slot and the cancel button. Selecting null clears the upper half
    // and lists the inventory again.
    const auto deselect = [helper] {
        if (const auto held = helper.Lock()) held->Select(nullptr).Forget();
    };
    if (view->SelectedItemSlot) view->SelectedItemSlot->Clicked = [deselect](Ref<IGearItem>) { deselect(); };
    if (view->CancelMergeButton) view->CancelMergeButton->AddEventTrigger(deselect);
    // Each slot's handler keeps its index by value, the same index that `OnFoodItemClicked` looks
    // up in this list.
    for (size_t index = 0; index < view->FoodSlotWrappers.size(); ++index) {
        const auto& slot = view->FoodSlotWrappers[index];
        if (!slot || !slot->Slot) continue;
        slot->Slot->Clicked = [helper, index](Ref<IGearItem>) {
            if (const auto held = helper.Lock()) held->OnFoodItemClicked(static_cast<int32_t>(index));
        };
    }
    if (view->PreviewStatsPanel) view->PreviewStatsPanel->SetActive(false);
    // Comes before the listing, so that a selection or food still in the view's widgets does not
    // shape the first inventory.
    mergingHelper->Clear(true);
    co_await Populate();
    view->GetSceneObject()->SetActive(true);
    if (view->MergeGearProgressPanel) view->MergeGearProgressPanel->GetSceneObject()->SetActive(true);
    // Each tap makes its event from what the helper holds at that moment.
    if (view->MergeButton) {
        view->MergeButton->AddEventTrigger(this, [this] {
            if (mergingHelper) eventBuilder->FireEvent(mergingHelper->CreateMergeEvent());
        });
    }
    if (view->MergeAllButton) {
        view->MergeAllButton->AddEventTrigger(this, [this] {
            // Sends the merges found by the latest `Populate`, the same analysis that enabled the
            // button.
            if (mergingHelper && mergeAnalysis)
                eventBuilder->FireEvent(mergingHelper->CreateMassMergeEvent(*mergeAnalysis));
        });
    }
    if (view->BackButton) FireOnTap(view->BackButton, ReturnEvent{});
    co_await view->Show();
    TransitionInFinished();
}

Task<> GearMergingViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

// There is nothing to wait for: focus is reported as gained at once and a finished task returned.
Task<> GearMergingViewController::OnFocusGain() {
    FocusGainedFinished();
    return CompletedTask();
}

// Lists the inventory anew from the api. The analysis comes first, as the split of the gear, the
// sorting and the tile marks read it; then the entries, then the sections made from their counts.
// `Show` without a position goes back to the top and waits for the visible rows.
Task<> GearMergingViewController::Populate() {
    const Ref<GearMergingViewController> self(this);
    const auto view = EnsuredView();
    if (!view || !mergingHelper) co_return;
    const auto tokens = gearManagementApi->GetAllTokens();
    const auto gear = gearManagementApi->GetAllGear();
    mergeAnalysis = mergingHelper->DetectPossibleMerges(gear);
    if (view->MergeAllButton) {
        // A null analysis, as without merge settings, disables the button too.
        view->MergeAllButton->SetState(mergeAnalysis && mergeAnalysis->IsMassMergeAvailable() ? ButtonState::Default
                                                                                              : ButtonState::Disabled);
    }
    PopulateGearItems(gear, tokens);
    PopulateGearTokenSection(tokens);
    if (inventory) co_await inventory->Show();
}

// Puts the gear section in order: the kept item, the tokens that may be its food, the eligible
// gear, then the rest. The flag tells whether a tap counts. With A kept, token T and gear B fit as
// food and C equipped, the result is A false, T true, B true, C false.
std::vector<GearMergingViewController::Entry> GearMergingViewController::PrepareGearItems(
    const std::vector<Ref<IGearItem>>& gear, const std::vector<Ref<IGearItem>>& tokens) const {
    std::vector<Entry> entries;
    if (!mergingHelper) return entries;
    const auto selection = mergingHelper->Selection();
    const auto hasRecipe = [this](const IGearItem& item) {
        return mergeAnalysis && mergeAnalysis->RecipeFor(item.Tier);
    };
    std::vector<Ref<IGearItem>> eligible;
    std::vector<Ref<IGearItem>> rest;
    // With nothing kept the filter passes every item, so the recipe alone divides the gear: items
    // whose tier has one are eligible, the others go to the rest.
    for (const auto& item : gear) {
        if (item == selection) continue;
        if (hasRecipe(*item) && mergingHelper->GearSelectionFilter(*item)) {
            eligible.push_back(item);
        } else if (selection ? !mergingHelper->GearSelectionFilter(*item) : !hasRecipe(*item)) {
            rest.push_back(item);
        }
    }
    // Tokens join the gear section only while an item is kept; until then they appear in their own
    // section alone.
    if (selection) {
        entries.emplace_back(selection, false);
        for (const auto& token : tokens) {
            if (mergingHelper->GearSelectionFilter(*token)) entries.emplace_back(token, true);
        }
    }
    // Each group is sorted by itself, so eligible gear stays ahead of the rest under any sorting.
    for (const auto& item : GearSort::ApplySorting(eligible, sortingMethod, mergeAnalysis.Get()))
        entries.emplace_back(item, true);
    for (const auto& item : GearSort::ApplySorting(rest, sortingMethod, mergeAnalysis.Get()))
        entries.emplace_back(item, false);
    return entries;
}

// Kept in a member, because rows that scroll into sight later are filled from it long after this
// call.
void GearMergingViewController::PopulateGearItems(const std::vector<Ref<IGearItem>>& gear,
                                                  const std::vector<Ref<IGearItem>>& tokens) {
    gearEntries = PrepareGearItems(gear, tokens);
}

// Tokens are shown in groups, each entry a token with its count. The order of the sections below
// fixes their numbers: gear is 0 and tokens 1, which `FillRow` relies on.
void GearMergingViewController::PopulateGearTokenSection(std::vector<Ref<IGearItem>> tokens) {
    tokenEntries = GearSort::GroupTokens(std::move(tokens));
    const auto view = EnsuredView();
    if (!view || !inventory) return;
    // The gear's title shows even with no gear; the tokens' only while there are tokens.
    inventory->SetSections({{view->GearGroup, gearEntries.size(), true}, {view->TokensGroup, tokenEntries.size()}});
}

void GearMergingViewController::SetUpInventoryList() {
    const auto view = View();
    // Nothing from an earlier visit stays in the list.
    rowTiles.clear();
    gearEntries.clear();
    tokenEntries.clear();
    // Null when the tile prefab, the list or the row is missing. The screen then still opens, and
    // the methods that use the list test for it.
    inventory = view->GearItemPrefab ? InventoryRows::Over(view->InventoryScrollRect, view->InventoryRowPrefab, this,
                                                           &GearMergingViewController::FillRow)
                                     : nullptr;
    if (!inventory) {
        Log::Error("The merging view has no inventory list", {}, {},
                   LogSite{"OnTransitionIn", "GearMergingViewController"});
    }
}

// Called by the list for a row's view. Each view gets one tile loader at its first fill and finds
// the same one again when the list reuses it for other entries.
Task<> GearMergingViewController::FillRow(const Ref<RectTransform>& row, const InventoryRows::Tiles& shown) {
    const auto view = View();
    auto tiles = std::ranges::find(rowTiles, row, &RowTiles::Row);
    if (tiles == rowTiles.end()) {
        // The iterator is taken again after the push, since growing the vector may invalidate the
        // old one.
        rowTiles.push_back({row, UIContentLoader<MergingGearItemWrapper>(row, view->GearItemPrefab)});
        tiles = rowTiles.end() - 1;
    }
    // The row takes just its own slice: with First 5 and Count 3 it gets entries 5, 6 and 7. The
    // helper and the analysis are captured as they are now, so a fill that still waits goes on
    // with the ones it began with.
    if (shown.Section == 0) {
        return InventoryRows::Loaded(tiles->Tiles.Load(
            InventoryRows::EntriesOf(gearEntries, shown),
            [helper = mergingHelper, analysis = mergeAnalysis](Ref<MergingGearItemWrapper> tile, const Entry& entry) {
                return FillInventoryTile(tile, entry.first, entry.second, helper, analysis);
            }));
    }
    // Read once for the whole row, so that its tokens agree on the overlay even if the selection
    // changes while they load.
    const bool selecting = mergingHelper && mergingHelper->Selection();
    return InventoryRows::Loaded(
        tiles->Tiles.Load(InventoryRows::EntriesOf(tokenEntries, shown),
                          [selecting](Ref<MergingGearItemWrapper> tile, const TokenEntry& group) {
                              return FillTokenTile(tile, group.first, group.second, selecting);
                          }));
}

// The sort button takes no tap until the list stands, so another change cannot begin from it
// midway. The method is stored before `Populate`, which sorts by it.
Task<> GearMergingViewController::ChangeSortingMethod(GearSorting sorting) {
    const Ref<GearMergingViewController> self(this);
    const auto view = EnsuredView();
    if (!view) co_return;
    if (view->SortButton) view->SortButton->SetInteractable(false);
    sortingMethod = sorting;
    co_await Populate();
    if (view->SortButton) view->SortButton->SetInteractable(true);
}

// Returns once the panel's animation has begun. Without a view or a panel there is nothing to
// play, and the call ends at once.
Task<> GearMergingViewController::MergeResultAsync(Ref<IGearItem> oldItem, Ref<IGearItem> newItem,
                                                   std::vector<Ref<IGearItem>> food) {
    const auto view = EnsuredView();
    if (view && view->MergeGearProgressPanel)
        co_await view->MergeGearProgressPanel->RunSequence(oldItem, newItem, food);
}

// Returns after the whole animation, in contrast to the single merge.
Task<> GearMergingViewController::MassMergeResultAsync(std::vector<Ref<IGearItem>> oldItems,
                                                       std::vector<Ref<IGearItem>> newItems) {
    const auto view = EnsuredView();
    if (view && view->MergeGearProgressPanel)
        co_await view->MergeGearProgressPanel->RunMassSequence(std::move(oldItems), std::move(newItems));
}

// The kept item is selected again first, because its new tier brings a new recipe and the listing
// filters by it. The panel is hidden last, so the screen changes before it goes away.
Task<> GearMergingViewController::UpdateAfterMerge() {
    const Ref<GearMergingViewController> self(this);
    if (mergingHelper) co_await mergingHelper->RefreshAfterMerge();
    co_await Populate();
    if (const auto view = EnsuredView(); view && view->MergeGearProgressPanel) view->MergeGearProgressPanel->Hide();
}

// The first two events come from the merge buttons and the last from a tap that closes the panel,
// which is how a finished single merge gets back to a fresh screen.
void GearMergingState::OnEventRegister(EventBuilder& events) {
    events.AddListener<MergeGearEvent>(this, &GearMergingState::MergeGear);
    events.AddListener<MassMergeEvent>(this, &GearMergingState::MassMergeGear);
    events.AddListener<ReturnEvent>(this, &GearMergingState::Return);
    events.AddListener<MergingProcessDoneEvent>(this, &GearMergingState::UpdateAfterMerge);
}

Task<> GearMergingState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    gearManagementApi = ResolveDependency<IGearManagementApi>();
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Gear merging", ScreenCategory::Gear);
    return CompletedTask();
}

Task<> GearMergingState::OnFocusGained(Ref<TransitionInfo> /*info*/) {
    return viewController->OnFocusGain();
}

void GearMergingState::Return() {
    SwitchToPreviousCheckpoint();
}

// The work is passed as a function, which holds the state and a copy of the event for as long as
// it is kept. The three guarded handlers share the same `block`.
Task<> GearMergingState::MergeGear(MergeGearEvent event) {
    return block.Guard([self = Ref<GearMergingState>(this), event] { return self->Merge(event); });
}

Task<> GearMergingState::MassMergeGear(MassMergeEvent event) {
    return block.Guard([self = Ref<GearMergingState>(this), event] { return self->MassMerge(event); });
}

// Serves the tap that closes the panel. `MassMerge` calls the controller's method directly
// instead, as it already runs inside the guard.
Task<> GearMergingState::UpdateAfterMerge() {
    return block.Guard([self = Ref<GearMergingState>(this)] { return self->viewController->UpdateAfterMerge(); });
}

// Sends one merge, and on success records it and plays it. It does not refresh the inventory: that
// waits until the player closes the panel.
Task<> GearMergingState::Merge(MergeGearEvent event) {
    if (!event.SelectedGear) co_return;
    // The item as it was, for the animation: the model replaces it in its cache.
    const auto old = Make<GearItem>();
    old->Id = event.SelectedGear->Id;
    old->Definition = event.SelectedGear->Definition;
    old->Tier = event.SelectedGear->Tier;
    old->UserId = event.SelectedGear->UserId;
    const auto result =
        co_await gearManagementApi->MergeGear(event.SelectedGear, event.Food, event.ItemTokenId, event.ItemTokenAmount);
    // A missing result and a result with an error both end here with a log entry; the kept item
    // and the food stay in their slots.
    if (!result) {
        Log::Error("Failed MergeGear request", {}, {}, MergeGearSite);
        co_return;
    }
    if (result->HasError()) {
        Log::Error(result->Error, {}, {}, MergeGearSite);
        co_return;
    }
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        // One id ties the records of a merge together: with two foods there are three, the kept
        // item as converted and each food as consumed with an amount of -1.
        const Guid transaction = Guid::NewGuid();
        hub->LogGearChange(event.SelectedGear, 1, GearChangeCause::Merge, GearChangeType::Convert, transaction);
        for (const auto& food : event.Food)
            hub->LogGearChange(food, -1, GearChangeCause::Merge, GearChangeType::Consume, transaction);
    }
    co_await viewController->MergeResultAsync(old, result->UpgradedGear, event.Food);
}

// Runs a whole mass merge: it copies the items to show, sends the orders, plays the result, opens
// the reward and refreshes the screen. An empty list sends nothing.
Task<> GearMergingState::MassMerge(MassMergeEvent event) {
    if (event.MergeList.empty()) co_return;
    // The items as they were before the request, the food of each order and then its kept item.
    std::vector<Ref<IGearItem>> oldItems;
    // The limit is checked before each item, not each order. With 2 foods and a kept item per
    // order, three orders give 9 copies and the fourth adds only its first food; later orders add
    // none.
    for (const auto& order : event.MergeList) {
        // A copy of the ids, so that adding the kept item's does not change the order about to be
        // sent.
        std::vector<int64_t> ids = order->FoodIds;
        ids.push_back(order->GearId);
        for (const int64_t id : ids) {
            if (oldItems.size() >= OldItemsShown) break;
            // Gear that is not found is passed over and takes none of the places.
            if (const auto item = gearManagementApi->GetGear(id)) {
                const auto copy = Make<GearItem>();
                copy->Id = item->Id;
                copy->Definition = item->Definition;
                copy->Tier = item->Tier;
                copy->UserId = item->UserId;
                oldItems.push_back(copy);
            }
        }
    }
    // The request goes out only after the copies are made, since the old items are looked up in
    // the model by id.
    const auto result = co_await gearManagementApi->MassMergeGear(event.MergeList);
    if (!result) {
        Log::Error("Failed MassMergeGear request", {}, {}, MassMergeGearSite);
        co_return;
    }
    if (result->HasError()) {
        Log::Error("Failed mass merge: " + result->Error, {}, {}, MassMergeGearSite);
        co_return;
    }
    // A request can succeed without merging anything; then there is neither an animation nor a
    // reward, and the screen stays as it is.
    if (result->UpgradedGear.empty()) {
        Log::Warning("No mass merges were done", {}, {}, MassMergeGearSite);
        co_return;
    }
    // The animation is played to its end first, so that the reward window does not open over it.
    co_await viewController->MassMergeResultAsync(oldItems, result->UpgradedGear);
    const auto reward = Make<Reward>();
    reward->GearItems = result->UpgradedGear;
    ShowDisplayable("RewardWindow", Boxed(reward));
    // Refreshes the screen directly, because the panel has hidden itself and no closing tap will
    // ask for it.
    co_await viewController->UpdateAfterMerge();
}

// Registers the two behaviours that the view's fields refer to, the food slot and the progress
// panel, and declares the screen through its state.
void RegisterGearMergingScreen() {
    RegisterTypes<FoodSlotWrapper, MergeGearProgressPanel>();
    DeclareScreen<GearMergingState>();
}

}  // namespace Tarnwick
