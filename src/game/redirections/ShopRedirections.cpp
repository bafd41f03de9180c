/*
 * Decides whether each way into the shop or its popup is open right now, and builds the data that
 * the target screen opens on. Most redirections leave the switch to AScreenRedirection and supply
 * an availability check and the target data; the two whose target comes from the caller talk to
 * the switcher themselves. Each check looks its managers up through CommonLocator again, so an
 * answer holds only for the moment it was asked. A missing manager closes the way, except that a
 * missing offer pool or player profile does not by itself.
 */
#include "game/redirections/ShopRedirections.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/shop/client/ShopFilters.h"
#include "game_logic/shop/client/ShopOfferPoolManager.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/shop/shared/StoreLayout.h"
#include "game_logic/store/shared/StoreCatalogue.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

namespace {

// The result can be null, so each caller tests it before use.
Ref<IShopOffersManager> OffersManager() {
    return CommonLocator::TryGet<IShopOffersManager>();
}

// Without an unlock manager the feature counts as locked.
bool Unlocked(Unlockable feature) {
    const auto unlocks = CommonLocator::TryGet<IFeatureUnlockManager>();
    UnlockableEnum key;
    key.Unlockable = feature;
    return unlocks && unlocks->IsFeatureUnlocked(key);
}

// Section stays empty, so the item id alone decides where the shop opens. The optional is set for
// any id, 0 included.
Boxed ShopOn(int64_t storeItem) {
    const auto parameter = Make<Shop::RedirectParameter>();
    parameter->PurchaseProductId = storeItem;
    return Boxed(Ref<Object>(parameter));
}

}  // namespace

void Shop::RedirectParameter::Describe(TypeBuilder<RedirectParameter> type) {
    type.Fields(FIELD(Section), FIELD(PurchaseProductId));
}

bool AShopItemRedirection::CheckShopForItem() {
    // The base class is given the same feature, but this method is public, so it tests the unlock
    // itself for callers that come to it directly.
    if (!Unlocked(Unlockable::Shop)) return false;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    Ref<StoreItemDefinition> item;
    // The order matters: the lookup fills item, and only then may its picture be read. An item
    // without a picture is refused before the shop's filter is asked.
    if (!content || !content->TryGet(StoreItem.DefinitionId, item) || !item || item->IconSprite.IsEmpty()) return false;
    const auto shop = OffersManager();
    if (!shop || !shop->ShopFilter() || !shop->ShopFilter()->CanShowItem(*item)) return false;
    // The advertisement is an extra condition. With id 0 the item passes here; with id 7 the ad
    // API must exist and report 7 as available.
    if (AdActivityDefinition.DefinitionId == 0) return true;
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    return ads && ads->IsAdAvailable(AdActivityDefinition.DefinitionId);
}

Boxed AShopItemRedirection::TargetData() {
    return ShopOn(StoreItem.DefinitionId);
}

void ShopGoldRedirection::Describe(TypeBuilder<ShopGoldRedirection> type) {
    type.Base<Behaviour>().Fields(
        FIELD(StoreItem).With(SelectionTypeAttribute<StoreItemDefinition>()),
        FIELD(AdActivityDefinition).With(SelectionTypeAttribute<Tarnwick::AdActivityDefinition>()));
}

void ShopGemsRedirection::Describe(TypeBuilder<ShopGemsRedirection> type) {
    type.Base<Behaviour>().Fields(
        FIELD(StoreItem).With(SelectionTypeAttribute<StoreItemDefinition>()),
        FIELD(AdActivityDefinition).With(SelectionTypeAttribute<Tarnwick::AdActivityDefinition>()));
}

void ShopItemRedirection::Describe(TypeBuilder<ShopItemRedirection> type) {
    // The authored placement replaces the constructor's SHOP_GEAR, which lets one class serve
    // several placements. Unlike the gold and gem redirections, this one describes no
    // advertisement field.
    type.Base<Behaviour>().Fields(FIELD(placement).Key("placementId"),
                                  FIELD(StoreItem).With(SelectionTypeAttribute<StoreItemDefinition>()));
}

void ShopWithPurchaseRedirection::Describe(TypeBuilder<ShopWithPurchaseRedirection> type) {
    type.Base<Behaviour>();
}

// Only the unlock can be tested, because the item is not known until Redirect receives its data.
bool ShopWithPurchaseRedirection::CanRedirect() {
    return Unlocked(Unlockable::Shop);
}

Task<> ShopWithPurchaseRedirection::Redirect(Ref<IDisplayableSwitcher> switcher, Boxed data) {
    // The data must hold an int64_t store item id, as UiShopWithPurchaseButtonExtension supplies.
    // Null data opens nothing. The switcher's result is dropped, so the returned task is complete
    // whether or not a screen was asked for.
    if (switcher && !data.IsNull()) (void)switcher->ShowDisplayable("ShopState", ShopOn(data.To<int64_t>()));
    return CompletedTask();
}

void ShopPopupGemsRedirection::Describe(TypeBuilder<ShopPopupGemsRedirection> type) {
    type.Base<Behaviour>();
}

Task<> ShopPopupGemsRedirection::Redirect(Ref<IDisplayableSwitcher> switcher, Boxed data) {
    if (!switcher) return CompletedTask();
    const auto event = Make<OpenShopPopupEvent>();
    // The data must hold a std::string. Null data still opens the popup, with an empty category
    // name, whereas the purchase redirection would do nothing.
    event->ShopCategoryName = data.IsNull() ? std::string() : data.To<std::string>();
    (void)switcher->ShowDisplayable("ShopPopupWindow", Boxed(Ref<Object>(event)));
    return CompletedTask();
}

void UiShopWithPurchaseButtonExtension::Describe(TypeBuilder<UiShopWithPurchaseButtonExtension> type) {
    type.Base<AUiRedirectionButtonExtension>().Fields(
        FIELD(placement), FIELD(StoreItem).With(SelectionTypeAttribute<StoreItemDefinition>()));
}

void ChristmasOfferPopupRedirection::Describe(TypeBuilder<ChristmasOfferPopupRedirection> type) {
    // The popups share the inherited categoryName, so each one that describes it gives it a key of
    // its own.
    type.Base<Behaviour>().Fields(FIELD(categoryName).Key("eventPopupOfferShopCategoryName"));
}

bool ChristmasOfferPopupRedirection::CheckEventPopupOfferAvailable() {
    if (!Unlocked(Unlockable::Shop)) return false;
    const auto shop = OffersManager();
    const auto checker = CommonLocator::TryGet<IRequirementCheckerClient>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!shop || !checker || !content) return false;
    Ref<ShopLayoutCategory> category;
    Ref<LargeTimerDrivenCollectionBlock> block;
    // Success here is what allows category to be read below. The call also fills block, which this
    // check does not need.
    if (!shop->TryGetCategory(shop->GetPopupStoreLayoutIds(), categoryName, category, block)) return false;
    if (!shop->IsCategoryAvailable(categoryName)) return false;
    // A category without a display requirement passes.
    if (category->DisplayRequirement && !checker->Evaluate(category->DisplayRequirement)) return false;
    const auto layout = content->Find<StoreLayoutDefinition>(shop->PopupStoreLayoutDefinitionId());
    if (!layout) return false;
    // The elements are counted in the layout definition from the version content. Null entries are
    // skipped and the first category of that name decides: if it is empty, the answer is false
    // even when a later one of the same name has elements.
    const auto found = std::ranges::find_if(layout->Categories, [this](const Ref<ShopLayoutCategory>& each) {
        return each && each->CategoryName == categoryName;
    });
    return found != layout->Categories.end() && !(*found)->Elements.empty();
}

void OpenShopPopupEvent::Describe(TypeBuilder<OpenShopPopupEvent> type) {
    type.Fields(FIELD(ShopCategoryName));
}

// Fills the same event type as ShopPopupGemsRedirection, so the popup window receives one kind of
// data from both paths.
Boxed AShopPopupRedirection::TargetData() {
    const auto event = Make<OpenShopPopupEvent>();
    event->ShopCategoryName = categoryName;
    return Boxed(Ref<Object>(event));
}

void ShopLimitedOffersRedirection::Describe(TypeBuilder<ShopLimitedOffersRedirection> type) {
    type.Base<Behaviour>().Fields(FIELD(categoryName).Key("limitedOffersShopCategoryName"));
}

bool ShopLimitedOffersRedirection::LimitedOffer() {
    const auto pool = CommonLocator::TryGet<IShopOfferPoolManager>();
    // Only a pool that is present and reports no offer stops the check; without a pool the
    // category alone decides.
    if (pool && !pool->IsOfferAvailable()) return false;
    const auto shop = OffersManager();
    Ref<ShopLayoutCategory> category;
    if (!shop || !shop->ShopFilter() || !shop->TryFindCategoryInShop(categoryName, category)) return false;
    // One element that the filter shows is enough. With a null, a hidden and a visible element the
    // third gives true; an empty category gives false.
    for (const auto& element : category->Elements) {
        if (element && shop->ShopFilter()->CanShowLayoutElement(*element)) return true;
    }
    return false;
}

void ShopPopupPremiumRedirection::Describe(TypeBuilder<ShopPopupPremiumRedirection> type) {
    // No category key is described here, so the name stays the constructor's "Premium".
    type.Base<Behaviour>();
}

bool ShopPopupPremiumRedirection::IsPremiumOfferAvailable() {
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    // A missing profile does not hide the offer; only an account known to be premium does.
    if (profile && profile->IsPremium()) return false;
    const auto shop = OffersManager();
    Ref<ShopLayoutCategory> category;
    Ref<IShopLayoutElement> block;
    // The category must yield a block as well, since the filter is asked about that block and not
    // about the category.
    if (!shop || !shop->ShopFilter() || !shop->TryGetCategory(categoryName, category, block) || !block) return false;
    return shop->ShopFilter()->CanShowLayoutElement(*block);
}

void OfferRoadPopupRedirection::Describe(TypeBuilder<OfferRoadPopupRedirection> type) {
    type.Base<Behaviour>().Fields(FIELD(categoryName).Key("offerRoadShopCategoryName"));
}

bool OfferRoadPopupRedirection::IsAvailable() {
    const auto shop = OffersManager();
    // The offer road has its own unlock, tested on top of the shop unlock passed to the base
    // class.
    return Unlocked(Unlockable::OfferRoad) && shop && shop->ShopFilter() && shop->IsCategoryAvailable(categoryName);
}

void UpsellOfferPopupRedirection::Describe(TypeBuilder<UpsellOfferPopupRedirection> type) {
    type.Base<Behaviour>().Fields(FIELD(categoryName).Key("takeAPickRewardShopCategoryName"));
}

bool UpsellOfferPopupRedirection::CheckTakeAPickClaimable() {
    const auto shop = OffersManager();
    if (!Unlocked(Unlockable::OfferTakeAPick) || !shop || !shop->ShopFilter()) return false;
    if (!shop->IsCategoryAvailable(categoryName)) return false;
    const auto upsell = shop->GetUpsellOfferData(categoryName, shop->GetPopupStoreLayoutIds());
    // A single claimed offer closes the whole pick: with one of three claimed, IsAnyClaimed is
    // true and the popup is no longer available.
    return upsell && !upsell->IsAnyClaimed();
}

void StarterPackPopupRedirection::Describe(TypeBuilder<StarterPackPopupRedirection> type) {
    type.Base<Behaviour>().Fields(FIELD(categoryName).Key("starterPackShopCategoryName"));
}

bool StarterPackPopupRedirection::CheckStarterPackAvailable() {
    const auto shop = OffersManager();
    if (!shop || !shop->ShopFilter() || !shop->IsCategoryAvailable(categoryName)) return false;
    const auto pack = shop->GetLimitedPurchaseTimeData(categoryName, shop->GetPopupStoreLayoutIds());
    // Both conditions must hold: a claimed pack is refused while its time still runs, and an
    // expired one even if unclaimed.
    return pack && !pack->IsItemExpired() && !pack->IsClaimed();
}

// Lists the concrete types only; the abstract item and popup bases are left out. A new redirection
// with a Describe has to be added here too.
void RegisterShopRedirections() {
    RegisterTypes<OpenShopPopupEvent, ShopLimitedOffersRedirection, ShopPopupPremiumRedirection,
                  OfferRoadPopupRedirection, UpsellOfferPopupRedirection, StarterPackPopupRedirection,
                  Shop::RedirectParameter, ShopGoldRedirection, ShopGemsRedirection, ShopItemRedirection,
                  ShopWithPurchaseRedirection, ShopPopupGemsRedirection, UiShopWithPurchaseButtonExtension,
                  ChristmasOfferPopupRedirection>();
}

}  // namespace Tarnwick
