// The client's copy of the player's daily login calendar, as the server last sent it, and the flag that tells the
// quest book to open on the calendar once a session. The record object stays the same once loaded, so every holder
// sees the updates.
#pragma once

#include "communication/IApi.h"
#include "game_logic/quests/shared/DailyLogin.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IDailyLoginApi : public virtual IApi {
public:
    /// An error changes nothing.
    virtual Task<Ref<Result>> Load() = 0;
    /// None until the first successful load.
    virtual Ref<IDailyLogin> DailyLogin() const = 0;
    /// After each successful load, whether today's stage can be claimed; cleared when seen.
    virtual bool IsAutoPopupAvailable() const = 0;
    /// The server claims today's stage whatever is asked.
    virtual Task<Ref<ClaimDailyLoginResult>> ClaimStage(int64_t stage) = 0;
    virtual void SetAutoPopupSeen() = 0;
    /// A cheat: moves the calendar one day on, then reloads.
    virtual Task<> CheatNextReward() = 0;
};

/// Whether today's stage is there to claim: the badge's and the popup's rule.
bool IsTodayClaimable(const IDailyLogin& login, const ITime& time);

/// The clock, the hub and the reward API must be in the common locator.
Ref<IDailyLoginApi> MakeDailyLoginApi();

}  // namespace Tarnwick
