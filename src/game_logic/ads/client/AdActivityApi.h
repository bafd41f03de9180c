// The client's cache of the player's advertisement placements, and the watch flow that the advertisement buttons run.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "communication/IApi.h"
#include "communication/Result.h"
#include "game_logic/ads/shared/AdActivity.h"
#include "runtime/DateTime.h"
#include "runtime/Task.h"

namespace Tarnwick {

/// How one watch went. `Success` is false for a skipped or failed advertisement.
struct AdResult {
    bool Success = false;
    /// What the mediation reported of the shown advertisement, or of its failure; may be empty.
    std::string ADData;
    std::string ErrorInfo;
};

class IAdActivityApi : public virtual IApi {
public:
    /// The placement can be used now.
    virtual bool IsAdAvailable(const Ref<IAdActivity>& adActivity) const = 0;
    virtual bool IsAdAvailable(int64_t definitionId) = 0;
    /// The player's global limits on rewarded advertisements allow one now.
    virtual bool IsGlobalRvAdLimitsSatisfied(const Ref<IAdActivity>& adActivity) const = 0;
    virtual TimeSpan TimeUntilRvGlobalLimitSatisfied() const = 0;
    /// Plays a rewarded advertisement, or grants the watch at once with a free charge or for an ad-free player.
    virtual Task<std::pair<Ref<Result>, AdResult>> WatchRewardAd(Ref<IAdActivity> adActivity) = 0;
    /// None when the player has no activity for that placement.
    virtual Ref<IAdActivity> GetAdsActivityByDefinition(const Selection<IAdActivityDefinition>& definition) = 0;
    /// Takes in records that another feature's action changed.
    virtual void UpdateLocalActivities(const std::vector<Ref<IAdActivity>>& updatedActivities) = 0;
    /// Shows the consent form again to a player who has answered it; gives the form's error, or none.
    virtual Task<std::optional<std::string>> ManageExistingPrivacySettings() = 0;
};

}  // namespace Tarnwick
