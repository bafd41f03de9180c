// The card of one store item in the shop and its popup: name, description, ribbons, sale tag, pity counter,
// background, and one purchase control (a price, a claim, an advertisement or the claimed label with its countdown).
// What a card does beyond that comes from mods on the same object, which the card drives at fixed points. A block
// populator makes the card, binds it once and sets it up; the purchase handler refreshes it after a purchase.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "game_logic/store/client/StoreItemModel.h"
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/Task.h"
#include "screens/shop/ShopEvents.h"
#include "ui/navigation/EventBuilder.h"

namespace Quorvel {
class UIAddressableImage;
class UIButton;
}  // namespace Quorvel

namespace Tarnwick {

using namespace Quorvel;

class ShopItemWidget;
class UIPriceButton;
class UIAdButton;

/// A behaviour of a card beyond its own; the card calls these at its fixed points.
class AShopItemWidgetMod : public Behaviour {
public:
    virtual Task<> Setup(Ref<IStoreItemModel> model, Ref<ShopItemWidget> widget) = 0;
    virtual void Clear() {}
    virtual void AddEventTriggers(const Ref<EventBuilder>& /*eventBuilder*/, const Ref<ShopItemWidget>& /*widget*/,
                                  const std::function<void()>& /*customAction*/) {}
    virtual Task<> BeforeRefreshAfterPurchase(Ref<ShopItemWidget> /*widget*/) { return CompletedTask(); }
    virtual Task<> AfterRefreshAfterPurchase(Ref<ShopItemWidget> /*widget*/) { return CompletedTask(); }
};

/// Shows how many pulls are left until the guaranteed reward.
class PityComponent final : public Behaviour {
public:
    static void Describe(TypeBuilder<PityComponent> type);
    Ref<Label> PityDescription;
};

struct BackgroundStyle {
    Color BackgroundColor = Color::White;
    Color GradientColor = Color::White;

    static void Describe(TypeBuilder<BackgroundStyle> type);
};

struct ShopExtensions {
    /// The sale price when there is one, else the price.
    static const std::vector<Ref<CurrencyTransactionDefinition>>& GetCurrentInGamePrice(const IStoreItemModel& model);
};

class ShopItemWidget final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopItemWidget> type);

    static constexpr const char* STR_UNAVAILABLE_TEXT_ID = "UI/Labels/Unavailable";

    /// Shows the item. Everything before the final wait runs at once.
    Task<> Setup(Ref<IStoreItemModel> model, Ref<StoreItemElement> element);
    /// Once, before the first Setup: the buttons fire purchase events on the bus.
    void AddEventTriggers(Ref<EventBuilder> eventBuilder, std::function<void()> customAction);
    Task<> RefreshAfterPurchase();
    Task<> SetupBackground(std::string assetKey);
    void ToggleBuyButtons(bool buy, bool claim, bool claimed);
    void DisableNotifications(bool notification, bool freeRibbon, bool saleRibbon);
    /// False for a tap that follows the card's last one within `touchBlockDuration`: a double tap buys once.
    bool TakeTap();
    /// The advertisement dot, when the card has one.
    void ShowAdNotification(bool shown);
    /// Hides the card, and its parent when no other card shows there.
    void Hide();
    /// Before the card is released.
    void Clear();

    Ref<UIButton> ClaimButton() const { return claimButton; }
    Ref<UIAdButton> AdButton() const { return adButton; }
    Ref<UIButton> BuyButton() const;
    const Ref<IStoreItemModel>& ItemModel() const { return itemModel; }
    void SetItemModel(Ref<IStoreItemModel> model) { itemModel = std::move(model); }
    const Ref<StoreItemElement>& Element() const { return element; }
    void SetElement(Ref<StoreItemElement> value) { element = std::move(value); }
    int32_t Index = 0;
    /// Kept when its last limited unit sells.
    bool dontAutohide = false;
    /// Currencies whose price shows as owned against cost; a template names its own.
    std::vector<SelectionField> playerCurrencyAmountShown{SelectionField(11), SelectionField(16)};
    bool ignoreClaimTimer = false;
    bool skipConfirmation = false;
    bool forceReload = false;
    /// Seconds after a tap on one of the card's buttons in which another does nothing.
    float touchBlockDuration = 0.5f;

protected:
    void OnUpdate() override;

private:
    const std::vector<Ref<AShopItemWidgetMod>>& Mods();
    void SetupTexts(const IStoreItemDefinition& definition);
    void SetupPity(const IStoreItemDefinition& definition);
    void SetupRealMoney();
    Task<> SetupInGamePrice();
    BuyShopItemEvent PurchaseOfCurrentItem(bool skipConfirm, bool reloadTab);
    bool IsPaidWithAdvertisement() const;

    Ref<IStoreItemModel> itemModel;
    Ref<StoreItemElement> element;
    Ref<UIAddressableImage> bgImage;
    Ref<UIAddressableImage> optionalBgImage;
    Ref<Label> itemName;
    Ref<Label> descriptionName;
    Ref<PityComponent> pityComponent;
    Ref<SceneObject> itemRibbonSale;
    Ref<SceneObject> itemRibbonFree;
    Ref<Label> itemRibbonText;
    Ref<UIPriceButton> buyButton;
    Ref<UIButton> claimButton;
    Ref<Label> claimedLabel;
    Ref<UIAdButton> adButton;
    Ref<SceneObject> adNotification;
    std::vector<Ref<AShopItemWidgetMod>> itemMods;
    bool modsCollected = false;
    bool countdown = false;
    /// True while a claimed daily item waits for the next day, when it is set up again to be claimed anew.
    bool awaitingNewDay = false;
    float touchBlockCooldown = 0;
    int64_t internalAdCurrencyId = 0;
    Weak<EventBuilder> events;
};

}  // namespace Tarnwick
