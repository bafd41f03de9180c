/*
 * Sends the idle actions to the server and books what the claims bring. The claim methods pass
 * their answers through Paid, which gives the currencies to the wallet and the extra rewards to
 * the reward API. GetEarningsInfo is the one place that fills the kept patrol state, from which
 * MaxEarnings and CurrentHours answer.
 */
#include "game_logic/idle/client/IdleEarningsApi.h"

#include "communication/AApi.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/rewards/client/RewardApi.h"

namespace Tarnwick {

namespace {

using namespace IdleServiceConstants;

// GetEnergyEarnings and GetAdEarnings are claims in spite of their names: their actions pay.
// SkipTries only asks.
class IdleEarningsFacade final : public AServiceFacade {
public:
    auto ClaimTimedEarnings() { return SendMessageAsync(CLAIM_TIMED); }
    auto CheckCurrentEarningsInternal() { return SendMessageAsync(CHECK_INTERNAL); }
    auto GetEarningsInfo() { return SendMessageAsync(GET_IDLE_INFO); }
    auto GetEnergyEarnings() { return SendMessageAsync(CLAIM_ENERGY); }
    auto GetAdEarnings() { return SendMessageAsync(CLAIM_AD); }
    auto CheckOrCreateProfile() { return SendMessageAsync(CHECK_OR_CREATE_PROFILE); }
    auto SkipTries() { return SendMessageAsync(SKIP_TRIES); }
    auto TimeSkip(int32_t hours) {
        const auto request = Make<IdleTimeSkipCheatRequest>();
        request->Hours = hours;
        return SendMessageAsync(TIME_SKIP, request);
    }
};

class IdleEarningsApi final : public AApi<IdleEarningsFacade>, public virtual IIdleEarningsApi {
public:
    Task<Ref<ClaimResult>> ClaimTimedEarnings() override {
        co_return Paid(co_await serviceFacade->ClaimTimedEarnings());
    }
    Task<Ref<Result>> CheckCurrentEarningsInternal() override {
        co_return co_await serviceFacade->CheckCurrentEarningsInternal();
    }

    Task<Ref<Tarnwick::GetEarningsInfo>> GetEarningsInfo() override {
        const auto result = co_await serviceFacade->GetEarningsInfo();
        if (!result->HasError()) {
            cached = true;
            maxCache = result->earnedStuff.maxReached;
            // Hours() is the part within the day, not the total: a patrol of 26 hours gives 2.
            currentHours = result->earnedStuff.patrolTime.Hours();
        }
        co_return result;
    }

    Task<Ref<ClaimResult>> ClaimEnergyEarnings() override {
        co_return Paid(co_await serviceFacade->GetEnergyEarnings());
    }
    Task<Ref<ClaimResult>> ClaimAdEarnings() override { co_return Paid(co_await serviceFacade->GetAdEarnings()); }

    Task<Ref<Result>> CheckOrCreateProfile() override {
        Restart();
        co_return co_await serviceFacade->CheckOrCreateProfile();
    }

    Task<Ref<SkipTriesResult>> SkipTriesInfo() override { co_return co_await serviceFacade->SkipTries(); }

    // A failed fetch leaves `cached` false, so this answers false and the next call asks again.
    // Once a fetch has succeeded, the value is only as fresh as the last GetEarningsInfo.
    Task<bool> MaxEarnings() override {
        if (!cached) co_await GetEarningsInfo();
        co_return maxCache;
    }
    Task<int32_t> CurrentHours() override {
        if (!cached) co_await GetEarningsInfo();
        co_return currentHours;
    }

    Task<> TimeSkip(int32_t hours) override { co_await serviceFacade->TimeSkip(hours); }

private:
    /// A payout restarts the patrol; an error answer pays nothing. What the patrol's extra reward tables gave (gems,
    /// gear) was distributed on the server, and reaches the wallet and the gear cache as every distributed reward does,
    /// together with the patrol's gold.
    Ref<ClaimResult> Paid(Ref<ClaimResult> result) {
        if (!result->HasError()) {
            currencyApi->ProceedIncome(result->earnedStuff.currencies);
            // Looked up at each claim and allowed to be absent: the server has already given the
            // extras, so only passing them on is skipped.
            const auto rewards = CommonLocator::TryGet<IRewardApi>();
            for (const auto& extra : result->earnedStuff.additionalRewards) {
                if (rewards && extra) rewards->DistributeReward(extra);
            }
        }
        Restart();
        return result;
    }
    // Leaves `cached` as it is: after a first fetch the badges read "not full, 0 hours" with no
    // request, and before one they still ask the server.
    void Restart() {
        maxCache = false;
        currentHours = 0;
    }

    const Ref<ICurrencyApi> currencyApi = ResolveDependency<ICurrencyApi>();
    bool maxCache = false;
    bool cached = false;
    int32_t currentHours = 0;
};

}  // namespace

Ref<IIdleEarningsApi> MakeIdleEarningsApi() {
    return Make<IdleEarningsApi>();
}

}  // namespace Tarnwick
