/*
 * Refreshes a set of redirection buttons, and picks at random the shop category that an open-popup
 * event will name. The two types share no state. The selector rebuilds its list of names on each
 * request from the redirections that are visible at that moment, so an earlier list never decides
 * a later pick.
 */
#include "screens/main/OfferPanel.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "runtime/Random.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void OfferPanel::Describe(TypeBuilder<OfferPanel> type) {
    type.Base<APanel>();
}

void OfferPanel::OnCreated() {
    APanel::OnCreated();
    // Inactive buttons are gathered too, since a button hidden now must still be reached by a
    // later Refresh.
    redirections = GetSceneObject()->FindAllInChildren<AUiRedirectionButtonExtension>(Inactive::Include);
}

void OfferPanel::Refresh() {
    for (const auto& redirection : redirections) {
        if (redirection) redirection->Refresh().Forget();
    }
}

void OfferPoolSelector::Describe(TypeBuilder<OfferPoolSelector> type) {
    type.Base<Behaviour>();
}

void OfferPoolSelector::ProcessOffers() {
    availableOfferNames.clear();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto settings = content ? content->FirstOrDefault<GameSettingsDefinition>() : nullptr;
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const auto manager = As<UiRedirectionManager>(CommonLocator::TryGet<IUiRedirectionManager>());
    if (!manager) return;
    const auto object = manager->GetSceneObject();
    // The null pointer passed in only carries the type T to the lambda and is never read. A
    // redirection missing from the manager's object counts as not visible.
    const auto visible = [&]<class T>(T*) {
        const auto redirection = object->GetComponent<T>();
        return redirection && redirection->IsVisible();
    };
    // Without a profile the level is 0, so the premium offer then passes only if its starting
    // level is 0 or lower. Without settings it is left out altogether.
    const int32_t level = profile ? profile->GetLevelInfo().currentLevel : 0;
    if (visible(static_cast<ShopPopupPremiumRedirection*>(nullptr)) && settings &&
        level >= settings->PremiumOfferAutoShowFromLevel)
        availableOfferNames.emplace_back("Premium");
    if (visible(static_cast<StarterPackPopupRedirection*>(nullptr))) availableOfferNames.emplace_back("Starter Pack");
    if (visible(static_cast<OfferRoadPopupRedirection*>(nullptr))) {
        // A visible redirection is not enough here: the road must also have a current entry, or
        // the popup would open on a road with nothing to offer.
        const auto shop = CommonLocator::TryGet<IShopOffersManager>();
        const auto road = shop ? shop->GetSequentialRoadData("Offer Road", shop->GetPopupStoreLayoutIds()) : nullptr;
        if (road && road->GetCurrent()) availableOfferNames.emplace_back("Offer Road");
    }
    if (visible(static_cast<UpsellOfferPopupRedirection*>(nullptr))) availableOfferNames.emplace_back("Take a pick");
    if (visible(static_cast<ShopLimitedOffersRedirection*>(nullptr)))
        availableOfferNames.emplace_back("Limited Offers");
}

bool OfferPoolSelector::TryGenerateOpenShopPopupEvent(Ref<OpenShopPopupEvent>& shopPopupEvent) {
    shopPopupEvent = nullptr;
    ProcessOffers();
    if (availableOfferNames.empty()) return false;
    Random random;
    shopPopupEvent = Make<OpenShopPopupEvent>();
    shopPopupEvent->ShopCategoryName =
        availableOfferNames[static_cast<size_t>(random.Next(static_cast<int32_t>(availableOfferNames.size())))];
    return true;
}

void RegisterOfferPanel() {
    RegisterTypes<OfferPanel, OfferPoolSelector>();
}

}  // namespace Tarnwick
