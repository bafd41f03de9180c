/*
 * Carries a shop purchase from the tap to the shown reward. ConfirmShopItem either opens the
 * confirm panel or goes straight on to BuyShopItem, whose guarded body checks the balance, asks
 * the store and sorts the outcome. A valid purchase passes through ProcessPurchase, which hands
 * out the rewards and buys the joined items, and then ProcessRewards, which picks a window or a
 * flight of currencies. The steps share two flags that report whether a purchase went through and
 * whether a window took over the screen. A cache of store models by definition id and the view
 * component that plays the flights support this path.
 */
#include "screens/shop/ShopStateHandler.h"

#include <algorithm>

#include "battle/windows/shop_chest/ShopChestWindow.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/notifications/NotificationManager.h"
#include "game/tutorial/Changes.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/PurchaseEffect.h"
#include "game/widgets/ShopTimer.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/shop/client/PurchaseContextData.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/SceneObject.h"
#include "runtime/TypeBuilder.h"
#include "screens/main/UnlockOverlays.h"
#include "screens/shop/ConfirmPurchasePanel.h"
#include "screens/shop/ShopItemWidget.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/extension/Panels.h"
#include "ui/extension/Window.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/Logic.h"

namespace Tarnwick {
namespace {

// Shared by the balance check before a purchase and by the store's own refusal, so the player
// reads the same text whichever side notices the shortage.
constexpr const char* NotEnoughResources = "UI/States/Shared/NotEnoughResources";
// The guarded body of BuyShopItem reports under the operation that callers know.
constexpr LogSite BuySite{"BuyShopItem", "ShopStateHandler"};

void Toast(const std::string& text, ToastType type) {
    if (const auto toasts = CommonLocator::TryGet<IToastManager>()) toasts->ShowToast(text, type, true);
}

// A flight needs its counter on screen: over a battle, which has no top bar, the gems of a popup's offer have
// nowhere to land and the reward window shows them instead.
bool CountersShown(const std::vector<Ref<CurrencyCollectionEffect>>& effects, const Reward& reward) {
    return std::ranges::all_of(reward.Currencies, [&effects](const auto& currency) {
        if (!currency) return true;
        const auto effect = std::ranges::find_if(effects, [&currency](const Ref<CurrencyCollectionEffect>& candidate) {
            return candidate && candidate->CurrencyId() == currency->DefinitionId();
        });
        // A currency that has no effect among those given counts as shown, so it never asks for
        // the window here; HasAnimatedCurrency makes that decision by the currency's id.
        if (effect == effects.end()) return true;
        return (*effect)->CollectionTargetRef() ||
               CollectionEffectRegistry::FindCollectionTarget((*effect)->CollectionTargetId());
    });
}

// Takes a copy because it lowercases the name in place: "GoldChest_1" becomes "goldchest_1" and
// matches. The lambda takes an unsigned char since tolower is undefined for negative values.
bool ContainsChest(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("chest") != std::string::npos;
}

}  // namespace

StoreItemCache::StoreItemCache(Ref<IStoreApi> api) : storeApi(std::move(api)) {}

// Fills the cache from the stores that the layout's categories name. The old entries go first, so
// without content or a store API the cache ends up empty rather than holding another layout's
// models.
void StoreItemCache::Init(const IStoreLayoutDefinition& layout) {
    storeItemCache.clear();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content || !storeApi) return;
    for (const auto& category : layout.Categories) {
        if (!category || category->Store.DefinitionId == 0) continue;
        const auto store = content->Find<StoreDefinition>(category->Store.DefinitionId);
        if (!store) continue;
        for (const auto& model : storeApi->GetStoreContent(store->StoreKey)) {
            // try_emplace keeps the first model for an id, so an item sold in two categories of
            // the layout stays tied to the earlier one.
            if (model) storeItemCache.try_emplace(model->Definition()->Id, model);
        }
    }
}

Ref<IStoreItemModel> StoreItemCache::Get(int64_t id) const {
    const auto found = storeItemCache.find(id);
    return found == storeItemCache.end() ? nullptr : found->second;
}

// Overwrites the model even on a miss, when it becomes null; a caller cannot keep an earlier value
// in it as a fallback.
bool StoreItemCache::TryGetValue(int64_t id, Ref<IStoreItemModel>& model) const {
    model = Get(id);
    return model != nullptr;
}

void SharedShopViewComponent::Describe(TypeBuilder<SharedShopViewComponent> type) {
    type.Base<Behaviour>().Fields(
        FIELD(HugeBlockPrefab), FIELD(HugeStarterPackBlockPrefab), FIELD(LargeBlockPrefab), FIELD(MediumBlockPrefab),
        FIELD(SmallBlockPrefab), FIELD(ShopTimerBlockPrefab), FIELD(ShopLargeTimerCollectionBlockPrefab),
        FIELD(ShopLargeSequentialCollectionBlockPrefab), FIELD(SmallSequentialRoadBlockPrefab),
        FIELD(MediumSequentialRoadBlockPrefab), FIELD(SequentialOfferRoadBlockPrefab), FIELD(UpsellBlockPrefab),
        FIELD(ChapterBlockPrefab), FIELD(ContentArea), FIELD(ContentAreaCanvasGroup), FIELD(AnimatedCurrencies),
        FIELD(CollectionEffects));
}

bool SharedShopViewComponent::IsAnimatedCurrency(int64_t currencyId) const {
    return std::any_of(AnimatedCurrencies.begin(), AnimatedCurrencies.end(),
                       [currencyId](const SelectionField& field) { return field.DefinitionId == currencyId; });
}

// True when the reward holds something the flights do not cover: gear, a rune, or a currency
// missing from AnimatedCurrencies. With only currency 5 listed, a reward of 5 gives false and a
// reward of 5 and 7 gives true. ProcessRewards reads true as a need for the reward window.
bool SharedShopViewComponent::HasAnimatedCurrency(const Reward& reward) const {
    if (!reward.GearItems.empty() || !reward.Runes.empty()) return true;
    return std::any_of(reward.Currencies.begin(), reward.Currencies.end(), [this](const auto& currency) {
        return currency && !IsAnimatedCurrency(currency->DefinitionId());
    });
}

Task<> SharedShopViewComponent::AnimateReward(Ref<ShopItemWidget> widget, Ref<Reward> reward,
                                              std::function<std::function<void()>()> getTopBarPopulator) {
    // Callers may forget this task, so the coroutine holds its own reference to stay alive across
    // the await.
    const Ref<SharedShopViewComponent> self(this);
    if (!widget || !widget->GetSceneObject()) co_return;
    co_await PurchaseEffect::AnimateResourcePurchase(widget->GetTransform(), reward, CollectionEffects);
    // The argument is a function that returns the populator, asked only once the flight has ended.
    // Either of the two may be empty, and calling an empty std::function throws, hence both
    // checks.
    if (!getTopBarPopulator) co_return;
    if (const auto populate = getTopBarPopulator()) populate();
}

ShopStateHandler::ShopStateHandler(Ref<IDisplayableSwitcher> switcher, Ref<SharedShopViewComponent> viewComponent,
                                   TopBarPopulator getTopBarPopulator)
    : displayableSwitcher(switcher),
      shopViewComponent(std::move(viewComponent)),
      topBarPopulator(std::move(getTopBarPopulator)) {
    // The currency ids come from the game settings once, at construction. NeedsConfirmation
    // compares prices with the gold and key ids, and IsPaidWithAdvertisement with the
    // advertisement id.
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (const auto settings = content ? content->GetFirst<GameSettingsDefinition>() : nullptr) {
        goldCurrencyId = settings->GoldCurrency.DefinitionId;
        adCurrencyId = settings->InternalAdCurrency.DefinitionId;
        chestGoldKeyCurrencyId = settings->ChestGoldKeyCurrency.DefinitionId;
        chestSilverKeyCurrency = settings->ChestSilverKeyCurrency.DefinitionId;
    }
}

// One price entry outside gold and the two chest keys is enough to ask: gold alone gives false,
// gold plus another currency gives true. An item with no in-game price also gives false and goes
// straight to the purchase. The model must not be null, which ConfirmShopItem checks first.
bool ShopStateHandler::NeedsConfirmation(const BuyShopItemEvent& event) const {
    if (event.skipConfirm || event.storeItemModel->IsFree()) return false;
    for (const auto& entry : event.storeItemModel->Definition()->InGamePrice) {
        if (!entry) continue;
        const int64_t id = entry->DefinitionId();
        if (id != goldCurrencyId && id != chestGoldKeyCurrencyId && id != chestSilverKeyCurrency) return true;
    }
    return false;
}

Task<> ShopStateHandler::ConfirmShopItem(BuyShopItemEvent event) {
    const Ref<ShopStateHandler> self(this);
    // What the last purchase left here says nothing about this one: a tap that only opens the panel has bought
    // nothing, and must not make the screen refresh as if it had.
    purchaseSuceeded = false;
    switchedDisplayableState = false;
    if (!event.storeItemModel) co_return;
    if (!NeedsConfirmation(event)) {
        co_await BuyShopItem(std::move(event));
        co_return;
    }
    const auto panels = CommonLocator::TryGet<IPanelManager>();
    const auto panel = panels ? panels->GetPanel<ConfirmPurchasePanel>() : nullptr;
    if (!panel) {
        Log::Error("No confirm purchase panel");
        co_return;
    }
    // The panel is not awaited, so this method returns while it is still open and purchaseSuceeded
    // is still false. The panel receives this handler to carry on with the purchase.
    panel->Show(self, event.storeItemModel, event.shopItemWidget, event.purchaseAmount).Forget();
}

// Buys without asking for confirmation. The lambda holds the handler and a copy of the event, so
// the guarded body does not depend on the caller's objects.
Task<> ShopStateHandler::BuyShopItem(BuyShopItemEvent event) {
    return block.Guard([self = Ref<ShopStateHandler>(this), event] { return self->Buy(event); });
}

bool ShopStateHandler::IsPaidWithAdvertisement(const IStoreItemDefinition& definition) const {
    return std::any_of(definition.InGamePrice.begin(), definition.InGamePrice.end(),
                       [this](const auto& entry) { return entry && entry->DefinitionId() == adCurrencyId; });
}

void ShopStateHandler::TellTutorial(Ref<Object> change) const {
    const auto tutorial = CommonLocator::TryGet<Ftue::IFtueManager>();
    const auto logic = tutorial ? tutorial->GetModule<Ftue::ILogicModule>() : nullptr;
    if (logic) logic->Trigger(As<Ftue::AChange>(change)).Forget();
}

// Clears the success flag itself as well, since BuyShopItem can be called without ConfirmShopItem.
// The flag turns true only at the end of ProcessRewards, so each early return here leaves it
// false.
Task<> ShopStateHandler::Buy(BuyShopItemEvent event) {
    const Ref<ShopStateHandler> self(this);
    purchaseSuceeded = false;
    if (!event.storeItemModel) co_return;
    const auto [canPay, failure] = CanPurchase(*event.storeItemModel);
    if (!canPay) {
        if (!failure.empty()) Toast(failure, ToastType::Error);
        co_return;
    }
    const auto definition = event.storeItemModel->Definition();
    const auto context = Make<PurchaseContextData>();
    // Tells the store that the price is an advertisement; one entry in the advertisement currency
    // is enough.
    context->WatchedAd = IsPaidWithAdvertisement(*definition);
    const auto store = CommonLocator::Get<IStoreApi>();
    const Purchase purchase = co_await store->Purchase(event.storeItemModel, context);
    switch (purchase.Outcome) {
        case Outcome::Valid: co_await ProcessPurchase(std::move(event), purchase); co_return;
        // A duplicate ends silently: no reward, no toast and no word to the tutorial.
        case Outcome::Duplicate: co_return;
        case Outcome::Delayed:
            Toast(LocalizationExtensions::ToLocalized("Toasts/PurchasePending"), ToastType::Warning);
            co_return;
        case Outcome::Invalid: break;
    }
    // The result may be missing; the empty error then falls to the last branch, with its log entry
    // and the general failure toast.
    const std::string error = purchase.Result ? purchase.Result->Error : std::string();
    // A purchase the player cancelled is no error, so it gets a debug line and no toast. The
    // tutorial still hears of it below, as of the other invalid outcomes.
    if (error == "UserCancelled") {
        Log::Debug("Failed request to purchase a store item: " + error, {}, {}, BuySite);
    } else if (error == "UI/Toasts/Currency/NotEnough") {
        Toast(LocalizationExtensions::ToLocalized(NotEnoughResources), ToastType::Error);
    } else {
        Log::Error("Failed request to purchase a store item: " + error, {}, {}, BuySite);
        Toast(LocalizationExtensions::ToLocalized("Toasts/FailedToPurchase"), ToastType::Error);
    }
    TellTutorial(Make<Ftue::ProductPurchaseFailed>(definition->Name));
}

// In-app purchases pass at once, as no in-game balance pays for them. Otherwise each price entry
// is compared with the wallet, where an unknown currency counts as 0. A price of 80 fails with 50
// and passes with exactly 80. The returned text is already localized for the toast.
std::pair<bool, std::string> ShopStateHandler::CanPurchase(const IStoreItemModel& model) const {
    if (StoreItemDefinitionExtensions::IsIAP(*model.Definition())) return {true, {}};
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    for (const auto& entry : ShopExtensions::GetCurrentInGamePrice(model)) {
        if (!entry) continue;
        const auto currency = wallet ? wallet->GetCurrencyByDefinitionId(entry->DefinitionId()) : nullptr;
        const int32_t balance = currency ? currency->Amount : 0;
        if (balance < entry->Amount) return {false, LocalizationExtensions::ToLocalized(NotEnoughResources)};
    }
    return {true, {}};
}

Task<> ShopStateHandler::ProcessPurchase(BuyShopItemEvent event, Purchase purchase) {
    const Ref<ShopStateHandler> self(this);
    const auto main = purchase.Result ? purchase.Result->Reward : nullptr;
    // A separate reward gathers the main one and those of the joined items, so that ProcessRewards
    // can present them together. The transaction id is set from the main reward, because the gear
    // analytics report it.
    const auto accumulated = Make<Reward>();
    accumulated->Add(main);
    if (main) accumulated->TransactionId = main->TransactionId;
    const auto rewards = CommonLocator::TryGet<IRewardApi>();
    // The main reward reaches the client first, whether or not items were bought along: the daily drop's unlock
    // grants the tokens that its first day is bought with.
    if (rewards && main) rewards->DistributeReward(main);
    if (!event.joinedPurchases.empty()) {
        const auto store = CommonLocator::Get<IStoreApi>();
        // Joined items are bought one after another, and each reward is handed out before the next
        // purchase starts. A failed one is only logged: the main purchase stands and the remaining
        // items are still tried.
        for (const auto& joined : event.joinedPurchases) {
            if (!joined) continue;
            const Purchase result = co_await store->Purchase(joined);
            if (result.Outcome == Outcome::Valid) {
                const auto reward = result.Result ? result.Result->Reward : nullptr;
                if (rewards && reward) rewards->DistributeReward(reward);
                accumulated->Add(reward);
            } else if (result.Outcome == Outcome::Invalid) {
                Log::Error("Failed request to purchase a joined store item: " +
                           (result.Result ? result.Result->Error : std::string()));
            }
        }
    }
    // Sets the flag that skips advertisements in the local profile cache, without waiting for the
    // profile to be loaded again.
    if (main && main->ResetAccountCache) {
        if (const auto profile = CommonLocator::TryGet<IPlayerProfileApi>())
            profile->SetAccountFlagCache(AccountFlags::PermaSkipAds, AccountFlagSetMode::SetFlags);
    }
    TellTutorial(Make<Ftue::ProductPurchasedChange>(event.storeItemModel->Definition()->Name));
    co_await ProcessRewards(event.shopItemWidget, accumulated);
}

Task<> ShopStateHandler::PlayShopUnlock() {
    const Ref<ShopStateHandler> self(this);
    const auto content = CommonLocator::TryGet<IVersionContent>();
    // The overlay of the view that shows the shop: another screen's, not on the screen now, would wait for a tap
    // unseen.
    const auto view = shopViewComponent ? shopViewComponent->GetSceneObject()->FindInParents<AWindowView>() : nullptr;
    // Inactive objects are included because the overlay may be switched off until it plays.
    const auto overlay = view ? view->FindInChildren<FeatureUnlockOverlay>(Inactive::Include) : nullptr;
    if (!content || !overlay) co_return;
    for (const auto& definition : content->GetAll<UnlockableDefinition>()) {
        const auto feature = definition ? As<UnlockableEnum>(definition->Unlockable) : nullptr;
        // Only the first definition that unlocks the shop is played; the return after it ends the
        // search.
        if (!feature || feature->Unlockable != Unlockable::Shop) continue;
        // On the top layer, over the bottom bar: beneath it the bar's buttons would take taps that leave the shop
        // while the overlay waits, to show it again on the next visit, and its shop button would stand out locked.
        co_await overlay->Play(
            UnlockableFeatureData{feature->DisplayName, feature->ImageKey.Asset2DKey, feature->Unlockable, definition},
            true);
        co_return;
    }
}

// Presents a reward that has already been handed out; it grants nothing itself. The widget may be
// null, in which case the steps that need its card or model are skipped.
Task<> ShopStateHandler::ProcessRewards(Ref<ShopItemWidget> widget, Ref<Reward> reward) {
    const Ref<ShopStateHandler> self(this);
    const auto model = widget ? widget->ItemModel() : nullptr;
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        for (const auto& gear : reward->GearItems)
            hub->LogGearChange(gear, 1, GearChangeCause::Shop, GearChangeType::Buy, reward->TransactionId);
    }
    if (model) {
        const auto& availability = model->Definition()->AvailabilityDefinition;
        const auto item = model->Item();
        // Hides the card when its limited stock is used up: with 1 left before the purchase the
        // count is now 0, while 2 would leave 1 and keep the card. A widget with dontAutohide set
        // stays visible.
        if (availability && availability->TimeLimitMode == TimeLimitMode::Limited && item && item->Availability &&
            item->Availability->RemainingCount == 0 && !widget->dontAutohide) {
            widget->GetSceneObject()->SetActive(false);
        }
    }
    // One window replaces the flights for the whole reward if any part of it cannot fly or has no
    // counter to land on.
    const bool needsWindow = shopViewComponent && (shopViewComponent->HasAnimatedCurrency(*reward) ||
                                                   !CountersShown(shopViewComponent->CollectionEffects, *reward));
    if (const auto notifications = CommonLocator::TryGet<INotificationManager>())
        notifications->ResetSpecificCache(InternalNotificationType::FreebiesOnShop);
    if (needsWindow) {
        // The switcher is held weakly, so it has to be locked and may be gone by now.
        const auto switcher = displayableSwitcher.Lock();
        const auto definition = model ? model->Definition() : nullptr;
        // The chest window is for exactly one gear item and one rune, no currencies, and a name
        // containing "chest". Two gear items, or a single currency beside them, lead to the
        // ordinary reward window.
        const bool chest = definition && reward->GearItems.size() == 1 && reward->Runes.size() == 1 &&
                           reward->Currencies.empty() && ContainsChest(definition->Name);
        if (switcher && chest) {
            switcher
                ->ShowDisplayable("ShopChestWindow",
                                  Boxed(Ref<Object>(Make<ShopChestParameter>(
                                      reward, std::optional<std::string>(definition->IconSprite.Asset2DKey)))))
                .Forget();
        } else if (switcher) {
            switcher->ShowDisplayable("RewardWindow", Boxed(Ref<Object>(reward))).Forget();
        }
        switchedDisplayableState = true;
        // With a window there is no flight to wait for, so the top bar is filled at once. On the
        // other path AnimateReward does it after the flight.
        if (topBarPopulator) {
            if (const auto populate = topBarPopulator()) populate();
        }
    } else if (shopViewComponent) {
        shopViewComponent->AnimateReward(widget, reward, topBarPopulator).Forget();
    }
    // A card that has just hidden itself is not drawn again: what it would load never arrives while it is off.
    if (widget && widget->GetSceneObject()->IsActiveInHierarchy()) co_await widget->RefreshAfterPurchase();
    // Awaited, so the success flag below is set only after the unlock overlay has finished.
    if (model && model->Definition()->Name == "premium_pack") co_await PlayShopUnlock();
    purchaseSuceeded = true;
}

}  // namespace Tarnwick
