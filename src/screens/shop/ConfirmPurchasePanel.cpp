/*
 * Runs a purchase confirmation from opening to the handed-over buy event. Show stores the handler,
 * the item and a ready-made event, fills in the rewards and then the costs, and sets `showing`
 * once the base class has opened the panel. From then on a tap on Buy counts: it hides the panel
 * and passes the stored event to the handler, or, when the price is not covered, hides it and
 * opens a redirect window. `canPay` is worked out once per showing and is shared by the hint
 * label, the button state and the buying path, so it must be set before these read it.
 */
#include "screens/shop/ConfirmPurchasePanel.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/redirections/RedirectWindowEvents.h"
#include "game/widgets/CurrencyWidgets.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/rewards/client/ScalableSystemClient.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Label.h"
#include "runtime/TypeBuilder.h"
#include "screens/shop/ShopItemWidget.h"
#include "screens/shop/ShopStateHandler.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/UIAddressableImage.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/playables/APlayable.h"

namespace Tarnwick {
namespace {

// The wallet answers with a result whose error means that the price is not covered. Without a
// wallet nothing counts as affordable.
bool HasEnough(const Ref<ICurrencyApi>& wallet, const std::vector<Ref<CurrencyTransactionDefinition>>& price) {
    return wallet && !wallet->HasEnoughCurrency(price)->HasError();
}

}  // namespace

void ConfirmPurchasePanelView::Describe(TypeBuilder<ConfirmPurchasePanelView> type) {
    type.Base<GameView>().Fields(FIELD(HardCurrency), FIELD(SoftCurrency), FIELD(CloseButton), FIELD(BuyButton),
                                 FIELD(Costs), FIELD(ItemName), FIELD(Amount), FIELD(NotEnoughLabel),
                                 FIELD(GenericImage), FIELD(RewardWidgetPrefab), FIELD(RewardSlotsContentArea),
                                 FIELD(ShowPlayable), FIELD(HidePlayable));
}

void ConfirmPurchasePanel::Describe(TypeBuilder<ConfirmPurchasePanel> type) {
    type.Base<APanel>().Fields(FIELD(view));
}

void ConfirmPurchasePanel::OnCreated() {
    BindButtons();
}

void ConfirmPurchasePanel::BindButtons() {
    if (!view) return;
    if (view->CloseButton) view->CloseButton->AddEventTrigger(this, [this] { Hide().Forget(); });
    if (view->BuyButton) view->BuyButton->AddEventTrigger(this, [this] { BuyShopItem().Forget(); });
}

Task<> ConfirmPurchasePanel::Show(Ref<ShopStateHandler> handler, Ref<IStoreItemModel> model,
                                  Ref<ShopItemWidget> itemWidget, int32_t specialAmount) {
    // Holds the panel for the whole coroutine, since its members are used again after the awaits.
    const Ref<ConfirmPurchasePanel> self(this);
    if (!view || !model) co_return;
    // The panel may never have been active before, so its buttons are bound on every showing; binding replaces.
    BindButtons();
    // Built once, on the first showing for which the view has both the area and the prefab, and
    // reused afterwards; a confirmed purchase only clears its content.
    if (!rewardSlotsLoader && view->RewardSlotsContentArea && view->RewardWidgetPrefab)
        rewardSlotsLoader.emplace(view->RewardSlotsContentArea, view->RewardWidgetPrefab);
    shopStateHandler = std::move(handler);
    itemModel = std::move(model);
    // Built from the member, because `model` was moved out just above. Buy later sends this stored
    // event, so what is bought is the item and amount given to this showing.
    confirmedBuyEvent = BuyShopItemEvent(itemModel, itemWidget, specialAmount, false, false);
    const auto definition = itemModel->Definition();
    if (view->ItemName) {
        // An item without a display name shows its raw definition name instead of a localized
        // text.
        SetLocalized(view->ItemName, definition->DisplayName.empty()
                                         ? definition->Name
                                         : LocalizationExtensions::ToLocalized(definition->DisplayName));
    }
    co_await SetupRewards();
    canPay = co_await SetupCosts();
    const bool redirects = WillRedirectToResourcesInShop();
    if (view->NotEnoughLabel) view->NotEnoughLabel->SetActive(!canPay);
    // Buy also stays enabled when the player is short of a currency that Redirect can lead to.
    // Short of soft currency: `canPay` is false, `redirects` is true, the button is Default. Short
    // only of some third currency: both are false and it is Disabled.
    if (view->BuyButton)
        view->BuyButton->SetState(canPay || redirects ? UIButtonState::Default : UIButtonState::Disabled);
    if (view->Amount) {
        // An amount of 5 shows "x5"; for 1 or less the old text stays but the label is hidden.
        if (specialAmount >= 2) SetLocalized(view->Amount, "x" + std::to_string(specialAmount));
        SetActive(view->Amount, specialAmount > 1);
    }
    co_await APanel::Show();
    // Set only after the base class has opened the panel, so an earlier tap on Buy is dropped.
    // Taps during the show animation below already count.
    showing = true;
    if (view->ShowPlayable) co_await view->ShowPlayable->Play();
}

Task<> ConfirmPurchasePanel::SetupRewards() {
    const Ref<ConfirmPurchasePanel> self(this);
    const auto definition = itemModel->Definition();
    // An item with its own icon shows just that image; otherwise the reward rows are listed one by
    // one. The two last lines of the method switch the views so that one excludes the other, which
    // matters because the panel is reused between items.
    const bool ownImage = !definition->IconSprite.Asset2DKey.empty();
    if (ownImage && view->GenericImage) {
        co_await view->GenericImage->SetImage(definition->IconSprite.Asset2DKey);
    } else if (!ownImage) {
        if (view->RewardSlotsContentArea) view->RewardSlotsContentArea->GetSceneObject()->SetActive(true);
        std::vector<RewardRowScaledData> rows;
        const auto item = itemModel->Item();
        // The rewards carried by the item itself win; the table from the version content is read
        // only when the item has none. If both are missing, the loader gets an empty list.
        if (item && item->RewardTable && !item->RewardTable->Rewards.empty()) {
            rows = ScalableSystemClient::ScaleReward(item->RewardTable->Rewards);
        } else if (const auto content = CommonLocator::TryGet<IVersionContent>()) {
            if (const auto table = content->Find<RewardTableDefinition>(definition->RewardTable.DefinitionId))
                rows = ScalableSystemClient::ScaleReward(table->RewardRowDefinitions);
        }
        if (rewardSlotsLoader) {
            co_await rewardSlotsLoader->Load(rows, [](Ref<RewardItemWidget> widget, const RewardRowScaledData& row) {
                return widget->SetupFromReward(row.Reference, row.Min, row.Max);
            });
        }
    }
    SetActive(view->GenericImage, ownImage);
    if (view->RewardSlotsContentArea) view->RewardSlotsContentArea->GetSceneObject()->SetActive(!ownImage);
}

// Fills the cost widgets and returns whether the purchase can go ahead. A real-money item always
// returns true, as the wallet has no say in it, and uses just the first widget for the store's
// price text.
Task<bool> ConfirmPurchasePanel::SetupCosts() {
    const Ref<ConfirmPurchasePanel> self(this);
    const auto& price = ShopExtensions::GetCurrentInGamePrice(*itemModel);
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    size_t index = 0;
    const bool realMoney = StoreItemDefinitionExtensions::IsIAP(*itemModel->Definition());
    if (realMoney) {
        const auto store = CommonLocator::TryGet<IStoreApi>();
        if (!view->Costs.empty() && view->Costs.front())
            view->Costs.front()->SetIAP(store ? store->GetPriceText(*itemModel) : std::string());
        index = 1;
    } else {
        for (const auto& entry : price) {
            // A null entry is skipped without using up a widget, so the shown costs stay next to
            // each other.
            if (!entry) continue;
            if (index == view->Costs.size()) {
                Log::Error("Store item cost has more currencies than supported by UI");
                break;
            }
            if (const auto& cost = view->Costs[index]) {
                co_await cost->SetAsync(entry->Amount, entry->DefinitionId(), true);
                SetActive(cost, true);
            }
            ++index;
        }
    }
    // By now `index` is the number of widgets in use. With two currencies and three widgets it is
    // 2: widgets 0 and 1 stay on and widget 2, perhaps left from the previous item, goes off.
    for (size_t i = 0; i < view->Costs.size(); ++i) SetActive(view->Costs[i], i < index);
    co_return realMoney || HasEnough(wallet, price);
}

// Uses the same tests as Redirect, entry by entry, so that Buy is enabled for a short player only
// if Redirect has somewhere to lead. Change both together.
bool ConfirmPurchasePanel::WillRedirectToResourcesInShop() const {
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    for (const auto& entry : ShopExtensions::GetCurrentInGamePrice(*itemModel)) {
        if (!entry || HasEnough(wallet, {entry})) continue;
        const int64_t id = entry->DefinitionId();
        if (id == view->SoftCurrency.DefinitionId || id == view->HardCurrency.DefinitionId) return true;
    }
    return false;
}

void ConfirmPurchasePanel::Redirect() {
    const auto wallet = CommonLocator::TryGet<ICurrencyApi>();
    for (const auto& entry : ShopExtensions::GetCurrentInGamePrice(*itemModel)) {
        if (!entry || HasEnough(wallet, {entry})) continue;
        const int64_t id = entry->DefinitionId();
        if (id == view->SoftCurrency.DefinitionId) {
            ShowDisplayable("RedirectWindow",
                            Boxed(Ref<Object>(Make<RedirectParameter>(RedirectionPlacements::SHOP_GOLD))))
                .Forget();
        } else if (id == view->HardCurrency.DefinitionId) {
            ShowDisplayable("RedirectWindow",
                            Boxed(Ref<Object>(Make<RedirectParameter>(RedirectionPlacements::SHOP_GEMS))))
                .Forget();
        }
    }
}

Task<> ConfirmPurchasePanel::BuyShopItem() {
    const Ref<ConfirmPurchasePanel> self(this);
    // `showing` is false until the panel has opened and again once it starts to hide, so such taps
    // end here.
    if (!showing || !itemModel) co_return;
    if (!canPay) {
        // The panel lies over the windows, the redirect window among them: it steps aside for the way to the shop.
        Hide().Forget();
        Redirect();
        co_return;
    }
    // One confirmation for each showing: a second tap while the panel hides must not buy again.
    showing = false;
    // Copied before the wait: a new Show during the hiding replaces the members, and the confirmed
    // purchase must not change with them.
    const auto handler = shopStateHandler;
    const auto event = confirmedBuyEvent;
    co_await Hide();
    if (handler) handler->BuyShopItem(event).Forget();
    if (rewardSlotsLoader) rewardSlotsLoader->Clear();
}

Task<> ConfirmPurchasePanel::Hide() {
    const Ref<ConfirmPurchasePanel> self(this);
    // Cleared before the animation, so that Buy is dead from the first moment of closing, also
    // when the close button started it. A panel that is already inactive then returns without
    // playing anything.
    showing = false;
    if (!GetSceneObject()->IsActiveSelf()) co_return;
    if (view && view->HidePlayable) co_await view->HidePlayable->Play();
    co_await APanel::Hide();
}

}  // namespace Tarnwick
