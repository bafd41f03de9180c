/*
 * Carries an item from a tap in the inventory to a merge that may be asked for. The kept item's
 * tier picks the recipe, which then decides how many food slots open, what tier the food has and
 * what the inventory filter lets through. The kept item, the preview and the food are not stored
 * in the helper but read back from the view's widgets, so the widgets must be changed before the
 * merge button is refreshed. The first tap on an item keeps it and has the inventory listed again;
 * later taps fill the food slots.
 */
#include "screens/gear_merging/GearMergingHelper.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/widgets/GearBonusLocalizer.h"
#include "game/widgets/TwoStateWidget.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearCalculator.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "screens/gear_management/GearMergeAnalysis.h"
#include "screens/gear_merging/GearMergingState.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {
namespace {

// A null item gives a null definition, so callers can pass a selection straight in and test only
// the result.
Ref<GearDefinition> DefinitionOf(const Ref<IGearItem>& item) {
    return item ? Ref<GearDefinition>(item->Definition.GetOrDefault()) : nullptr;
}

/// "1,234".
std::string Grouped(int64_t value) {
    return Quorvel::Format("{0:N0}", value);
}

}  // namespace

// Does nothing when the tile, its slot or the button is missing. The button is looked for on the
// slot's scene object, not on the tile's.
void SetInteractable(const Ref<MergingGearItemWrapper>& tile, bool interactable) {
    const auto slot = tile ? tile->Slot : nullptr;
    const auto button = slot ? slot->GetSceneObject()->GetComponent<UIButton>() : nullptr;
    if (button) button->SetInteractable(interactable);
}

// Only `Slot` is listed as a field; `Filled`, the template item and the source tile are state that
// the methods below set while the screen runs.
void FoodSlotWrapper::Describe(TypeBuilder<FoodSlotWrapper> type) {
    type.Base<Behaviour>().Fields(FIELD(Slot));
}

// Opens the slot without food. A missing item or recipe leaves the widget cleared; the slot's
// object is made active in either case.
Task<> FoodSlotWrapper::Show(Ref<GearMergeRecipe> recipe, Ref<IGearItem> item) {
    // Holds the slot across the waits, since a member coroutine by itself keeps only a bare
    // `this`.
    const Ref<FoodSlotWrapper> self(this);
    templateItem = item;
    if (Slot) {
        if (!templateItem || !recipe) {
            Slot->Clear();
        } else {
            // A separate item carries the food's tier, so that the kept item's own tier is not
            // touched.
            const auto placeholder = Make<GearItem>();
            placeholder->Definition = templateItem->Definition;
            placeholder->Tier = recipe->FoodTier;
            co_await Slot->Set(placeholder, true);
        }
        Slot->OverrideTransparency(templateItem ? 0.4f : 0.f);
    }
    GetSceneObject()->SetActive(true);
    // A slot with a placeholder counts as empty: its widget holds an item too, and only this flag
    // tells `Food` to pass it over.
    Filled = false;
}

// Puts the food in at full opacity and ties the slot to the tile it came from. The tile may be
// null when it was gone by the time of the tap; the food still goes in and no tile is marked.
Task<> FoodSlotWrapper::Fill(Ref<IGearItem> item, Ref<MergingGearItemWrapper> widget) {
    const Ref<FoodSlotWrapper> self(this);
    if (Slot) {
        co_await Slot->Set(item, false);
        Slot->OverrideTransparency(1);
    }
    sourceWidget = widget;
    if (sourceWidget) {
        sourceWidget->SetCheckMark(true, item->Tier);
        SetInteractable(sourceWidget, false);
    }
    Filled = true;
}

// The tile is dealt with first, while `Slot` still holds the food to compare it with; only then
// does the slot's own widget change.
Task<> FoodSlotWrapper::RemoveFoodItem() {
    const Ref<FoodSlotWrapper> self(this);
    // A tile of the inventory that scrolled away may show another item now.
    const auto tile = std::exchange(sourceWidget, nullptr);
    // The items are compared by reference. `Filled` is tested too, because an emptied slot may
    // hold a placeholder that says nothing about the tile.
    if (tile && tile->Slot && Filled && Slot && tile->Slot->Item() == Slot->Item()) {
        tile->SetCheckMark(false, ItemTier::Common);
        SetInteractable(tile, true);
    }
    // Cleared before the wait below, so that the food no longer counts while the placeholder
    // loads.
    Filled = false;
    if (!Slot) co_return;
    // `Hide` drops the template beforehand, which leads here: an empty and fully transparent slot.
    if (!templateItem) {
        Slot->Clear();
        Slot->OverrideTransparency(0);
        co_return;
    }
    co_await Slot->Set(templateItem, true);
    Slot->OverrideTransparency(0.4f);
}

// The slot's item is tested for null before the comparison, as two empty widgets would otherwise
// match. The tile followed until now is dropped without changing its marks.
bool FoodSlotWrapper::ShowOn(const Ref<MergingGearItemWrapper>& tile) {
    if (!Filled || !Slot || !tile || !tile->Slot || !Slot->Item() || tile->Slot->Item() != Slot->Item()) return false;
    sourceWidget = tile;
    tile->SetCheckMark(true, Slot->Item()->Tier);
    SetInteractable(tile, false);
    return true;
}

// The template goes first, so that the removal clears the slot instead of loading a placeholder
// into one that is being hidden.
void FoodSlotWrapper::Hide(bool /*immediately*/) {
    templateItem = nullptr;
    RemoveFoodItem().Forget();
    GetSceneObject()->SetActive(false);
}

GearMergingHelper::GearMergingHelper(Ref<GearMergingView> mergingView)
    : view(mergingView),
      gearManagementApi(CommonLocator::Get<IGearManagementApi>()),
      versionContent(CommonLocator::Get<IVersionContent>()),
      texts(CommonLocator::TryGet<ITextsApi>()),
      gearBonusLocalizer(Make<GearBonusLocalizer>(texts)) {
    // The wrapper holds its own reference to the texts and does not reach into the helper. Without
    // texts the bare value is shown.
    gearBonusLocalizer->VarWrapper = [texts = texts](const std::string& value) {
        return texts ? texts->GetText(GearMergingConstants::GearBonusPreviewTextId, {{"value", value}}) : value;
    };
    // While the settings are null no recipe is found, so `Select` ends cleared, the merge button
    // stays disabled and no merge analysis is made.
    if (!mergingView || !versionContent->TryGet(mergingView->MergeSettingsId.DefinitionId, mergeSettings)) {
        Log::Error("Merge settings not found. Check Merge settings selection on the GearMergingView component.");
    }
}

GearMergingHelper::~GearMergingHelper() = default;

// Null stands for three cases alike: the view is gone, it has no slot for the kept item, or that
// slot is empty.
Ref<IGearItem> GearMergingHelper::Selection() const {
    const auto held = view.Lock();
    return held && held->SelectedItemSlot ? held->SelectedItemSlot->Item() : nullptr;
}

Ref<IGearItem> GearMergingHelper::Preview() const {
    const auto held = view.Lock();
    return held && held->PreviewSlot ? held->PreviewSlot->Item() : nullptr;
}

// The food comes in the order of the view's slots; placeholders and empty slots are left out.
std::vector<Ref<IGearItem>> GearMergingHelper::Food() const {
    std::vector<Ref<IGearItem>> food;
    const auto held = view.Lock();
    if (!held) return food;
    for (const auto& slot : held->FoodSlotWrappers) {
        if (slot && slot->Filled && slot->Slot && slot->Slot->Item()) food.push_back(slot->Slot->Item());
    }
    return food;
}

// Compares ids, so a newly fetched object of the same gear still matches, whereas `Select`
// compares the objects themselves.
bool GearMergingHelper::IsSelected(const IGearItem& item) const {
    const auto selection = Selection();
    return selection && selection->Id == item.Id;
}

Task<> GearMergingHelper::Select(Ref<IGearItem> item) {
    const Ref<GearMergingHelper> self(this);
    const auto held = view.Lock();
    // With nothing kept, null equals the selection as well, so a second deselect does not list the
    // inventory again.
    if (!held || item == Selection()) co_return;
    if (!item) {
        // The clear comes before the listing, because the inventory's filter and marks read the
        // selection and the recipe.
        Clear(false);
        co_await RunRefreshTrigger();
        RefreshState();
        co_return;
    }
    const auto definition = DefinitionOf(item);
    if (held->SelectedItemSlot) co_await held->SelectedItemSlot->Set(item, true);
    // A made-up item of the same definition one tier up. It has no id of its own gear and serves
    // the preview slot and the right-hand figures below.
    const auto preview = Make<GearItem>();
    preview->Definition = item->Definition;
    preview->Tier = GearCalculator::Next(item->Tier);
    if (held->PreviewSlot) co_await held->PreviewSlot->Set(preview, true);

    SetActive(held->ChooseItemLabel, false);
    const Color tierColor = held->UISettings ? held->UISettings->GetTier(item->Tier).bgFillingColor : Color{};
    if (held->SelectedItemName && definition) {
        SetLocalized(held->SelectedItemName, LocalizationExtensions::ToLocalized(definition->DisplayName));
        held->SelectedItemName->SetColor(tierColor);
        SetActive(held->SelectedItemName, true);
    }
    if (held->SelectedRarity) {
        SetLocalized(held->SelectedRarity, ItemTierExtension::ToLocalized(item->Tier));
        held->SelectedRarity->SetColor(tierColor);
        SetActive(held->SelectedRarity, true);
    }
    if (held->MaxLevelPreviewLabel) {
        held->MaxLevelPreviewLabel->Set(LocalizationExtensions::ToLocalized(GearMergingConstants::MaxLevelTextId),
                                        Grouped(gearManagementApi->GetMaxLevel(*item)),
                                        Grouped(gearManagementApi->GetMaxLevel(*preview)), true);
    }
    if (held->StatBonusPreviewLabel && definition) {
        const char* stat = ItemSlotExtension::IsAttackGear(definition->Slot) ? GearMergingConstants::AttackTextId
                                                                             : GearMergingConstants::HealthTextId;
        held->StatBonusPreviewLabel->Set(LocalizationExtensions::ToLocalized(stat),
                                         Grouped(gearManagementApi->CalculateStatBonus(*item)),
                                         Grouped(gearManagementApi->CalculateStatBonus(*preview)), true);
    }
    if (held->GearBonusPreviewLabel && definition) {
        Ref<IGearBonus> bonus;
        // Takes the bonus set up for exactly the preview's tier, the first if there are several;
        // without one, a null bonus is passed on.
        for (const auto& setup : definition->Bonuses) {
            if (setup.Tier != preview->Tier) continue;
            bonus = setup.Bonus;
            break;
        }
        held->GearBonusPreviewLabel->Set(bonus, *gearBonusLocalizer);
    }
    currentRecipe = mergeSettings ? GearCalculator::FindMergeRecipe(item->Tier, *mergeSettings) : nullptr;
    if (!currentRecipe) {
        // A tier without a recipe cannot be kept.
        co_await Select(nullptr);
        co_return;
    }
    // Both limits hold: a recipe for 2 in a view with 3 slots opens slots 0 and 1, and with a
    // single slot only slot 0.
    for (int32_t index = 0; index < currentRecipe->RequiredAmount && index < int32_t(held->FoodSlotWrappers.size());
         ++index) {
        if (const auto& slot = held->FoodSlotWrappers[size_t(index)]) co_await slot->Show(currentRecipe, item);
    }
    if (held->PreviewStatsPanel) held->PreviewStatsPanel->SetActive(true);
    RefreshState();
}

// The recipe is dropped even when the view is gone, after which the filter lets every item
// through. The refresh comes last, when the empty selection disables the merge button.
void GearMergingHelper::Clear(bool immediate) {
    const auto held = view.Lock();
    currentRecipe = nullptr;
    if (!held) return;
    SetActive(held->ChooseItemLabel, true);
    for (const auto& slot : held->FoodSlotWrappers) {
        if (slot) slot->Hide(immediate);
    }
    if (held->SelectedItemSlot) held->SelectedItemSlot->Clear();
    if (held->PreviewSlot) held->PreviewSlot->Clear();
    if (held->PreviewStatsPanel) held->PreviewStatsPanel->SetActive(false);
    if (held->MaxLevelPreviewLabel) held->MaxLevelPreviewLabel->Hide();
    if (held->StatBonusPreviewLabel) held->StatBonusPreviewLabel->Hide();
    if (held->GearBonusPreviewLabel) held->GearBonusPreviewLabel->Hide();
    SetActive(held->SelectedItemName, false);
    SetActive(held->SelectedRarity, false);
    RefreshState();
}

// Works everything out anew from the widgets, so it may be called any number of times. Without a
// selection or settings the merge is off.
void GearMergingHelper::RefreshState() {
    const auto held = view.Lock();
    if (!held) return;
    const auto selection = Selection();
    bool can = false;
    if (selection && mergeSettings) {
        std::vector<GearWithDefinition> food;
        for (const auto& item : Food()) food.push_back({item, DefinitionOf(item)});
        can = GearCalculator::CanMerge({selection, DefinitionOf(selection)}, food, *mergeSettings);
    }
    if (held->MergeCircle) held->MergeCircle->SetState(can);
    if (held->MergeButton) held->MergeButton->SetState(can ? ButtonState::Default : ButtonState::Disabled);
}

// Food must be unequipped, of the recipe's tier and for the same equipment slot as the kept item;
// with `OnlySame` it must share the definition too. The kept item is not ruled out here, so
// callers leave it out themselves.
bool GearMergingHelper::GearSelectionFilter(const IGearItem& item) const {
    if (!currentRecipe) return true;
    if (gearManagementApi->IsEquipped(item)) return false;
    if (item.Tier != currentRecipe->FoodTier) return false;
    const auto selection = Selection();
    const auto definition = item.Definition.GetOrDefault();
    const auto kept = selection ? DefinitionOf(selection) : nullptr;
    if (!definition || !kept || definition->Slot != kept->Slot) return false;
    // `selection` cannot be null here, since `kept` would have been null with it.
    return !currentRecipe->OnlySame || item.Definition.DefinitionId == selection->Definition.DefinitionId;
}

// The equipped and `OnlySame` rules are not tested here: they reach this method through the tile,
// whose tap is passed on only when the filter found it eligible.
Task<> GearMergingHelper::OnInventoryItemClicked(Ref<IGearItem> item, Ref<MergingGearItemWrapper> widget) {
    const Ref<GearMergingHelper> self(this);
    const auto held = view.Lock();
    if (!held || !item) co_return;
    const auto selection = Selection();
    if (!selection) {
        co_await Select(item);
        // The tiles were marked for a screen with nothing kept; listing them again applies the new
        // recipe's filter.
        co_await RunRefreshTrigger();
        RefreshState();
        co_return;
    }
    const auto definition = item->Definition.GetOrDefault();
    const auto kept = DefinitionOf(selection);
    if (!currentRecipe || item->Tier != currentRecipe->FoodTier || !definition || !kept ||
        definition->Slot != kept->Slot || item->Id == selection->Id) {
        co_return;
    }
    // An item already in a slot is not put into a second one.
    for (const auto& slot : held->FoodSlotWrappers) {
        if (slot && slot->Filled && slot->Slot && slot->Slot->Item() == item) co_return;
    }
    // The food goes to the first open slot. With 2 required and slot 0 filled it lands in slot 1;
    // a tap after that finds none and changes nothing.
    for (int32_t index = 0; index < currentRecipe->RequiredAmount && index < int32_t(held->FoodSlotWrappers.size());
         ++index) {
        const auto& slot = held->FoodSlotWrappers[size_t(index)];
        if (!slot || slot->Filled) continue;
        co_await slot->Fill(item, widget);
        break;
    }
    RefreshState();
}

// The index is the slot's place in the view's list. A tap on a placeholder ends here, as the slot
// is not filled.
void GearMergingHelper::OnFoodItemClicked(int32_t slotIndex) {
    const auto held = view.Lock();
    if (!held || slotIndex < 0 || slotIndex >= int32_t(held->FoodSlotWrappers.size())) return;
    const auto& slot = held->FoodSlotWrappers[size_t(slotIndex)];
    if (!slot || !slot->Filled) return;
    slot->RemoveFoodItem().Forget();
    RefreshState();
}

void GearMergingHelper::ShowFoodOn(const Ref<MergingGearItemWrapper>& tile) const {
    const auto held = view.Lock();
    if (!held) return;
    for (const auto& slot : held->FoodSlotWrappers) {
        if (slot && slot->ShowOn(tile)) return;
    }
}

// The id is read before the clear empties the slot. The clear also lets `Select` run when the api
// returns the same object, which would otherwise pass as already kept. Gear no longer found leaves
// the half cleared.
Task<> GearMergingHelper::RefreshAfterMerge() {
    const Ref<GearMergingHelper> self(this);
    if (const auto selection = Selection()) {
        const int64_t id = selection->Id;
        Clear(true);
        co_await Select(gearManagementApi->GetGear(id));
    }
    RefreshState();
}

// The token fields stay zero: a token picked from the inventory travels in `Food` like any other
// item.
MergeGearEvent GearMergingHelper::CreateMergeEvent() const {
    return {.SelectedGear = Selection(), .Food = Food(), .ItemTokenId = 0, .ItemTokenAmount = 0};
}

MassMergeEvent GearMergingHelper::CreateMassMergeEvent(const GearMergeAnalysis& analysis) const {
    return {.MergeList = analysis.GenerateMergeList()};
}

// Null without settings, which callers take as nothing to merge.
Ref<GearMergeAnalysis> GearMergingHelper::DetectPossibleMerges(std::vector<Ref<IGearItem>> items) const {
    if (!mergeSettings) return nullptr;
    return GearMergeAnalysis::CreateAnalysis(gearManagementApi, *mergeSettings, std::move(items));
}

Task<> GearMergingHelper::RunRefreshTrigger() {
    if (InventoryRefreshTrigger) co_await InventoryRefreshTrigger();
}

}  // namespace Tarnwick
