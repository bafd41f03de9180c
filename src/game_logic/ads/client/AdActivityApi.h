// The client's cache of the player's advertisement placements and rewarded-video limits, and the watch flow that the
// advertisement buttons run: check the placement, show the advertisement through the mediation adapter (or skip it for
// a free charge or an ad-free player), report the watch and apply the answer. Init and then Load come first.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "communication/IApi.h"
#include "communication/Result.h"
#include "framework/core/ITime.h"
#include "game_logic/ads/client/MediationAdapter.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "runtime/DateTime.h"
#include "runtime/Event.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IAdActivityApi : public virtual IApi {
public:
    /// True as an advertisement begins to show, from whatever button or screen asked for it, and false once it has
    /// closed or failed to display: what runs under it, as a battle, stands still meanwhile. A watch granted without an
    /// advertisement raises neither.
    Event<bool> OnAdShowing;

    /// Fills the cache from the server.
    virtual Task<> Load() = 0;
    /// Makes and initialises the adapter, then keeps the clock and the ad-free question.
    virtual Task<> Init(Ref<IAdNetworkAdapterFactory> adapterFactory, Ref<ITime> timeProvider,
                        std::function<bool()> adsFreeStateProvider) = 0;
    /// The placement can be used now.
    virtual bool IsAdAvailable(const Ref<IAdActivity>& adActivity) const = 0;
    virtual bool IsAdAvailable(int64_t definitionId) = 0;
    /// The player's global limits on rewarded advertisements allow this placement now.
    virtual bool IsGlobalRvAdLimitsSatisfied(int64_t adActivityDefinitionId) = 0;
    virtual bool IsGlobalRvAdLimitsSatisfied(const Ref<IAdActivity>& adActivity) const = 0;
    virtual TimeSpan TimeUntilRvGlobalLimitSatisfied() const = 0;
    /// Plays a rewarded advertisement, or grants the watch at once with a free charge or for an ad-free player.
    virtual Task<std::pair<Ref<Result>, AdResult>> WatchRewardAd(Ref<IAdActivity> adActivity) = 0;
    virtual Task<std::pair<Ref<Result>, AdResult>> WatchInterstitialAd(Ref<IAdActivity> adActivity) = 0;
    /// Has the server refill the budget; none when it refused.
    virtual Task<Ref<Result>> ResetAdWatchCount(Ref<IAdActivity> adActivity) = 0;
    /// A new list of every cached activity.
    virtual std::vector<Ref<IAdActivity>> GetAdsActivity() const = 0;
    /// None when the player has no activity for that placement; refreshed by the clock first.
    virtual Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>& definition) = 0;
    /// Takes in records that another feature's action changed.
    virtual void UpdateLocalActivities(const std::vector<Ref<IAdActivity>>& updatedActivities) = 0;
    /// Development aids: every budget full again, and the refill times moved back by the span.
    virtual Task<Ref<Result>> CheatAdReset() = 0;
    virtual Task<> CheatAdvanceAdTime(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) = 0;
    /// Shows the consent form again to a player who has answered it; gives the form's error, or none.
    virtual Task<std::optional<std::string>> ManageExistingPrivacySettings() = 0;
};

/// The version content and the hub must be in the common locator; the wallet is taken at the first watch.
Ref<IAdActivityApi> MakeAdActivityApi();

}  // namespace Tarnwick
