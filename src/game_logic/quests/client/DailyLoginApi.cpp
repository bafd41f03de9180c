/*
 * Keeps the player's login calendar in step with the server and decides when its popup should open
 * by itself. Loads and claims update the same record object in place, and whether today's stage
 * can be claimed is worked out from that record and the clock.
 */
#include "game_logic/quests/client/DailyLoginApi.h"

#include "communication/AApi.h"
#include "framework/core/ITime.h"
#include "game_logic/rewards/client/RewardApi.h"

namespace Tarnwick {

// The current stage depends on the clock, the next one on the record alone. With both at 3 there
// is something to claim; with the current at 3 and the next at 4 there is not.
bool IsTodayClaimable(const IDailyLogin& login, const ITime& time) {
    return DailyLoginExtension::GetCurrentStage(login, time) == DailyLoginExtension::GetNextStage(login);
}

namespace {

using namespace DailyLoginServiceConstants;

class DailyLoginServiceFacade final : public AServiceFacade {
public:
    auto LoadDailyLogin() { return SendMessageAsync(LOAD, Make<LoadDailyLoginsRequest>()); }
    auto ClaimStage(int64_t stage) { return SendMessageAsync(CLAIM, Make<ClaimDailyLoginRequest>(stage)); }
    auto CheatStage() { return SendMessageAsync(CHEAT_NEXT_REWARD); }
};

class DailyLoginApi final : public AApi<DailyLoginServiceFacade>, public IDailyLoginApi {
public:
    Task<Ref<Result>> Load() override {
        const auto result = co_await serviceFacade->LoadDailyLogin();
        // An answer without a calendar is no error, but it leaves the record and the popup flag as
        // they were.
        if (result->HasError() || !result->DailyLogin) co_return result;
        Take(*result);
        // Must follow Take, which sets the record on the first load.
        autoPopup = IsTodayClaimable(*login, *time);
        co_return result;
    }

    Ref<IDailyLogin> DailyLogin() const override { return login; }
    bool IsAutoPopupAvailable() const override { return autoPopup; }

    Task<Ref<ClaimDailyLoginResult>> ClaimStage(int64_t stage) override {
        const auto result = co_await serviceFacade->ClaimStage(stage);
        if (result->Reward) {
            if (const auto rewards = CommonLocator::TryGet<IRewardApi>()) rewards->DistributeReward(result->Reward);
        }
        // Takes the stage that the server reports, not the one asked for, as the two can differ.
        if (!result->HasError() && login) login->LastClaimedStage = result->LastClaimedStage;
        co_return result;
    }

    void SetAutoPopupSeen() override { autoPopup = false; }

    Task<> CheatNextReward() override {
        const auto cheat = co_await serviceFacade->CheatStage();
        if (cheat->HasError()) co_return;
        // Goes to the server directly instead of through Load, so the popup flag stays as it is.
        const auto result = co_await serviceFacade->LoadDailyLogin();
        if (!result->HasError() && result->DailyLogin) Take(*result);
    }

private:
    // The first record is kept, and later ones are copied into it field by field so that holders
    // of the object see the change. A field added to the record must be copied here too.
    void Take(const LoadDailyLoginsResult& result) {
        const auto& received = result.DailyLogin;
        if (!login) {
            login = received;
            return;
        }
        login->LastResetDate = received->LastResetDate;
        login->LastLoginDay = received->LastLoginDay;
        login->LastClaimedStage = received->LastClaimedStage;
        login->Definition = received->Definition;
    }

    Ref<IDailyLogin> login;
    bool autoPopup = false;
    const Ref<ITime> time = CommonLocator::Get<ITime>();
};

}  // namespace

Ref<IDailyLoginApi> MakeDailyLoginApi() {
    return Make<DailyLoginApi>();
}

}  // namespace Tarnwick
