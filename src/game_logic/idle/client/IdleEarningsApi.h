// The client's side of what the player earns while away. It books everything a claim pays in the wallet, and keeps
// whether the patrol is full and how many hours it has run, which the badges ask for often.
#pragma once

#include "communication/IApi.h"
#include "communication/Result.h"
#include "game_logic/idle/shared/IdleRecords.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IIdleEarningsApi : public virtual IApi {
public:
    /// Pays what has accrued and starts a new patrol.
    virtual Task<Ref<ClaimResult>> ClaimTimedEarnings() = 0;
    /// Has the server settle the earnings so far, at the present rate.
    virtual Task<Ref<Result>> CheckCurrentEarningsInternal() = 0;
    /// The rates and what has accrued; refreshes the cached patrol.
    virtual Task<Ref<Tarnwick::GetEarningsInfo>> GetEarningsInfo() = 0;
    virtual Task<Ref<ClaimResult>> ClaimEnergyEarnings() = 0;
    /// After the advertisement has been watched.
    virtual Task<Ref<ClaimResult>> ClaimAdEarnings() = 0;
    /// Makes the player's record at the first start.
    virtual Task<Ref<Result>> CheckOrCreateProfile() = 0;
    /// The skips left today, and what one would bring.
    virtual Task<Ref<SkipTriesResult>> SkipTriesInfo() = 0;
    /// Whether the patrol is full; asks the server only before the first answer.
    virtual Task<bool> MaxEarnings() = 0;
    /// The hours within the day of the patrol's time; asks the server only before the first answer.
    virtual Task<int32_t> CurrentHours() = 0;
    /// A debug cheat: as if the patrol had started that many hours earlier.
    virtual Task<> TimeSkip(int32_t hours) = 0;
};

/// The hub and the wallet must be in the common locator.
Ref<IIdleEarningsApi> MakeIdleEarningsApi();

}  // namespace Tarnwick
