// The home screen's side panel of redirection buttons, and the pick of the offer that the home screen shows in the
// shop popup after a battle or at start.
#pragma once

#include <string>
#include <vector>

#include "game/redirections/ShopRedirections.h"
#include "runtime/DateTime.h"
#include "ui/extension/Panels.h"

namespace Tarnwick {

/// Shows each of its buttons while its redirection can be taken.
class OfferPanel final : public APanel {
public:
    static void Describe(TypeBuilder<OfferPanel> type);

    /// Every button checks again, without waiting for the others.
    void Refresh();

protected:
    void OnCreated() override;

private:
    std::vector<Ref<AUiRedirectionButtonExtension>> redirections;
};

/// Picks at random one of the shop's popup offers that can be had now.
class OfferPoolSelector final : public Behaviour {
public:
    static void Describe(TypeBuilder<OfferPoolSelector> type);

    /// The category names of the offers that can be had, in a fixed order.
    void ProcessOffers();
    /// None when no offer can be had.
    bool TryGenerateOpenShopPopupEvent(Ref<OpenShopPopupEvent>& shopPopupEvent);

    const std::vector<std::string>& AvailableOfferNames() const { return availableOfferNames; }

    /// When the popup was last shown; kept in memory only, so the first cooldown after a start is always over.
    DateTime LastShopPopupImpressionTime = DateTime::MinValue;

private:
    std::vector<std::string> availableOfferNames;
};

void RegisterOfferPanel();

}  // namespace Tarnwick
