// The redirections to the shop and its popup: the gold, gem and single item shops, the shop that buys on arrival,
// the rotating offers, the premium offer, the offer road, the upsell pick, the starter pack and the event offer. Each
// is seen while its offer can be had and the shop is open; the home screen's offer popup picks among the popups.
#pragma once

#include <optional>

#include "game/redirections/GameRedirections.h"

namespace Tarnwick {

namespace Shop {

/// What the shop screen opens on. Not the redirect window's record of the same name.
struct RedirectParameter : Object {
    std::string Section;                       // A category name: its tab, scrolled to its group. Empty for none.
    std::optional<int64_t> PurchaseProductId;  // A store item: its tab and widget, whose claim or ad button is pressed.

    static void Describe(TypeBuilder<RedirectParameter> type);
};

}  // namespace Shop

/// The shop on one store item, while the shop is open, the item has a picture and the shop's filter shows it.
class AShopItemRedirection : public AScreenRedirection {
public:
    bool CheckShopForItem();

protected:
    AShopItemRedirection(RedirectionPlacements placement)
        : AScreenRedirection(placement, "ShopState", Unlockable::Shop) {}

    bool IsAvailable() override { return CheckShopForItem(); }
    Boxed TargetData() override;

    SelectionField StoreItem;
    /// 0 for none; otherwise its advertisement must be available too.
    SelectionField AdActivityDefinition;
};

class ShopGoldRedirection final : public AShopItemRedirection {
public:
    ShopGoldRedirection() : AShopItemRedirection(RedirectionPlacements::SHOP_GOLD) {}
    static void Describe(TypeBuilder<ShopGoldRedirection> type);
};

class ShopGemsRedirection final : public AShopItemRedirection {
public:
    ShopGemsRedirection() : AShopItemRedirection(RedirectionPlacements::SHOP_GEMS) {}
    static void Describe(TypeBuilder<ShopGemsRedirection> type);
};

/// Serves an authored placement, such as the gear or rune offers of the shop.
class ShopItemRedirection final : public AShopItemRedirection {
public:
    ShopItemRedirection() : AShopItemRedirection(RedirectionPlacements::SHOP_GEAR) {}
    static void Describe(TypeBuilder<ShopItemRedirection> type);
};

/// The shop on the store item whose id comes as the redirection's data; the button always shows, and leads once the
/// shop is unlocked.
class ShopWithPurchaseRedirection final : public ARedirection {
public:
    static void Describe(TypeBuilder<ShopWithPurchaseRedirection> type);

    std::string PlacementId() const override {
        return std::string(EnumName(RedirectionPlacements::SHOP_AUTO_PURCHASE));
    }
    bool CanRedirect() override;
    bool IsVisible() override { return true; }
    Task<> Redirect(Ref<IDisplayableSwitcher> switcher, Boxed data) override;
};

/// The shop popup on the category that the data names.
class ShopPopupGemsRedirection final : public ARedirection {
public:
    static void Describe(TypeBuilder<ShopPopupGemsRedirection> type);

    std::string PlacementId() const override { return std::string(EnumName(RedirectionPlacements::SHOP_POPUP_GEMS)); }
    bool CanRedirect() override { return true; }
    bool IsVisible() override { return true; }
    Task<> Redirect(Ref<IDisplayableSwitcher> switcher, Boxed data) override;
};

/// A button to the shop that buys its authored store item on arrival.
class UiShopWithPurchaseButtonExtension final : public AUiRedirectionButtonExtension {
public:
    static void Describe(TypeBuilder<UiShopWithPurchaseButtonExtension> type);

    std::string Place() const override { return std::string(EnumName(placement)); }
    Boxed OptionalData() const override { return Boxed(StoreItem.DefinitionId); }

    SelectionField StoreItem;

private:
    RedirectionPlacements placement = RedirectionPlacements::SHOP_AUTO_PURCHASE;
};

/// What the shop popup opens on: a category of its layout.
struct OpenShopPopupEvent : Object {
    std::string ShopCategoryName;

    static void Describe(TypeBuilder<OpenShopPopupEvent> type);
};

/// Opens the shop popup on one category.
class AShopPopupRedirection : public AScreenRedirection {
protected:
    AShopPopupRedirection(RedirectionPlacements placement, std::string category)
        : AScreenRedirection(placement, "ShopPopupWindow", Unlockable::Shop), categoryName(std::move(category)) {}

    Boxed TargetData() override;

    std::string categoryName;
};

class ShopLimitedOffersRedirection final : public AShopPopupRedirection {
public:
    ShopLimitedOffersRedirection()
        : AShopPopupRedirection(RedirectionPlacements::SHOP_LIMITED_OFFERS, "Limited Offers") {}
    static void Describe(TypeBuilder<ShopLimitedOffersRedirection> type);

protected:
    /// The rotation's current offer can be bought and the category shows something.
    bool IsAvailable() override { return LimitedOffer(); }

private:
    bool LimitedOffer();
};

class ShopPopupPremiumRedirection final : public AShopPopupRedirection {
public:
    ShopPopupPremiumRedirection() : AShopPopupRedirection(RedirectionPlacements::SHOP_POPUP_PREMIUM, "Premium") {}
    static void Describe(TypeBuilder<ShopPopupPremiumRedirection> type);

protected:
    /// Not for a premium account.
    bool IsAvailable() override { return IsPremiumOfferAvailable(); }

private:
    bool IsPremiumOfferAvailable();
};

class OfferRoadPopupRedirection final : public AShopPopupRedirection {
public:
    OfferRoadPopupRedirection() : AShopPopupRedirection(RedirectionPlacements::SHOP_POPUP_OFFER_ROAD, "Offer Road") {}
    static void Describe(TypeBuilder<OfferRoadPopupRedirection> type);

protected:
    bool IsAvailable() override;
};

class UpsellOfferPopupRedirection final : public AShopPopupRedirection {
public:
    UpsellOfferPopupRedirection() : AShopPopupRedirection(RedirectionPlacements::SHOP_POPUP_UPSELL, "Take a pick") {}
    static void Describe(TypeBuilder<UpsellOfferPopupRedirection> type);

protected:
    /// Until one of its offers is bought in the period.
    bool IsAvailable() override { return CheckTakeAPickClaimable(); }

private:
    bool CheckTakeAPickClaimable();
};

class StarterPackPopupRedirection final : public AShopPopupRedirection {
public:
    StarterPackPopupRedirection()
        : AShopPopupRedirection(RedirectionPlacements::SHOP_POPUP_STARTER_PACK, "Starter Pack") {}
    static void Describe(TypeBuilder<StarterPackPopupRedirection> type);

protected:
    /// While the pack runs and is not all bought.
    bool IsAvailable() override { return CheckStarterPackAvailable(); }

private:
    bool CheckStarterPackAvailable();
};

/// The event offer of the popup, while its category shows, its requirement is met and it holds offers.
class ChristmasOfferPopupRedirection final : public AShopPopupRedirection {
public:
    ChristmasOfferPopupRedirection()
        : AShopPopupRedirection(RedirectionPlacements::SHOP_POPUP_CHRISTMAS_OFFER, "Event Offer") {}
    static void Describe(TypeBuilder<ChristmasOfferPopupRedirection> type);

    bool CheckEventPopupOfferAvailable();

protected:
    bool IsAvailable() override { return CheckEventPopupOfferAvailable(); }
};

void RegisterShopRedirections();

}  // namespace Tarnwick
