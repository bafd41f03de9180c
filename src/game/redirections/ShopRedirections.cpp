#include "game/redirections/ShopRedirections.h"

#include "framework/core/CommonLocator.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/shop/client/ShopOfferPoolManager.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

namespace {

Ref<IShopOffersManager> Shop() {
    return CommonLocator::TryGet<IShopOffersManager>();
}

bool Unlocked(Unlockable feature) {
    const auto unlocks = CommonLocator::TryGet<IFeatureUnlockManager>();
    UnlockableEnum key;
    key.Unlockable = feature;
    return unlocks && unlocks->IsFeatureUnlocked(key);
}

}  // namespace

void OpenShopPopupEvent::Describe(TypeBuilder<OpenShopPopupEvent> type) {
    type.Fields(FIELD(ShopCategoryName));
}

Boxed AShopPopupRedirection::TargetData() {
    const auto event = Make<OpenShopPopupEvent>();
    event->ShopCategoryName = categoryName;
    return Boxed(Ref<Object>(event));
}

void ShopLimitedOffersRedirection::Describe(TypeBuilder<ShopLimitedOffersRedirection> type) {
    type.Base<Behaviour>().Fields(FIELD(categoryName).Key("limitedOffersShopCategoryName"));
}

bool ShopLimitedOffersRedirection::IsAvailable() {
    const auto pool = CommonLocator::TryGet<IShopOfferPoolManager>();
    if (pool && !pool->IsOfferAvailable()) return false;
    const auto shop = Shop();
    Ref<ShopLayoutCategory> category;
    if (!shop || !shop->ShopFilter() || !shop->TryFindCategoryInShop(categoryName, category)) return false;
    for (const auto& element : category->Elements) {
        if (element && shop->ShopFilter()->CanShowLayoutElement(*element)) return true;
    }
    return false;
}

void ShopPopupPremiumRedirection::Describe(TypeBuilder<ShopPopupPremiumRedirection> type) {
    type.Base<Behaviour>();
}

bool ShopPopupPremiumRedirection::IsAvailable() {
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    if (profile && profile->IsPremium()) return false;
    const auto shop = Shop();
    Ref<ShopLayoutCategory> category;
    Ref<IShopLayoutElement> block;
    if (!shop || !shop->ShopFilter() || !shop->TryGetCategory(categoryName, category, block) || !block) return false;
    return shop->ShopFilter()->CanShowLayoutElement(*block);
}

void OfferRoadPopupRedirection::Describe(TypeBuilder<OfferRoadPopupRedirection> type) {
    type.Base<Behaviour>().Fields(FIELD(categoryName).Key("offerRoadShopCategoryName"));
}

bool OfferRoadPopupRedirection::IsAvailable() {
    const auto shop = Shop();
    return Unlocked(Unlockable::OfferRoad) && shop && shop->ShopFilter() && shop->IsCategoryAvailable(categoryName);
}

void UpsellOfferPopupRedirection::Describe(TypeBuilder<UpsellOfferPopupRedirection> type) {
    type.Base<Behaviour>().Fields(FIELD(categoryName).Key("takeAPickRewardShopCategoryName"));
}

bool UpsellOfferPopupRedirection::IsAvailable() {
    const auto shop = Shop();
    if (!Unlocked(Unlockable::OfferTakeAPick) || !shop || !shop->ShopFilter()) return false;
    if (!shop->IsCategoryAvailable(categoryName)) return false;
    const auto upsell = shop->GetUpsellOfferData(categoryName, shop->GetPopupStoreLayoutIds());
    return upsell && !upsell->IsAnyClaimed();
}

void StarterPackPopupRedirection::Describe(TypeBuilder<StarterPackPopupRedirection> type) {
    type.Base<Behaviour>().Fields(FIELD(categoryName).Key("starterPackShopCategoryName"));
}

bool StarterPackPopupRedirection::IsAvailable() {
    const auto shop = Shop();
    if (!shop || !shop->ShopFilter() || !shop->IsCategoryAvailable(categoryName)) return false;
    const auto pack = shop->GetLimitedPurchaseTimeData(categoryName, shop->GetPopupStoreLayoutIds());
    return pack && !pack->IsItemExpired() && !pack->IsClaimed();
}

void RegisterShopRedirections() {
    RegisterTypes<OpenShopPopupEvent, ShopLimitedOffersRedirection, ShopPopupPremiumRedirection,
                  OfferRoadPopupRedirection, UpsellOfferPopupRedirection, StarterPackPopupRedirection>();
}

}  // namespace Tarnwick
