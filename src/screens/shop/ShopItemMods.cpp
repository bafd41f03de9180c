/*
 * Fills the parts of a shop card that depend on its store item: advertisement and batch buttons,
 * alternative items, prices, reward pictures and rotating or daily offers. Set-up methods keep the
 * item model and write it into the view, skipping widgets that the card lacks. The trigger methods
 * then connect buttons to handlers, most of which put a BuyShopItemEvent on the displayable's bus,
 * so the purchase itself happens elsewhere. Hooks around a purchase pick the card's next model or
 * read its state again. Managers are looked up through CommonLocator at the time of use, with one
 * exception that keeps its pool from creation. Coroutines that touch members after an await hold a
 * reference to their own mod in several places, and that reference must stay.
 */
#include "screens/shop/ShopItemMods.h"

#include <stdexcept>

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/dialogs/GachaContentDialog.h"
#include "game/redirections/GameRedirections.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game/widgets/RewardItemWidget.h"
#include "game/widgets/TimerView.h"
#include "game/widgets/UIAdButton.h"
#include "game/widgets/UIPriceButton.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/rewards/client/ScalableSystemClient.h"
#include "game_logic/shop/client/ShopOfferPoolManager.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "runtime/TypeBuilder.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/Dialogs.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"

namespace Tarnwick {
namespace {

Ref<IVersionContent> Content() {
    return CommonLocator::TryGet<IVersionContent>();
}

// Gives null both when the content service is absent and when the table is not found, so callers
// need one check. The model's definition is dereferenced unchecked and must exist.
Ref<RewardTableDefinition> RewardTableOf(const IStoreItemModel& model) {
    const auto content = Content();
    return content ? content->Find<RewardTableDefinition>(model.Definition()->RewardTable.DefinitionId) : nullptr;
}

// A missing model counts as not claimed. The advertisement rules below depend on this: an offer
// without an ad item still gets its dot.
bool IsClaimed(const Ref<IStoreItemModel>& model) {
    return model && model->IsCurrentlyClaimed();
}

/// The card's content slides out along x, for 0.3 s.
Task<> SlideOut(Ref<Transform> content, float to) {
    if (!content) co_return;
    co_await Tweens::LocalMove(content, Axis::X, to, 0.3f).Eased(Ease::InQuad).ToTask();
}

/// And the next comes in from the other side.
Task<> SlideIn(Ref<Transform> content, float from) {
    // The jump to the start position happens before the tween, in the same step, so content that
    // just left at -1000 reappears at 1000 and travels to 0. Y and z are kept.
    if (!content) co_return;
    auto position = content->GetLocalPosition();
    position.x = from;
    content->SetLocalPosition(position);
    co_await Tweens::LocalMove(content, Axis::X, 0, 0.3f).Eased(Ease::OutQuad).ToTask();
}

// Handlers hold the bus weakly, as a button may outlive the screen that owns it; with the bus gone
// the event is dropped silently.
void Fire(const Weak<EventBuilder>& events, BuyShopItemEvent event) {
    if (const auto bus = events.Lock()) bus->FireEvent(event);
}

// No wallet and no record of the currency both read as an amount of 0.
int32_t Owned(int64_t currencyId) {
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    const auto currency = wallet ? wallet->GetCurrencyByDefinitionId(currencyId) : nullptr;
    return currency ? currency->Amount : 0;
}

// One number when the bounds agree, otherwise a range: 5 and 5 give "5", 5 and 10 give "5-10".
std::string AmountText(int32_t min, int32_t max) {
    return min == max ? Format("{0:N0}", min) : Format("{0:N0}-{1:N0}", min, max);
}

}  // namespace

// --- The ways to have an item ---

void ShopAdOptionMod::Describe(TypeBuilder<ShopAdOptionMod> type) {
    type.Base<Behaviour>().Fields(FIELD(buyButtonArea), FIELD(adButton), FIELD(notification));
}

// The ad option must be set, because Apply dereferences it. This may run before or after Setup:
// whichever comes second calls Apply with both the default item and the ad item known.
void ShopAdOptionMod::SetupAd(Selection<IAdActivityDefinition> adOption, Ref<IStoreItemModel> adItem,
                              Ref<ShopItemWidget> widget) {
    adActivityDefinition = adOption;
    adStoreItem = std::move(adItem);
    Apply(widget);
}

Task<> ShopAdOptionMod::Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) {
    defaultItem = std::move(model);
    // Cards without an ad option stop here, so their buttons keep the state they had.
    if (adActivityDefinition) Apply(widget);
    return CompletedTask();
}

// Decides which of the two buttons the card shows, from the element's AdBehaviour, the ad's
// availability and what is already claimed. It reads the state afresh, so it can be run again
// after a change.
void ShopAdOptionMod::Apply(const Ref<ShopItemWidget>& widget) {
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    const bool available = ads && ads->IsAdAvailable(adActivityDefinition->DefinitionId);
    if (adButton) {
        adButton->SetAdActivityDefinitionId(adActivityDefinition->DefinitionId);
        adButton->InitGameContext(std::string(), "store",
                                  adStoreItem ? adStoreItem->Definition()->Name : std::string());
    }
    if (notification) notification->SetActive(available);
    // A card without an element falls back to ItemFirst, which keeps the normal buy button until
    // the default item is claimed.
    const auto behaviour = widget && widget->Element() ? widget->Element()->AdBehaviour : AdBehaviour::ItemFirst;
    const auto widgetDot = [&](bool shown) {
        if (widget) widget->ShowAdNotification(shown);
    };
    switch (behaviour) {
        case AdBehaviour::Both:
            SetActive(buyButtonArea, true);
            SetActive(adButton, true);
            break;
        // One button replaces the other: with an ad ready the buy area is hidden and the ad button
        // shown, and with none ready it is the reverse.
        case AdBehaviour::AdFirst:
            SetActive(buyButtonArea, !available);
            SetActive(adButton, available);
            widgetDot(!IsClaimed(adStoreItem));
            break;
        // The ad takes over after the item itself is claimed. Default item unclaimed: buy area, no
        // dot. Default claimed and ad item not: ad button with a dot. Both claimed: ad button
        // without a dot.
        case AdBehaviour::ItemFirst: {
            const bool claimed = IsClaimed(defaultItem);
            SetActive(buyButtonArea, !claimed);
            SetActive(adButton, claimed);
            widgetDot(claimed && !IsClaimed(adStoreItem));
            break;
        }
        default: throw std::out_of_range("AdBehaviour");
    }
}

void ShopAdOptionMod::AddEventTriggers(const Ref<EventBuilder>& eventBuilder, const Ref<ShopItemWidget>& widget,
                                       const std::function<void()>&) {
    if (!adButton) return;
    const Weak<EventBuilder> events(eventBuilder);
    const Weak<ShopItemWidget> owner(widget);
    const Weak<ShopAdOptionMod> self(this);
    // The callback holds weak references, so the button does not keep the card or the mod alive.
    // The ad item is read when the ad has been watched, not when the trigger is set, so a later
    // SetupAd is respected. If the mod is gone nothing is bought; if just the card is gone, the
    // event goes out with no widget.
    adButton->AdWatched = [events, owner, self](const Ref<IAdActivity>&) {
        const auto mod = self.Lock();
        if (mod) Fire(events, BuyShopItemEvent(mod->adStoreItem, owner.Lock(), 1, true, false));
    };
}

void ShopAdOptionMod::Clear() {
    if (adButton) adButton->AdWatched = nullptr;
}

void ShopDailyAdMod::Describe(TypeBuilder<ShopDailyAdMod> type) {
    type.Base<Behaviour>().Fields(FIELD(adButtonSkin), FIELD(freeButtonSkin), FIELD(soldOutButtonSkin), FIELD(adButton),
                                  FIELD(adButtonText), FIELD(limitLabel));
}

// The placement comes from the ad button's own definition id, not from the store item; the model
// merely decides whether the limit label is shown. Without the ad service or the button, nothing
// on the card is changed.
Task<> ShopDailyAdMod::Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget>) {
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    if (!ads || !adButton) return CompletedTask();
    Selection<IAdActivityDefinition> placement;
    placement.DefinitionId = adButton->AdActivityDefinitionId();
    const auto activity = ads->GetAdsActivityByDefinition(placement);
    // An unknown activity counts as no charges and no uses, which leads to the sold-out skin.
    const int32_t freeLeft = activity ? activity->MetaFreeChargesLeft : 0;
    const int32_t usesLeft = activity ? activity->MetaUsesLeft : 0;
    // Free charges take precedence over the ad skin: 1 free and 3 uses left shows the free skin, 0
    // free and 3 uses the ad skin, 0 free and 0 uses the sold-out skin.
    if (adButtonSkin) adButtonSkin->SetActive(freeLeft == 0 && usesLeft > 0);
    if (freeButtonSkin) freeButtonSkin->SetActive(freeLeft > 0);
    if (soldOutButtonSkin) soldOutButtonSkin->SetActive(usesLeft == 0);
    SetActive(adButton, true);
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const bool adFree = profile && profile->IsAdFree();
    if (adButtonText) {
        // Players without ads read "Claim" even while the ad skin is up, since the text looks at
        // the profile as well as at the free charges.
        SetLocalized(adButtonText, LocalizationExtensions::ToLocalized(adFree || freeLeft > 0 ? "UI/Buttons/Claim"
                                                                                              : "UI/Buttons/WatchAd"));
    }
    if (!limitLabel) return CompletedTask();
    const auto content = Content();
    const auto definition = content ? content->Find<AdActivityDefinition>(placement.DefinitionId) : nullptr;
    const bool hasRecord = model && model->Item();
    limitLabel->GetSceneObject()->SetActive(hasRecord);
    if (hasRecord) {
        // X is what remains and Y the maximum of the cycle, for example 2 of 5; Y becomes 0 when
        // the definition is not found.
        SetLocalized(limitLabel,
                     LocalizationExtensions::ToLocalized(
                         "UI/Labels/AdLimit", {{"X", std::to_string(usesLeft)},
                                               {"Y", std::to_string(definition ? definition->MetaCycleMaxUses : 0)}}));
    }
    return CompletedTask();
}

// The purchase may have used up a charge, so the counters are read again through Setup before the
// card's ad button is switched back on. The widget must not be null.
Task<> ShopDailyAdMod::AfterRefreshAfterPurchase(Ref<ShopItemWidget> widget) {
    co_await Setup(widget->ItemModel(), widget);
    SetActive(widget->AdButton(), true);
}

void ShopBatchOptionMod::Describe(TypeBuilder<ShopBatchOptionMod> type) {
    type.Base<Behaviour>().Fields(FIELD(batchParent), FIELD(batchButton), FIELD(singleAmountLabel),
                                  FIELD(multiAmountLabel));
}

// Stores the batch for the tap handler, then fills both labels from one text id with different
// amounts: with 1 and 10, the single label gets 1 and the batch label 10 as the text's argument.
// The button is then priced in real money or in game currency.
Task<> ShopBatchOptionMod::SetupBatch(Ref<IStoreItemModel> batchItem, int32_t amount, int32_t newBatchAmount,
                                      std::string buttonTextId) {
    // Keeps the mod alive while the button's set-up is awaited; the coroutine frame by itself
    // holds just a plain pointer to it.
    const Ref<ShopBatchOptionMod> self(this);
    batchAmount = newBatchAmount;
    batchItemModel = std::move(batchItem);
    if (singleAmountLabel) {
        singleAmountLabel->GetSceneObject()->SetActive(true);
        SetLocalized(singleAmountLabel,
                     LocalizationExtensions::ToLocalized(buttonTextId, Positional({std::to_string(amount)})));
    }
    const std::string batchText =
        LocalizationExtensions::ToLocalized(buttonTextId, Positional({std::to_string(batchAmount)}));
    if (multiAmountLabel) SetLocalized(multiAmountLabel, batchText);
    if (batchParent) batchParent->SetActive(true);
    if (!batchButton || !batchItemModel) co_return;
    if (StoreItemDefinitionExtensions::IsIAP(*batchItemModel->Definition())) {
        const auto store = CommonLocator::TryGet<IStoreApi>();
        const std::string price = store ? store->GetPriceText(*batchItemModel) : std::string();
        // An empty price text means that the store has no price to show, or that there is no store
        // service. The button then reads as unavailable and is disabled, so that the batch cannot
        // be tapped without a known price.
        batchButton->SetupIAPButton(price.empty() ? LocalizationExtensions::ToLocalized("UI/Labels/Unavailable")
                                                  : price);
        batchButton->SetState(price.empty() ? UIButtonState::Disabled : UIButtonState::Default);
        co_return;
    }
    const auto& price = batchItemModel->Definition()->InGamePrice;
    // The batch button shows one currency, so the first price entry is used and further entries
    // are ignored. An item without a price leaves the button as it was.
    if (price.empty() || !price.front()) co_return;
    const auto content = Content();
    const auto currency = content ? content->Find<CurrencyDefinition>(price.front()->DefinitionId()) : nullptr;
    if (!currency) {
        Log::Error(Format("Failed to find currency definition {0}", price.front()->CurrencyDefinitionId.ToString()), {},
                   {}, LogSite{"SetupBatch", "ShopBatchOptionMod"});
        co_return;
    }
    co_await batchButton->SetupButton(batchText, currency->Id, price.front()->Amount);
}

void ShopBatchOptionMod::HideBatch() {
    if (batchParent) batchParent->SetActive(false);
}

void ShopBatchOptionMod::AddEventTriggers(const Ref<EventBuilder>& eventBuilder, const Ref<ShopItemWidget>& widget,
                                          const std::function<void()>&) {
    if (!batchButton) return;
    const Weak<EventBuilder> events(eventBuilder);
    const Weak<ShopItemWidget> owner(widget);
    // The model and the amount are read from the mod at the tap, so a repeated SetupBatch needs no
    // new trigger. TakeTap decides whether the tap counts; when it refuses, no event is raised.
    // The purchase goes through the confirm panel and asks for no rebuild of the tab.
    batchButton->AddEventTrigger(this, [this, events, owner] {
        const auto widget = owner.Lock();
        if (widget && widget->TakeTap())
            Fire(events, BuyShopItemEvent(batchItemModel, widget, batchAmount, false, false));
    });
}

void ShopAltItemsMod::Describe(TypeBuilder<ShopAltItemsMod> type) {
    type.Base<Behaviour>();
}

// The order of the list is the order of preference, with the default item first. The previous list
// is dropped, so repeated calls do not pile up items.
Ref<IStoreItemModel> ShopAltItemsMod::SetAltItems(Ref<IStoreItemModel> defaultItem,
                                                  std::vector<Ref<IStoreItemModel>> altItems) {
    priority.clear();
    priority.push_back(std::move(defaultItem));
    for (auto& item : altItems) priority.push_back(std::move(item));
    return CurrentChoice();
}

// Takes the first item that the player can pay for. With 20 gems and 200 coins, a list of "50
// gems, 100 coins" gives the second. A real-money item counts as payable, so nothing after it is
// reached. If nothing is affordable the last entry is the fallback, and without a wallet in-game
// prices are passed over.
Ref<IStoreItemModel> ShopAltItemsMod::CurrentChoice() const {
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    for (const auto& item : priority) {
        if (!item) continue;
        if (StoreItemDefinitionExtensions::IsIAP(*item->Definition())) return item;
        if (wallet && !wallet->HasEnoughCurrency(item->Definition()->InGamePrice)->HasError()) return item;
    }
    return priority.empty() ? nullptr : priority.back();
}

// The purchase may have spent the currency that made the earlier choice affordable, so the choice
// is made again from the same list.
Task<> ShopAltItemsMod::BeforeRefreshAfterPurchase(Ref<ShopItemWidget> widget) {
    widget->SetItemModel(CurrentChoice());
    return CompletedTask();
}

void ShopInventoryCostMod::Describe(TypeBuilder<ShopInventoryCostMod> type) {
    type.Base<Behaviour>().Fields(FIELD(currencyCost), FIELD(buyButtonContent), FIELD(redDot));
}

// The inventory-style cost fits exactly one in-game currency. Real-money items, free items and
// items with several prices show the ordinary button content instead, without the red dot. The
// model must not be null.
Task<> ShopInventoryCostMod::Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget>) {
    const Ref<ShopInventoryCostMod> self(this);
    itemModel = std::move(model);
    const auto& price = ShopExtensions::GetCurrentInGamePrice(*itemModel);
    if (StoreItemDefinitionExtensions::IsIAP(*itemModel->Definition()) || price.size() != 1 || !price.front()) {
        if (redDot) redDot->SetActive(false);
        SetActive(currencyCost, false);
        if (buyButtonContent) buyButtonContent->SetActive(true);
        co_return;
    }
    SetActive(currencyCost, true);
    if (buyButtonContent) buyButtonContent->SetActive(false);
    const auto& entry = *price.front();
    // The dot marks a price that the player can pay now: owning 3 with a price of 3 shows it,
    // owning 2 does not.
    if (redDot) redDot->SetActive(Owned(entry.DefinitionId()) >= entry.Amount);
    if (currencyCost) co_await currencyCost->SetAsync(entry.Amount, entry.DefinitionId(), true);
}

void InfoDialogMod::Describe(TypeBuilder<InfoDialogMod> type) {
    type.Base<Behaviour>().Fields(FIELD(adButton));
}

Task<> InfoDialogMod::Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget>) {
    storeItemModel = std::move(model);
    return CompletedTask();
}

void InfoDialogMod::AddEventTriggers(const Ref<EventBuilder>&, const Ref<ShopItemWidget>&,
                                     const std::function<void()>&) {
    if (!adButton) return;
    // The dialog is built at the tap from the model last given to Setup, so a card that changed
    // its item shows the new one. Without a reward table it still opens, with the icon and no
    // rewards.
    adButton->AddEventTrigger(this, [this] {
        const auto dialogs = CommonLocator::TryGet<IDialogManager>();
        if (!dialogs || !storeItemModel) return;
        const auto data = Make<GachaContentDialogData>();
        data->Asset2DKey = storeItemModel->Definition()->IconSprite.Asset2DKey;
        if (const auto table = RewardTableOf(*storeItemModel)) data->Rewards.push_back(table);
        dialogs->Show(data).Forget();
    });
}

// --- What an item holds ---

void ShopSingleItemMod::Describe(TypeBuilder<ShopSingleItemMod> type) {
    type.Base<Behaviour>().Fields(FIELD(image), FIELD(amount));
}

// The icon is loaded before the rewards are looked at, so an item with a broken reward table still
// shows its picture; the error is logged and the amount label is left alone. Just the first reward
// row is used.
Task<> ShopSingleItemMod::Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget>) {
    const Ref<ShopSingleItemMod> self(this);
    const auto definition = model->Definition();
    if (image && !definition->IconSprite.Asset2DKey.empty())
        co_await image->SetImage(definition->IconSprite.Asset2DKey);
    const auto table = RewardTableOf(*model);
    if (!table || table->RewardRowDefinitions.empty() || !table->RewardRowDefinitions.front()) {
        Log::Error("No rewards for item model " + definition->Name, {}, {}, LogSite{"Setup", "ShopSingleItemMod"});
        co_return;
    }
    const auto& row = table->RewardRowDefinitions.front();
    // The displayed range is the scaled one, not the raw numbers of the row.
    const auto [min, max] = ScalableSystemClient::ScaleReward(row, table->Name);
    if (!amount) co_return;
    amount->GetSceneObject()->SetActive(row->Min > 1);
    SetLocalized(amount, AmountText(min, max));
}

void ShopSingleRewardSourceMod::Describe(TypeBuilder<ShopSingleRewardSourceMod> type) {
    type.Base<Behaviour>().Fields(FIELD(itemWidget));
}

Task<> ShopSingleRewardSourceMod::Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget>) {
    const Ref<ShopSingleRewardSourceMod> self(this);
    const auto definition = model->Definition();
    const auto table = RewardTableOf(*model);
    if (!table || table->RewardRowDefinitions.empty() || !table->RewardRowDefinitions.front()) {
        Log::Error("Not enough rewards for store item: " + definition->Name, {}, {},
                   LogSite{"Setup", "ShopSingleRewardSourceMod"});
        co_return;
    }
    if (!itemWidget) co_return;
    const auto& row = table->RewardRowDefinitions.front();
    const auto [min, max] = ScalableSystemClient::ScaleReward(row, table->Name);
    // An icon on the store item wins over the reward's own look, and the scaled range is not
    // passed on in that case. Without an icon the widget is built from the reward and its range.
    if (definition->IconSprite.Asset2DKey.empty()) {
        co_await itemWidget->SetupFromReward(row->Reference, min, max);
    } else {
        co_await itemWidget->SetWithParameters(definition->IconSprite.Asset2DKey, std::nullopt, std::nullopt, false,
                                               std::string(), true);
    }
}

void ShopMultipleContentOfferMod::Describe(TypeBuilder<ShopMultipleContentOfferMod> type) {
    type.Base<Behaviour>().Fields(FIELD(image), FIELD(rewardWidgets));
}

// Reward rows go into the widgets by position: with 2 rows and 4 slots, the first two are shown
// and the others hidden, while rows beyond the last slot are not displayed. The loads are awaited
// after the loop, so the visibility of the slots is settled before the first wait.
Task<> ShopMultipleContentOfferMod::Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget>) {
    const Ref<ShopMultipleContentOfferMod> self(this);
    std::vector<Task<>> loads;
    const auto definition = model->Definition();
    if (image && !definition->IconSprite.Asset2DKey.empty())
        loads.push_back(image->SetImage(definition->IconSprite.Asset2DKey));
    const auto table = RewardTableOf(*model);
    const auto rows = table ? RewardTableDefinitionExtensions::GetRewardRowsDefinitions(*table) : std::nullopt;
    // No table or no rows gives an empty list, and the loop then hides the slots rather than
    // leaving old rewards on show.
    const auto scaled = rows ? ScalableSystemClient::ScaleReward(*rows) : std::vector<RewardRowScaledData>{};
    for (size_t index = 0; index < rewardWidgets.size(); ++index) {
        const auto& slot = rewardWidgets[index];
        if (!slot) continue;
        slot->GetSceneObject()->SetActive(rows && index < rows->size());
        if (index < scaled.size()) {
            // Wraps the task so that its widget result is discarded and it fits the list. The
            // inner task is passed as a parameter, not captured: a parameter lives in the
            // coroutine's frame, while a capture would die with this temporary lambda.
            loads.push_back([](Task<Ref<RewardItemWidget>> setup) -> Task<> {
                co_await setup;
            }(slot->SetupFromReward(scaled[index].Reference, scaled[index].Min, scaled[index].Max)));
        }
    }
    for (auto& load : loads) co_await load;
}

// Moves the card to the first unclaimed entry of the queue: with the first of three claimed, the
// second is next. Model and element are set together, as they belong to the same entry, and before
// the old content slides out.
Task<> ShopSequentialCollectionMod::BeforeRefreshAfterPurchase(Ref<ShopItemWidget> widget) {
    for (const auto& [element, model] : ItemQueue) {
        if (IsClaimed(model)) continue;
        widget->SetItemModel(model);
        widget->SetElement(element);
        co_await SlideOut(content, -1000);
        co_return;
    }
    // The whole queue is claimed. The null model is also the sign for AfterRefreshAfterPurchase
    // not to slide anything back in.
    widget->SetItemModel(nullptr);
    widget->Hide();
}

Task<> ShopSequentialCollectionMod::AfterRefreshAfterPurchase(Ref<ShopItemWidget> widget) {
    if (!widget->ItemModel()) return CompletedTask();
    return SlideIn(content, 1000);
}

void ShopSequentialCollectionMod::Describe(TypeBuilder<ShopSequentialCollectionMod> type) {
    type.Base<Behaviour>().Fields(FIELD(content));
}

void ShopSequentialTimerMod::Describe(TypeBuilder<ShopSequentialTimerMod> type) {
    type.Base<Behaviour>().Fields(FIELD(content), FIELD(timer));
}

Task<> ShopSequentialTimerMod::Setup(Ref<IStoreItemModel>, Ref<ShopItemWidget> widget) {
    owner = widget;
    // The countdown shows once the rotation is bound, and stays through the card's later set-ups, as the rotation
    // goes on after a purchase too.
    SetActive(timer, initialized);
    return CompletedTask();
}

// Starts from the pool's current index, so the first update does not animate a change that did not
// happen. The queue may be longer or shorter than the pool's index range, as TriggerTransition
// wraps the index.
void ShopSequentialTimerMod::SetupTimerSequence(ElementModelQueue queue) {
    itemQueue = std::move(queue);
    const auto pool = CommonLocator::TryGet<IShopOfferPoolManager>();
    timeOfNextChange = pool ? pool->TimeOfNextChange() : DateTime{};
    currentIndex = pool ? pool->CurrentOfferIndex() : 0;
    initialized = true;
    // A value that no real countdown has, so the next update writes the timer.
    lastTime = TimeSpan::MinValue;
    SetActive(timer, true);
}

// Runs each frame: refreshes the countdown, then compares the pool's index with the one on show.
// The time of the next change is read again just when the index moves.
void ShopSequentialTimerMod::OnUpdate() {
    if (!initialized) return;
    const TimeSpan remaining = timeOfNextChange - DateTime::Now();
    if (remaining != lastTime && timer) {
        timer->SetTime(remaining);
        lastTime = remaining;
    }
    const auto pool = CommonLocator::TryGet<IShopOfferPoolManager>();
    if (!pool || pool->CurrentOfferIndex() == currentIndex) return;
    timeOfNextChange = pool->TimeOfNextChange();
    TriggerTransition(pool->CurrentOfferIndex()).Forget();
}

Task<> ShopSequentialTimerMod::TriggerTransition(int32_t index) {
    const Ref<ShopSequentialTimerMod> self(this);
    // Recorded before the slide starts, so that updates during the animation see no difference and
    // do not start a second transition.
    currentIndex = index;
    co_await SlideOut(content, -1000);
    // The card is looked up after the slide, as it may have gone meanwhile. Its content is swapped
    // while it is out of view; with no card or an empty queue the old content simply slides back
    // in.
    const auto widget = owner.Lock();
    if (widget && !itemQueue.empty()) {
        const auto count = static_cast<int32_t>(itemQueue.size());
        // Wraps the index into the queue, negative values included: with 3 entries, 7 gives 1, and
        // -1 gives (-1 + 3) % 3 = 2. The empty check above prevents a division by zero.
        const auto& [element, model] = itemQueue[static_cast<size_t>(((index % count) + count) % count)];
        co_await widget->Setup(model, element);
    }
    co_await SlideIn(content, 1000);
}

void ShopRedirectionSequentialTimerMod::Describe(TypeBuilder<ShopRedirectionSequentialTimerMod> type) {
    type.Base<Behaviour>().Fields(FIELD(timerLabel), FIELD(limitedOfferRedirection));
}

// The pool is looked up once here; if it is absent at creation, OnUpdate does nothing for this
// object's lifetime.
void ShopRedirectionSequentialTimerMod::OnCreated() {
    offerPoolManager = CommonLocator::TryGet<IShopOfferPoolManager>();
}

void ShopRedirectionSequentialTimerMod::OnUpdate() {
    if (!offerPoolManager || !offerPoolManager->IsTracking()) return;
    if (timerLabel) timerLabel->SetTime(offerPoolManager->TimeOfNextChange() - DateTime::Now());
    // The redirection is refreshed on a change of the index, not on each frame; the index is
    // stored afterwards to end the difference.
    if (offerPoolManager->CurrentOfferIndex() == lastIndex) return;
    if (limitedOfferRedirection) limitedOfferRedirection->Refresh().Forget();
    lastIndex = offerPoolManager->CurrentOfferIndex();
}

void LimitedDailyDropUnlockMod::Describe(TypeBuilder<LimitedDailyDropUnlockMod> type) {
    type.Base<Behaviour>().Fields(FIELD(initialAmountLabel), FIELD(dailyAmountLabel), FIELD(initialMessageLabel),
                                  FIELD(dailyMessageLabel), FIELD(messageLabel));
}

// Fills the texts from the block and remembers the first daily drop for UnlockSequence. The daily
// message counts the days after the first, whereas the block's own message gets the full count:
// seven drops give 6 in the former and 7 in the latter.
void LimitedDailyDropUnlockMod::Init(const LargeLimitedDailyDropBlock& block) {
    const int32_t days = static_cast<int32_t>(block.DailyDrops.size());
    const std::string initial = std::to_string(block.InitialAmountHint);
    const std::string daily = std::to_string(block.DailyAmountHint);
    if (initialAmountLabel) SetLocalized(initialAmountLabel, initial);
    if (dailyAmountLabel) SetLocalized(dailyAmountLabel, daily);
    if (initialMessageLabel)
        SetLocalized(initialMessageLabel, LocalizationExtensions::ToLocalized(DAYS_TEXT_ID_2, {{"X", initial}}));
    if (dailyMessageLabel) {
        SetLocalized(dailyMessageLabel, LocalizationExtensions::ToLocalized(
                                            DAYS_TEXT_ID_3, {{"X", daily}, {"Y", std::to_string(days - 1)}}));
    }
    if (messageLabel && !block.MessageText.empty()) {
        SetLocalized(messageLabel, LocalizationExtensions::ToLocalized(
                                       block.MessageText, {{"X", initial}, {"Y", daily}, {"Z", std::to_string(days)}}));
    }
    const auto store = CommonLocator::TryGet<IStoreApi>();
    dailyItemModel =
        store && !block.DailyDrops.empty() ? store->GetStoreItemModel(block.DailyDrops.front().DefinitionId) : nullptr;
}

void LimitedDailyDropUnlockMod::AddEventTriggers(const Ref<EventBuilder>& eventBuilder,
                                                 const Ref<ShopItemWidget>& widget, const std::function<void()>&) {
    events = eventBuilder;
    owner = widget;
    if (const auto button = widget->BuyButton())
        button->AddEventTrigger(this, &LimitedDailyDropUnlockMod::UnlockSequence);
}

// Buys the card's item and the first daily drop in one event, so the player gets both with one
// tap. It skips the confirm panel and asks for the tab to be rebuilt. If no drop model was found
// the list is empty and the main item is bought alone.
void LimitedDailyDropUnlockMod::UnlockSequence() {
    const auto widget = owner.Lock();
    if (!widget || !widget->TakeTap()) return;
    std::vector<Ref<IStoreItemModel>> joined;
    if (dailyItemModel) joined.push_back(dailyItemModel);
    Fire(events, BuyShopItemEvent(widget->ItemModel(), widget, 1, true, true, std::move(joined)));
}

void LimitedDailyDropProgressMod::Describe(TypeBuilder<LimitedDailyDropProgressMod> type) {
    type.Base<Behaviour>();
}

// The token currency kept here is what Collect counts, so Init has to run before the first tap.
void LimitedDailyDropProgressMod::Init(const LargeLimitedDailyDropBlock& block, int32_t) {
    tokenCurrencyDefinitionId = block.TokenCurrency.DefinitionId;
}

Task<> LimitedDailyDropProgressMod::Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget>) {
    itemModel = std::move(model);
    return CompletedTask();
}

void LimitedDailyDropProgressMod::AddEventTriggers(const Ref<EventBuilder>& eventBuilder,
                                                   const Ref<ShopItemWidget>& widget, const std::function<void()>&) {
    events = eventBuilder;
    owner = widget;
    if (const auto button = widget->BuyButton()) button->AddEventTrigger(this, &LimitedDailyDropProgressMod::Collect);
}

// Claims the item without the confirm panel. The tab is rebuilt when this tap is made with exactly
// one token left; with 3 tokens, or with the wallet or currency missing, the event does not ask
// for a rebuild.
void LimitedDailyDropProgressMod::Collect() {
    const auto widget = owner.Lock();
    if (!widget || !widget->TakeTap()) return;
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    const auto tokens = wallet ? wallet->GetCurrencyByDefinitionId(tokenCurrencyDefinitionId) : nullptr;
    const bool last = tokens && tokens->Amount == 1;
    Fire(events, BuyShopItemEvent(itemModel, widget, 1, true, last));
}

}  // namespace Tarnwick
