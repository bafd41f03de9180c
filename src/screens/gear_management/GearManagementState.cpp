/*
 * Runs the gear screen: the worn items in their slots, the stats they add up to, and one scrolling
 * inventory of unworn gear, materials and tokens. The view controller first rebuilds its three
 * entry lists from the gear and currency APIs, then ShowInventory hands their sizes to the list,
 * which calls FillRow for the rows it shows. This happens on entry, and again when the focus
 * returns from a window on top. Taps become events on the shared builder, and GearManagementState
 * answers them by opening other screens or, for a locked feature, showing a toast.
 */
#include "screens/gear_management/GearManagementState.h"

#include <algorithm>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/stats/PlayerStatsCalculator.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/CharacterWidgets.h"
#include "game/widgets/PowerLevelWidget.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Layout.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/TypeBuilder.h"
#include "screens/gear_management/GearMergeAnalysis.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/extension/DictionaryParameters.h"
#include "ui/extension/Scrolling.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/tutorial/PointerModule.h"
#include "ui/utilities/SmallWidgets.h"

namespace Tarnwick {
namespace {

// The same for every gear tile; what tells the tiles apart is the id, which is the item's
// definition name.
constexpr const char* GearAnchorData = "gearmanagement";

/// Names the tile for the tutorial's pointer, for scrolling to it and for a script's taps.
void MarkInventoryTile(const Ref<Component>& tile, const std::string& name, std::string customData) {
    const auto object = tile->GetSceneObject();
    // An item without a definition has no name, and its tile's object keeps the one it had.
    if (!name.empty()) object->SetName(name);
    if (const auto anchor = object->GetComponent<Ftue::PointerAnchorRef>()) {
        // The lambda owns a copy of the text, as it is called long after this function has
        // returned.
        anchor->SetCustomDataFunc([customData] { return customData; });
        anchor->ChangeId(name);
    }
    if (const auto tag = object->GetComponent<ScrollTag>()) tag->Id = name;
}

Task<> FillInventoryTile(Ref<GearItemWidget> widget, Ref<IGearItem> item, Ref<EventBuilder> events) {
    // Set on every fill, so a reused tile reports to the present builder. It holds the builder
    // weakly: a tile that outlives the visit neither keeps it alive nor fires into it.
    widget->Clicked = [events = Weak<EventBuilder>(events)](Ref<IGearItem> tapped) {
        const auto builder = events.Lock();
        if (!builder) return;
        ShowGearDetailPopupEvent event;
        event.GearItem = std::move(tapped);
        builder->FireEvent(event);
    };
    const auto definition = item->Definition.GetOrDefault();
    MarkInventoryTile(widget, definition ? definition->Name : std::string(), GearAnchorData);
    co_await widget->Set(item, true);
    // A reused tile filled again meanwhile shows once its newer item is there.
    if (widget->Item() == item) widget->GetSceneObject()->SetActive(true);
}

Task<> FillMaterialTile(Ref<SlotIconWidget> widget, int32_t amount, int64_t id, std::string icon) {
    // Materials have no tier of their own, so all of them are drawn as Common.
    co_await widget->SetAsync(amount, id, std::move(icon), ItemTier::Common, true);
}

Task<> FillTokenTile(Ref<MergingGearItemWrapper> wrapper, Ref<IGearItem> token, int32_t count) {
    if (wrapper->Slot) co_await wrapper->Slot->Set(token, false);
    // While the icon loaded, the tile may have been given another token. That later fill writes
    // its own count, and this one stops before it puts an old count beside the new icon.
    if (wrapper->Slot && wrapper->Slot->Item() != token) co_return;
    // Worn, checked, merging and overlay marks are all switched off, which leaves the token and
    // its count.
    wrapper->SetEquipped(false);
    wrapper->SetCheckMark(false, ItemTier::Common);
    wrapper->SetMergingFlag(false);
    wrapper->SetOverlay(false, token->Tier);
    wrapper->SetTokenCount(true, count);
}

}  // namespace

void GearManagementView::Describe(TypeBuilder<GearManagementView> type) {
    type.Base<AWindowView>().Fields(
        FIELD(TopBar), FIELD(GraveBonuses), FIELD(GearSlots), FIELD(AttackBonusLabel), FIELD(HealthBonusLabel),
        FIELD(PowerLevelWidget), FIELD(Character), FIELD(MergeButton), FIELD(SortButton), FIELD(SortingButtonHelper),
        FIELD(InventoryContent), FIELD(InventoryScrollRect), FIELD(GearGroup), FIELD(MaterialsGroup),
        FIELD(TokensGroup), FIELD(GearItemPrefab), FIELD(MaterialItemPrefab), FIELD(TokenItemPrefab),
        FIELD(InventoryRowPrefab), FIELD(RunesButton), FIELD(SkinsButton), FIELD(BlockSkinsButton));
}

// Prepares the list and the slots, fetches the services, fills everything and only then shows the
// view, so that the player does not see it half filled. The parameters are looked at after the
// transition has been reported as finished.
Task<> GearManagementViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    // Has to precede the filling below: it empties the entry lists and creates the list that
    // ShowInventory uses.
    SetUpInventoryList();
    for (const auto& slot : view->GearSlots) {
        slot->Clicked = [events = Weak<EventBuilder>(eventBuilder)](Ref<IGearItem> item) {
            const auto builder = events.Lock();
            // An empty slot hands over no item, and a tap on it does nothing.
            if (!item || !builder) return;
            ShowGearDetailPopupEvent event;
            event.GearItem = std::move(item);
            builder->FireEvent(event);
        };
    }

    const auto skins = CommonLocator::TryGet<ISkinWardrobeApi>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    Ref<ISkinDefinition> skin;
    // If the equipped skin cannot be found, the preview is set with no skin.
    if (skins && content) content->TryGet(skins->GetEquippedSkin(), skin);
    if (view->Character) co_await view->Character->SetPreview(skin);

    // Needed by every populate call below. OnFocusGain also takes a missing gear API as the sign
    // that this point has not been reached yet.
    gearManagementApi = CommonLocator::Get<IGearManagementApi>();
    currencyApi = CommonLocator::Get<ICurrencyApi>();
    if (view->SortingButtonHelper) {
        // Held weakly, so the sorting button does not keep the controller alive once the screen is
        // left.
        view->SortingButtonHelper->Clicked = [self = Weak<GearManagementViewController>(this)](GearSorting sorting) {
            if (const auto controller = self.Lock()) controller->ChangeSortingMethod(sorting).Forget();
        };
    }
    // The three entry lists have to be complete before ShowInventory, which takes the section
    // sizes from them.
    co_await PopulateGear();
    PopulateMaterials();
    PopulateGearTokenSection(gearManagementApi->GetAllTokens());
    co_await ShowInventory(true);

    if (view->MergeButton) FireOnTap(view->MergeButton, OpenMergeScreenEvent{});
    if (view->RunesButton) FireOnTap(view->RunesButton, OpenRuneManagementEvent{});
    if (view->SkinsButton) FireOnTap(view->SkinsButton, OpenSkinWardrobeEvent{});

    std::vector<Ref<IRuneSettingsDefinition>> runeSettings;
    // Just the first requirement of the first settings entry is consulted. If the content, the
    // settings, the requirement or the checker is missing, the runes count as locked.
    const bool hasRequirement = content && content->TryGetAll(runeSettings) && !runeSettings.empty() &&
                                !runeSettings.front()->SlotRequirements.empty();
    const auto checker = CommonLocator::TryGet<IRequirementCheckerClient>();
    necronomiconUnlocked =
        hasRequirement && checker && checker->Evaluate(runeSettings.front()->SlotRequirements.front());
    // Half transparency marks a locked button. It still takes taps, since OpenRuneManagement and
    // OpenSkinWardrobe answer them with a toast.
    SetLabelAlpha(view->RunesButton, necronomiconUnlocked ? 1.f : 0.5f);
    SetLabelAlpha(view->SkinsButton, SkinsUnlocked() ? 1.f : 0.5f);

    co_await view->Show();
    TransitionInFinished();
    // Called with true, which makes it return at once: the equip effect belongs to a return to
    // this screen and not to its first opening.
    ProcessInputParameters(info, true);
}

Task<> GearManagementViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

Task<> GearManagementViewController::OnFocusGain(Ref<TransitionInfo> info) {
    // The focus can arrive before the transition has fetched the gear API. Nothing is lost by
    // leaving then, as the transition fills the screen itself.
    if (!HasView() || !gearManagementApi) co_return;
    co_await PopulateGear();
    PopulateMaterials();
    PopulateGearTokenSection(gearManagementApi->GetAllTokens());
    // The list stays where the player left it.
    co_await ShowInventory(false);
    // Checked after the refill, so the badges are judged by the gear as it now stands.
    if (const auto badges = View()->GetNearestUINotificationsContainer()) badges->Check();
    FocusGainedFinished();
    // Last, because the effect is looked up by the item a slot holds, and the slots hold the new
    // gear only after PopulateGear.
    ProcessInputParameters(info, false);
}

Task<> GearManagementViewController::SetupAndPopulateTopBar(Ref<IDisplayableSwitcher> switcher) {
    if (HasView() && View()->TopBar) co_await View()->TopBar->SetupAndPopulate(std::move(switcher));
}

void GearManagementViewController::AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher, true);
}

// Plays the equip effect on the slot that holds the item named in the parameters. Without the
// parameter, or when no slot holds that item, for example after a refused request, nothing plays.
void GearManagementViewController::ProcessInputParameters(const Ref<TransitionInfo>& info, bool isTransitionIn) {
    const auto parameters = info ? info->GetData<DictionaryParameters>() : nullptr;
    if (!parameters || isTransitionIn || !parameters->Has(EquippedGearParameter)) return;
    const auto id = parameters->Get<int64_t>(EquippedGearParameter);
    // Taken out once read, so that the same parameters cannot play the effect a second time.
    parameters->Remove(EquippedGearParameter);
    if (!HasView()) return;
    for (const auto& slot : View()->GearSlots) {
        const auto held = slot->ItemWidget ? slot->ItemWidget->Item() : nullptr;
        // Compared by id and not by reference, as the refill may have put another object for the
        // same item into the slot.
        if (!held || held->Id != id) continue;
        if (const auto effect = slot->EquipPlayableEffect.GetPlayable()) effect->Play().Forget();
        return;
    }
}

// Splits the player's gear in two: worn items go to their slots, the rest becomes the first
// section of the inventory. Only the entries change here; the list on screen follows with the next
// ShowInventory.
Task<> GearManagementViewController::PopulateGear() {
    const Ref<GearManagementViewController> self(this);
    if (!HasView()) co_return;
    const auto view = View();
    std::map<ItemSlot, Ref<IGearItem>> worn;
    for (const auto& item : gearManagementApi->GetEquippedGear()) {
        // Keyed by slot, so each slot ends up with one item. An item without a definition cannot
        // be placed and is left out.
        if (const auto definition = item->Definition.GetOrDefault()) worn[definition->Slot] = item;
    }
    std::vector<Task<>> slots;
    for (const auto& slot : view->GearSlots) {
        const auto found = worn.find(slot->ItemSlot);
        // A slot with nothing worn is set to null, which clears an item taken off since the last
        // fill. All slots are started before the first is awaited, so they need not wait for each
        // other.
        slots.push_back(slot->Set(found == worn.end() ? nullptr : found->second));
    }
    for (auto& slot : slots) co_await slot;
    UpdateBonuses();

    std::vector<Ref<IGearItem>> inventory;
    for (const auto& item : gearManagementApi->GetAllGear()) {
        // Worn items are left out, so that a piece is not shown in its slot and in the inventory
        // at once.
        if (!gearManagementApi->IsEquipped(*item)) inventory.push_back(item);
    }
    gearEntries = GearSort::ApplySorting(inventory, sortingMethod, nullptr);
}

void GearManagementViewController::UpdateBonuses() {
    if (!HasView()) return;
    const auto view = View();
    // The sums are read from this component; without it, both labels and the power level keep what
    // they show.
    if (!view->GraveBonuses) return;
    const auto [attack, health] = PlayerStatsCalculator::CalculateStats(*view->GraveBonuses);
    if (view->AttackBonusLabel) view->AttackBonusLabel->SetText(std::to_string(attack));
    if (view->HealthBonusLabel) view->HealthBonusLabel->SetText(std::to_string(health));
    // Gets the same two numbers as the labels, so the power level cannot disagree with them.
    if (view->PowerLevelWidget) view->PowerLevelWidget->SetupPlayerPowerLevel(attack, health);
}

void GearManagementViewController::PopulateMaterials() {
    if (!HasView()) return;
    // The material currencies come from the definitions and are gathered once per controller;
    // later calls only read the amounts again.
    if (!materialCurrenciesBuilt) {
        materialCurrenciesBuilt = true;
        for (const ItemSlot slot : EnumValues<ItemSlot>()) {
            const auto scaling = gearManagementApi->GetStatsScaling(slot);
            const auto currency = scaling ? scaling->MaterialCurrency.GetOrDefault() : nullptr;
            // Slots that share a material enter it once, because emplace ignores an id already in
            // the map.
            if (currency) materialCurrencies.emplace(currency->Id, currency);
        }
    }
    materialEntries.clear();
    for (const auto& currency : currencyApi->GetAllCurrencies()) {
        const auto definition = materialCurrencies.find(currency->CurrencyDefinitionId);
        // Keeps what is owned and is some slot's material. With 5 of one material, 0 of another
        // and 900 gold that no slot uses as material, a single tile with 5 remains.
        if (currency->Amount <= 0 || definition == materialCurrencies.end()) continue;
        materialEntries.push_back(
            {currency->Amount, currency->CurrencyDefinitionId, definition->second->Asset2DKey.Asset2DKey});
    }
}

void GearManagementViewController::PopulateGearTokenSection(std::vector<Ref<IGearItem>> tokens) {
    // Each entry pairs a token with its count; FillRow reads them as first and second.
    tokenEntries = GearSort::GroupTokens(std::move(tokens));
}

// Sorts by rebuilding the gear entries with the new method, then refreshes the rows without
// scrolling.
Task<> GearManagementViewController::ChangeSortingMethod(GearSorting sorting) {
    const Ref<GearManagementViewController> self(this);
    if (!HasView()) co_return;
    // Held in a local because it is switched on again after two awaits, when the view may no
    // longer be there to ask. Meanwhile the button takes no taps.
    const auto button = View()->SortButton;
    if (button) button->SetInteractable(false);
    sortingMethod = sorting;
    co_await PopulateGear();
    co_await ShowInventory(false);
    if (button) button->SetInteractable(true);
}

void GearManagementViewController::SetUpInventoryList() {
    const auto view = View();
    // Nothing from an earlier visit stays in the list.
    rowTiles.clear();
    // The lists are members and survive a visit, so without this the new list could show old
    // entries before the first fill.
    gearEntries.clear();
    materialEntries.clear();
    tokenEntries.clear();
    // If one of the tile prefabs is missing no list is made, and ShowInventory then returns
    // without showing anything. The slots and the stats work without it.
    inventory = view->GearItemPrefab && view->MaterialItemPrefab && view->TokenItemPrefab
                    ? InventoryRows::Over(view->InventoryScrollRect, view->InventoryRowPrefab, this,
                                          &GearManagementViewController::FillRow)
                    : nullptr;
    if (!inventory) {
        Log::Error("The gear view has no inventory list", {}, {},
                   LogSite{"OnTransitionIn", "GearManagementViewController"});
    }
}

Task<> GearManagementViewController::ShowInventory(bool fromTheTop) {
    const Ref<GearManagementViewController> self(this);
    if (!inventory || !HasView()) co_return;
    const auto view = View();
    // The gear's title shows even with no gear; the materials' and the tokens' only while there are any.
    inventory->SetSections({{view->GearGroup, gearEntries.size(), true},
                            {view->MaterialsGroup, materialEntries.size()},
                            {view->TokensGroup, tokenEntries.size()}});
    // An offset of 0 starts at the top, as on entry; no offset keeps the present position, as
    // after sorting or a return.
    co_await inventory->Show(fromTheTop ? std::optional(0.0f) : std::nullopt);
}

// Called by the list for a row that comes into use. It finds the row's loaders, empties those of
// the other two sections and loads the tiles for the entries the row covers.
Task<> GearManagementViewController::FillRow(const Ref<RectTransform>& row, const InventoryRows::Tiles& shown) {
    const auto view = View();
    // A row is recognised by its transform, so its loaders are made once and its tiles are used
    // again when it scrolls back in.
    auto tiles = std::ranges::find(rowTiles, row, &RowTiles::Row);
    if (tiles == rowTiles.end()) {
        // Gear tiles are not enabled by their loader: FillInventoryTile activates each one when
        // its item is ready, so a reused tile does not flash its former item.
        rowTiles.push_back({row, UIContentLoader<GearItemWidget>(row, view->GearItemPrefab).DontEnable(),
                            UIContentLoader<SlotIconWidget>(row, view->MaterialItemPrefab),
                            UIContentLoader<MergingGearItemWrapper>(row, view->TokenItemPrefab)});
        // Adding an element can move the vector's storage, so the iterator from the search is
        // replaced by one to the new last element.
        tiles = rowTiles.end() - 1;
    }
    // A reused row hides the tiles of the section it showed before.
    const auto none = [](const auto&, const auto&) { return CompletedTask(); };
    // Loading an empty list puts the section's tiles away. With no entries the fill function is
    // never called, which is why it does nothing.
    if (shown.Section != GearSection) tiles->Gear.Load(std::vector<int>(), none).Forget();
    if (shown.Section != MaterialsSection) tiles->Materials.Load(std::vector<int>(), none).Forget();
    if (shown.Section != TokensSection) tiles->Tokens.Load(std::vector<int>(), none).Forget();
    if (shown.Section == GearSection) {
        return InventoryRows::Loaded(
            tiles->Gear.Load(InventoryRows::EntriesOf(gearEntries, shown),
                             [events = eventBuilder](Ref<GearItemWidget> widget, const Ref<IGearItem>& item) {
                                 return FillInventoryTile(widget, item, events);
                             }));
    }
    if (shown.Section == MaterialsSection) {
        return InventoryRows::Loaded(tiles->Materials.Load(InventoryRows::EntriesOf(materialEntries, shown),
                                                           [](Ref<SlotIconWidget> widget, const MaterialEntry& entry) {
                                                               return FillMaterialTile(widget, entry.Amount, entry.Id,
                                                                                       entry.Icon);
                                                           }));
    }
    // What is neither gear nor materials is taken as tokens, so a fourth section would need a
    // branch of its own above.
    return InventoryRows::Loaded(tiles->Tokens.Load(InventoryRows::EntriesOf(tokenEntries, shown),
                                                    [](Ref<MergingGearItemWrapper> wrapper, const TokenEntry& group) {
                                                        return FillTokenTile(wrapper, group.first, group.second);
                                                    }));
}

void GearManagementState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<ShowGearDetailPopupEvent>(this, &GearManagementState::ShowGearDetailPopup);
    events.AddListener<OpenMergeScreenEvent>(this, &GearManagementState::OpenMergingScreen);
    events.AddListener<OpenRuneManagementEvent>(this, &GearManagementState::OpenRuneManagement);
    events.AddListener<OpenSkinWardrobeEvent>(this, &GearManagementState::OpenSkinWardrobe);
}

Task<> GearManagementState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    // Reports the visit if there is an analytics hub. The filling is left to the view controller's
    // own transition.
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Gear management", ScreenCategory::Gear);
    return CompletedTask();
}

Task<> GearManagementState::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    // Released on the way out if present, as the counterpart to the acquiring in
    // OnPreTransitionIn.
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    return CompletedTask();
}

Task<> GearManagementState::OnFocusGained(Ref<TransitionInfo> info) {
    co_await ExtendedDisplayable::OnFocusGained(info);
    // After the base class has handled the focus; the info is passed on because it may name a
    // freshly equipped item.
    co_await viewController->OnFocusGain(info);
}

Task<> GearManagementState::OnPostTransitionIn() {
    // Undoes the switching off in OnPreTransitionIn, now that the transition is over.
    if (const auto bar = GetPanel<BottomBarController>()) bar->SetButtonsActive(true);
    return CompletedTask();
}

Task<> GearManagementState::OnPreTransitionIn(bool isFirst) {
    // Both references keep the state alive while the top bar loads, and the bar is given the same
    // holder for filling and for acquiring.
    const Ref<GearManagementState> self(this);
    const Ref<IDisplayableSwitcher> holder(this);
    // Filled before it is acquired, so that the bar does not come into use with old amounts.
    co_await viewController->SetupAndPopulateTopBar(holder);
    viewController->AcquireTopBar(holder);
    if (!GetPanel<BottomBarController>()) co_return;
    const auto bar = AcquirePanel<BottomBarController>();
    // On the first entry the buttons stay off until OnPostTransitionIn, so no tap can change the
    // screen in the middle of the transition.
    if (isFirst) bar->SetButtonsActive(false);
    co_await bar->Init(ScreenLocation::Gear);
}

void GearManagementState::OpenMergingScreen() {
    ShowDisplayable("GearMergingState");
}

void GearManagementState::OpenRuneManagement() {
    // Uses the answer found when the screen was entered, the same one that set the button's
    // transparency, so look and behaviour agree.
    if (viewController->NecronomiconUnlocked()) {
        ShowDisplayable("RuneManagementState");
    } else if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
        toasts->ShowToast(LocalizationExtensions::ToLocalized("UI/Messages/NecronomiconUnlock"), ToastType::Default);
    }
}

void GearManagementState::OpenSkinWardrobe() {
    // Asked anew at the tap, while the button's transparency dates from the entry.
    if (viewController->SkinsUnlocked()) {
        ShowDisplayable("SkinWardrobeState");
    } else if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
        toasts->ShowToast(LocalizationExtensions::ToLocalized("UI/Buttons/Locked"), ToastType::Default);
    }
}

void GearManagementState::ShowGearDetailPopup(const ShowGearDetailPopupEvent& event) {
    // The boxed item becomes the transition data from which the detail window's controller reads
    // the item to show.
    ShowDisplayable("GearDetailWindow", Boxed(event.GearItem));
}

void RegisterGearManagementScreen() {
    RegisterTypes<CyclingOption, GearSortingButtonHelper>();
    DeclareScreen<GearManagementState>({.IsFirstCheckpoint = true});
}

}  // namespace Tarnwick
