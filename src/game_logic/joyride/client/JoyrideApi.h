// The client's view of the joyride: the record of the current period, the entries left and the time to the next
// round, and the claims, which it books in the wallet itself.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "game_logic/joyride/shared/JoyrideRecords.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IJoyrideApi : public virtual IApi {
public:
    /// An error answer keeps the record held before.
    virtual Task<> Load() = 0;
    /// Spends one entry as a run starts. False, with the record held before, when the server refused it: none was
    /// left, or the round was in its last seconds.
    virtual Task<bool> Entry() = 0;
    virtual Task<Ref<ClaimJoyrideDataResult>> ClaimReward(int32_t rewardValue) = 0;
    virtual Task<Ref<ClaimJoyrideDataResult>> DoubleReward(int32_t rewardValue) = 0;
    /// Also when the period is over, since the next entry starts a new one.
    virtual bool HasFreeEntry() const = 0;
    virtual int32_t GetEntries() const = 0;
    /// Negative once the period is over.
    virtual TimeSpan GetTimeToNextRound() const = 0;
    virtual Ref<IJoyrideDefinition> GetCurrentDefinition() const = 0;
    virtual std::vector<Ref<IMinigameUserData>> GetMinigamesData() const = 0;
    /// Replaces the data of that minigame's kind and stores the list.
    virtual Task<> UpdateMinigamesData(Ref<IMinigameUserData> data) = 0;
    /// Rolls the cached period over to the next, with every counter at 0.
    virtual void ResetData() = 0;
};

/// The hub, the clock, the version content and the wallet must be in the common locator.
Ref<IJoyrideApi> MakeJoyrideApi();

}  // namespace Tarnwick
