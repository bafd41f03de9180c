// The redirections to the shop's popup: the rotating offers, the premium offer, the offer road, the upsell pick and
// the starter pack. Each is seen while its offer can be had; the home screen's offer popup picks among them. While
// the build has no shop popup they stay hidden, as every redirection to a missing screen does.
#pragma once

#include "game/redirections/GameRedirections.h"

namespace Tarnwick {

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
    bool IsAvailable() override;
};

class ShopPopupPremiumRedirection final : public AShopPopupRedirection {
public:
    ShopPopupPremiumRedirection() : AShopPopupRedirection(RedirectionPlacements::SHOP_POPUP_PREMIUM, "Premium") {}
    static void Describe(TypeBuilder<ShopPopupPremiumRedirection> type);

protected:
    /// Not for a premium account.
    bool IsAvailable() override;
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
    bool IsAvailable() override;
};

class StarterPackPopupRedirection final : public AShopPopupRedirection {
public:
    StarterPackPopupRedirection()
        : AShopPopupRedirection(RedirectionPlacements::SHOP_POPUP_STARTER_PACK, "Starter Pack") {}
    static void Describe(TypeBuilder<StarterPackPopupRedirection> type);

protected:
    /// While the pack runs and is not all bought.
    bool IsAvailable() override;
};

void RegisterShopRedirections();

}  // namespace Tarnwick
