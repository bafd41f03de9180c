/*
 * Runs two windows that hand the player currencies and gear. In both, a tap becomes an event on
 * the window's event builder, and the window's state answers it with a call to the game's API.
 * Currency cards are spawned from the pool at opening, redrawn from the wallet after a grant and
 * given back at closing. The gear window keeps one CheatGearLists between openings, and the tier
 * selected there decides what the gear list draws and grants.
 */
#include "screens/cheats/CheatWindows.h"

#include "data/assets/IPoolManager.h"
#include "data/assets/InterfaceSpawns.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/formatting/FormattingManager.h"
#include "game/widgets/GearItemWidget.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ScrollView.h"
#include "runtime/Format.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/navigation/DisplayableDefinition.h"
#include "ui/utilities/ScrollOcclusion.h"

namespace Tarnwick {

void CheatCurrencyPoolable::Describe(TypeBuilder<CheatCurrencyPoolable> type) {
    type.Base<Poolable>().Fields(FIELD(claimBtn), FIELD(currencyIcon), FIELD(amountText));
}

// The card's actions hold the event builder weakly, so they don't prolong its life; a tap after it
// is gone does nothing.
Task<> CheatCurrencyPoolable::SetupCard(Ref<EventBuilder> events, Ref<ICurrencyDefinition> definition) {
    const Weak<EventBuilder> weak = events;
    return Setup(std::move(definition), WindowSteps, [weak](CheatCurrencyEvent event) {
        if (const auto live = weak.Lock()) live->FireEvent(event);
    });
}

// Serves a host without an event builder: the tap calls the given function directly. Its task is
// not awaited and the card is not redrawn afterwards, so a new amount shows only when Refresh is
// called.
Task<> CheatCurrencyPoolable::SetupCard(std::function<Task<>(CheatCurrencyEvent)> apiCall,
                                        Ref<ICurrencyDefinition> definition) {
    return Setup(std::move(definition), PageSteps, [apiCall](CheatCurrencyEvent event) {
        if (apiCall) apiCall(std::move(event));
    });
}

// Both SetupCard overloads end here and differ only in their steps and in what a tap does. Buttons
// and steps are paired by position and the shorter list sets the limit: four buttons with three
// steps bind the first three and leave the fourth untouched.
Task<> CheatCurrencyPoolable::Setup(Ref<ICurrencyDefinition> definition, std::span<const int32_t> steps,
                                    std::function<void(CheatCurrencyEvent)> clicked) {
    // Stored before the buttons are bound, because their actions read this field at the time of
    // the tap.
    currencyDefinition = definition;
    const size_t pairs = std::min(claimBtn.size(), steps.size());
    for (size_t index = 0; index < pairs; ++index) {
        const auto& button = claimBtn[index];
        // A missing button uses up its step, so the buttons after it keep their own amounts.
        if (!button) continue;
        const int32_t step = steps[index];
        if (button->LabelComponent()) button->SetLabel(Format("+{0}", step));
        // Named for the currency and the step, so that a script can find it: "Gold +2500".
        if (definition) button->GetSceneObject()->SetName(Format("{0} +{1}", definition->Name, step));
        button->AddEventTrigger(this, [this, step, clicked, key = button.Get()] {
            // The button's address serves only as the key for the gate; a tap that it refuses
            // raises no event.
            if (!gate.TryPass(key)) return;
            CheatCurrencyEvent event;
            event.CurrencyDefinition = currencyDefinition;
            event.Amount = step;
            clicked(event);
        });
    }
    // The amount is written after this wait, so it appears once the picture has been set.
    if (currencyIcon && definition) co_await currencyIcon->SetImage(definition->Asset2DKey.Asset2DKey);
    Refresh();
}

// Reads the wallet anew at each call. A currency the wallet doesn't hold, or a missing wallet,
// shows as 0; without the formatter the plain digits are written, such as 2500. A cleared card has
// no definition and keeps its text.
void CheatCurrencyPoolable::Refresh() {
    if (!currencyDefinition || !amountText) return;
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    const auto currency = wallet ? wallet->GetCurrencyByDefinitionId(currencyDefinition->Id) : nullptr;
    const int64_t amount = currency ? currency->Amount : 0;
    const auto formatting = CommonLocator::TryGet<IFormattingManager>();
    SetLocalized(amountText,
                 formatting ? formatting->FormatNumberShortLocalized(amount).GetFinalString() : std::to_string(amount));
}

// Makes the card ready for the pool: its buttons get empty actions, and without a definition a
// later Refresh returns at once.
void CheatCurrencyPoolable::Clear() {
    if (currencyIcon) currencyIcon->Clear();
    for (const auto& button : claimBtn) {
        if (button) button->AddEventTrigger([] {});
    }
    currencyDefinition = nullptr;
}

void CheatCurrencyView::Describe(TypeBuilder<CheatCurrencyView> type) {
    type.Base<AWindowView>().Fields(FIELD(CheatableCurrencies), FIELD(CloseScreenBtn), FIELD(AchievementTabView));
}

// Keeps the order of the view's list and passes over ids that the content doesn't know. An id
// listed twice yields two cards; with no content the result is empty.
std::vector<Ref<ICurrencyDefinition>> CheatableCurrencyDefinitions(const CheatCurrencyView& view) {
    std::vector<Ref<ICurrencyDefinition>> definitions;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return definitions;
    for (const SelectionField& entry : view.CheatableCurrencies) {
        if (Ref<ICurrencyDefinition> definition; content->TryGet(entry.DefinitionId, definition)) {
            definitions.push_back(std::move(definition));
        }
    }
    return definitions;
}

Task<> CheatCurrencyViewController::OnTransitionIn(Ref<TransitionInfo>) {
    const auto view = View();
    if (view->CloseScreenBtn) {
        view->CloseScreenBtn->AddEventTrigger(this, [this] { eventBuilder->FireEvent(GoBackEvent{}); });
    }
    // Awaited before Show, so the window appears with its cards already filled.
    co_await Populate();
    co_await view->Show();
}

// Starts the setups of all cards first and awaits them afterwards, so that one slow picture
// doesn't hold back the start of the next card.
Task<> CheatCurrencyViewController::Populate() {
    const auto view = View();
    const auto pool = CommonLocator::Get<IPoolManager>();
    std::vector<Task<>> setups;
    for (const auto& definition : CheatableCurrencyDefinitions(*view)) {
        // The lambda captures nothing and takes everything as parameters: the closure is destroyed
        // at the end of this statement, while parameters live in the coroutine's own frame across
        // its waits.
        setups.push_back([](Ref<CheatCurrencyViewController> self, Ref<IPoolManager> pool, Ref<CheatCurrencyView> view,
                            Ref<ICurrencyDefinition> definition) -> Task<> {
            const auto card = co_await SpawnInterfaceAsync<CheatCurrencyPoolable>(*pool, "CheatCurrencyCard",
                                                                                  view->AchievementTabView);
            // A card that fails to spawn is left out without stopping the others.
            if (!card) co_return;
            co_await card->SetupCard(self->eventBuilder, definition);
            // A card joins the list only once it is set up, so the order is that of completion and
            // may differ from the definitions' order.
            self->cheatCurrencyCards.push_back(card);
        }(this, pool, view, definition));
    }
    for (auto& setup : setups) co_await setup;
}

void CheatCurrencyViewController::Refresh() {
    for (const auto& card : cheatCurrencyCards) card->Refresh();
}

// Done at once: the view plays no hide animation, and the navigation takes it back.
Task<> CheatCurrencyViewController::OnTransitionOut(Ref<TransitionInfo>) {
    const auto pool = CommonLocator::TryGet<IPoolManager>();
    // The list is emptied before the loop, so neither a Refresh nor a second closing can reach a
    // card already given back.
    for (const auto& card : std::exchange(cheatCurrencyCards, {})) {
        card->Clear();
        if (pool) pool->Despawn(card);
    }
    return CompletedTask();
}

CheatCurrencyState::CheatCurrencyState() : profileApi(CommonLocator::Get<IPlayerProfileApi>()) {}

void CheatCurrencyState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<GoBackEvent>(this, &CheatCurrencyState::OnGoBack);
    events.AddListener<CheatCurrencyEvent>(this, &CheatCurrencyState::CheatCurrency);
}

void CheatCurrencyState::OnGoBack() {
    SwitchToPreviousCheckpoint();
}

// Not a coroutine itself, so its parameter ends with the return. The lambda's copy, and then
// Grant's own parameter, carry the event through the waits.
Task<> CheatCurrencyState::CheatCurrency(CheatCurrencyEvent event) {
    return guard.Guard([this, event] { return Grant(event); });
}

Task<> CheatCurrencyState::Grant(CheatCurrencyEvent event) {
    if (!event.CurrencyDefinition) co_return;
    co_await profileApi->CheatCurrency(event.CurrencyDefinition->Id, event.Amount);
    // Comes after the call has ended, so the cards read the wallet as the grant left it. If the
    // call throws, this line is not reached and the cards keep their amounts.
    viewController->Refresh();
}

void CheatGearView::Describe(TypeBuilder<CheatGearView> type) {
    type.Base<AWindowView>().Fields(FIELD(CloseButton), FIELD(CheatGearButton), FIELD(InventoryScrollRect),
                                    FIELD(TiersGroup), FIELD(GearGroup), FIELD(TierItemPrefab), FIELD(GearItemPrefab));
}

// The given widgets replace the earlier exclusions instead of adding to them, and they are set
// before Refill so that it works with the new list.
void CheatGearView::UpdateInventoryOcclusion(const std::vector<Ref<RectTransform>>& hidden) {
    const auto occlusion =
        InventoryScrollRect ? InventoryScrollRect->GetComponent<UI_ModifiedScrollRectOcclusion>() : nullptr;
    if (!occlusion) return;
    occlusion->ExcludedItems = hidden;
    occlusion->Refill();
}

// The view must not be null here, though it is held weakly afterwards. A loader is made only when
// both its group and its prefab are set; otherwise it stays empty and the matching fill returns at
// once. DontEnable leaves it to the fill callbacks to activate each widget.
CheatGearLists::CheatGearLists(const Ref<CheatGearView>& gearView, Grant onGrant)
    : view(gearView), grant(std::move(onGrant)) {
    if (gearView->GearGroup && gearView->GearItemPrefab) {
        gearLoader =
            UIContentLoader<GearItemWidget>(gearView->GearGroup->Content, gearView->GearItemPrefab).DontEnable();
    }
    if (gearView->TiersGroup && gearView->TierItemPrefab) {
        tiersLoader =
            UIContentLoader<SlotIconWidget>(gearView->TiersGroup->Content, gearView->TierItemPrefab).DontEnable();
    }
}

// Every opening starts again from the Common tier and the same scroll position. The tiers go first
// because both fills write hiddenGearWidgets, and the gear's unused widgets should be the ones
// left in it.
Task<> CheatGearLists::Open() {
    selectedTier = ItemTier::Common;
    if (const auto live = view.Lock(); live && live->InventoryScrollRect)
        live->InventoryScrollRect->SetVerticalPosition(1);
    co_await PopulateTiers();
    co_await PopulateGear();
    if (const auto live = view.Lock()) live->UpdateInventoryOcclusion(hiddenGearWidgets);
}

void CheatGearLists::SelectTier(ItemTier tier) {
    selectedTier = tier;
    // A fill that runs draws the tier chosen meanwhile when it ends.
    if (!filling) PopulateGear();
}

Task<> CheatGearLists::PopulateTiers() {
    if (!tiersLoader) co_return;
    const std::vector<ItemTier>& tiers = EnumValues<ItemTier>();
    // The widgets belong to a loader that this object owns, so a strong reference in their click
    // actions would form a cycle.
    const Weak<CheatGearLists> weak = this;
    co_await tiersLoader.Load(tiers, [weak](Ref<SlotIconWidget> widget, ItemTier tier) {
        widget->Clicked = [weak, tier](int64_t) {
            if (const auto self = weak.Lock()) self->SelectTier(tier);
        };
        widget->SetWithTier(tier);
        widget->GetSceneObject()->SetActive(true);
    });
    hiddenGearWidgets.clear();
    for (const auto& unused : tiersLoader.UnusedWidgets()) hiddenGearWidgets.push_back(Ref(RectTransform::Of(*unused)));
}

// Only one fill runs at a time. No wait stands between the test of filling and setting it, so a
// second call cannot slip in and load the same widgets.
Task<> CheatGearLists::PopulateGear() {
    if (!gearLoader || filling) co_return;
    filling = true;
    // Repeats until the tier drawn is the one selected. If Common is loading and two other tiers
    // are tapped in turn, the next round draws only the last of them.
    do {
        // Copied once for the round, so all its entries show and grant the same tier even if the
        // selection changes during the load.
        const ItemTier tier = selectedTier;
        std::vector<Ref<IGearDefinition>> all;
        std::vector<Ref<IGearDefinition>> gear;
        if (const auto content = CommonLocator::TryGet<IVersionContent>()) content->TryGetAll(all);
        for (const auto& definition : all) {
            // Definitions with Token set are left out of the list.
            if (!definition->Token) gear.push_back(definition);
        }
        const Weak<CheatGearLists> weak = this;
        try {
            co_await gearLoader.Load(gear, [weak, tier](Ref<GearItemWidget> widget, Ref<IGearDefinition> definition) {
                // Each entry grants at the tier it is drawn with.
                widget->ClickedEmpty = [weak, definition, tier] {
                    const auto self = weak.Lock();
                    if (self && self->grant && self->gate.TryPass(definition.Get())) self->grant(definition, tier);
                };
                widget->GetSceneObject()->SetActive(true);
                return widget->SetWithParameters(definition->Icon.Asset2DKey, definition->Slot, tier, definition->Relic,
                                                 std::string(), true);
            });
        } catch (const std::exception&) {
            // Without this reset a failed load would leave the flag up, and each later SelectTier
            // would merely record its tier and draw nothing. The exception still goes on to
            // whoever awaits the fill.
            filling = false;
            throw;
        }
        shownTier = tier;
        hiddenGearWidgets.clear();
        for (const auto& unused : gearLoader.UnusedWidgets())
            hiddenGearWidgets.push_back(Ref(RectTransform::Of(*unused)));
    } while (selectedTier != shownTier);
    // Follows the loop's last comparison with no wait in between, so a tier tapped meanwhile
    // cannot be missed: it is either seen by the loop or starts a fill of its own.
    filling = false;
    if (const auto live = view.Lock()) live->UpdateInventoryOcclusion(hiddenGearWidgets);
}

Task<> CheatGearViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionIn(info);
    const auto view = View();
    // Made at the first opening and kept; later ones reuse the loaders and only fill them again.
    if (!lists) {
        const Weak<EventBuilder> events = eventBuilder;
        lists = Make<CheatGearLists>(view, [events](Ref<IGearDefinition> definition, ItemTier tier) {
            CheatAddGearEvent event;
            event.GearDefinition = std::move(definition);
            event.ItemTier = tier;
            if (const auto live = events.Lock()) live->FireEvent(event);
        });
    }
    // The lists are filled before the buttons are bound and the view is shown, so the player never
    // sees them half drawn on opening.
    co_await lists->Open();
    if (view->CloseButton) FireOnTap(view->CloseButton, GoBackEvent{});
    if (view->CheatGearButton) FireOnTap(view->CheatGearButton, CheatAddAllGearEvent{});
    co_await view->Show();
    TransitionInFinished();
}

// The window reports its close first and then fades out.
Task<> CheatGearViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await WindowControllerBase::OnTransitionOut(info);
    // The view may be gone once the base's wait ends, so its presence is checked before it is
    // used.
    if (!HasView()) co_return;
    const auto view = View();
    // The buttons lose their actions before the fade, so a tap on a vanishing window raises no
    // event. The next opening binds them again.
    for (const auto& button : {view->CloseButton, view->CheatGearButton}) {
        if (button) button->AddEventTrigger([] {});
    }
    co_await view->Hide();
}

CheatGearState::CheatGearState() : gearManagementApi(CommonLocator::Get<IGearManagementApi>()) {}

void CheatGearState::OnEventRegister(EventBuilder& events) {
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<GoBackEvent>(this, &CheatGearState::GoBack);
    events.AddListener<CheatAddGearEvent>(this, &CheatGearState::CheatAddGear);
    events.AddListener<CheatAddAllGearEvent>(this, &CheatGearState::CheatAddAllGear);
}

void CheatGearState::GoBack() {
    SwitchToPreviousCheckpoint();
}

// Sends a list with a single id, at the tier the tapped entry was drawn with rather than the one
// selected by now.
Task<> CheatGearState::CheatAddGear(CheatAddGearEvent event) {
    if (!event.GearDefinition) co_return;
    co_await gearManagementApi->CheatAddGear({event.GearDefinition->Id}, event.ItemTier);
}

// The overload without arguments names neither gear nor tier, so the tier selected in the window
// has no part in it. Its result is not awaited.
void CheatGearState::CheatAddAllGear() {
    gearManagementApi->CheatAddGear();
}

// A further card or view with a Describe of its own belongs in the first list, a further window's
// state in a DeclareWindow call.
void RegisterCheatWindows() {
    RegisterTypes<CheatCurrencyPoolable, CheatCurrencyView, CheatGearView>();
    DeclareWindow<CheatCurrencyState>();
    DeclareWindow<CheatGearState>();
}

}  // namespace Tarnwick
