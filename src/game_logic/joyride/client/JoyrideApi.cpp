/*
 * Sends the joyride's actions to the server and keeps the last record it returned. Loads and
 * entries replace that record, and the getters answer from it without a call. Claims leave it
 * alone and only book their reward in the wallet. Before the first record arrives, the getters
 * fall back to zero, null, false or empty values.
 */
#include "game_logic/joyride/client/JoyrideApi.h"

#include <algorithm>

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/ITime.h"
#include "game_logic/currency/client/CurrencyApi.h"

namespace Tarnwick {

namespace {

using namespace JoyrideServiceConstants;

class JoyrideFacade final : public AServiceFacade {
public:
    JoyrideFacade() : AServiceFacade({}, {.RetryAttempts = 3, .RetryDelay = TimeSpan::FromSeconds(2)}) {}

    auto Load() { return SendMessageAsync(LOAD); }
    auto Entry() { return SendMessageAsync(ENTRY); }
    auto ClaimReward(int32_t value) { return SendMessageAsync(CLAIM_REWARD, Claim(value)); }
    auto DoubleReward(int32_t value) { return SendMessageAsync(DOUBLE_REWARD, Claim(value)); }
    auto UpdateMinigameData(std::vector<Ref<IMinigameUserData>> data) {
        const auto request = Make<UpdateJoyrideMinigameDataRequest>();
        request->Data = std::move(data);
        return SendMessageAsync(UPDATE_MINIGAME_DATA, request);
    }

private:
    static Ref<ClaimJoyrideRequest> Claim(int32_t value) {
        const auto request = Make<ClaimJoyrideRequest>();
        request->RewardValue = value;
        return request;
    }
};

class JoyrideApi final : public AApi<JoyrideFacade>, public virtual IJoyrideApi {
public:
    Task<> Load() override { Keep(co_await serviceFacade->Load()); }
    Task<bool> Entry() override {
        const auto result = co_await serviceFacade->Entry();
        Keep(result);
        // An answer without an error but also without a record counts as refused, since there is
        // no new record to keep.
        co_return !result->HasError() && result->JoyrideData;
    }

    Task<Ref<ClaimJoyrideDataResult>> ClaimReward(int32_t rewardValue) override {
        co_return Credited(co_await serviceFacade->ClaimReward(rewardValue));
    }
    Task<Ref<ClaimJoyrideDataResult>> DoubleReward(int32_t rewardValue) override {
        co_return Credited(co_await serviceFacade->DoubleReward(rewardValue));
    }

    bool HasFreeEntry() const override {
        if (!localCache) return false;
        const auto definition = GetCurrentDefinition();
        // With a limit of 3, 2 entries used leave one free and 3 leave none. If the definition is
        // not found, only the end of the period decides.
        if (definition && localCache->Entries < definition->EntryLimit) return true;
        // Turns true one second early: for a period ending at 12:00:00, just after 11:59:59.
        return localCache->PeriodEnd < time->DateTime() + TimeSpan::FromSeconds(1);
    }

    int32_t GetEntries() const override { return localCache ? localCache->Entries : 0; }
    TimeSpan GetTimeToNextRound() const override {
        return localCache ? localCache->PeriodEnd - time->DateTime() : TimeSpan{};
    }
    Ref<IJoyrideDefinition> GetCurrentDefinition() const override {
        return localCache ? versionContent->Find(localCache->Definition) : nullptr;
    }
    std::vector<Ref<IMinigameUserData>> GetMinigamesData() const override {
        return localCache ? localCache->MinigamesData : std::vector<Ref<IMinigameUserData>>{};
    }

    Task<> UpdateMinigamesData(Ref<IMinigameUserData> data) override {
        if (!data) co_return;
        // Works on a copy, so that the cached list stays as it was if the server refuses the new
        // one.
        auto list = GetMinigamesData();
        const auto& kind = TypeOf(*data);
        // Drops empty entries as well as the old data of this kind, because the server refuses a
        // list that has a hole or two entries of one kind.
        std::erase_if(list, [&](const auto& held) { return !held || TypeOf(*held) == kind; });
        list.push_back(data);
        const auto result = co_await serviceFacade->UpdateMinigameData(list);
        // The record is looked up again after the wait, as a load may have replaced it meanwhile;
        // without a record the data is sent but not cached.
        if (!result->HasError() && localCache) localCache->MinigamesData = std::move(list);
    }

    // Changes the cached record only and tells the server nothing. It moves on by exactly one
    // period, whatever the clock says: 00:00 to 12:00 becomes 12:00 to 24:00.
    void ResetData() override {
        if (!localCache) return;
        const auto definition = GetCurrentDefinition();
        // Must come before the next line, which reckons the new end from the new start.
        localCache->PeriodStart = localCache->PeriodEnd;
        localCache->PeriodEnd = localCache->PeriodStart.AddClamped(definition ? definition->Periodicity : TimeSpan{});
        localCache->Claims = localCache->DoubleClaims = localCache->Entries = 0;
    }

private:
    /// An error answer carries no record: the one held before stays.
    void Keep(const Ref<LoadJoyrideDataResult>& result) {
        if (!result->HasError() && result->JoyrideData) localCache = result->JoyrideData;
    }
    // Books the reward only for an answer without an error; a failed answer goes to the caller as
    // it came.
    Ref<ClaimJoyrideDataResult> Credited(Ref<ClaimJoyrideDataResult> result) {
        if (!result->HasError()) currencyApi->ProceedIncome(result->Reward);
        return result;
    }

    const Ref<ICurrencyApi> currencyApi = ResolveDependency<ICurrencyApi>();
    // Null until a load or an entry first succeeds; later errors never clear it.
    Ref<IJoyrideData> localCache;
    const Ref<ITime> time = ResolveDependency<ITime>();
    const Ref<IVersionContent> versionContent = ResolveDependency<IVersionContent>();
};

}  // namespace

Ref<IJoyrideApi> MakeJoyrideApi() {
    return Make<JoyrideApi>();
}

}  // namespace Tarnwick
