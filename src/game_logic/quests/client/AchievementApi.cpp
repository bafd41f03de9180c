/*
 * Loads the player's achievements and ties each one to a statistics listener, which tells whether
 * its stage is completed. Claims go to the server first; only after a success are the new stage
 * and the reward applied to the cached achievement and the wallet. Claims look records up among
 * the loaded listeners, so they are refused until a load has succeeded.
 */
#include "game_logic/quests/client/AchievementApi.h"

#include "communication/AApi.h"
#include "framework/logging/Log.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "runtime/Format.h"

namespace Tarnwick {

namespace {

using namespace AchievementServiceConstants;

class AchievementServiceFacade final : public AServiceFacade {
public:
    auto LoadAchievement() { return SendMessageAsync(LOAD_ACHIEVEMENTS, Make<LoadAchievementsRequest>()); }
    auto CollectAchievement(int64_t id) {
        return SendMessageAsync(COLLECT_ACHIEVEMENTS, Make<ClaimAchievementRequest>(id));
    }
    auto CollectAllAchievements() { return SendMessageAsync(COLLECT_ALL_ACHIEVEMENTS); }
};

class AchievementApi final : public AApi<AchievementServiceFacade>, public IAchievementApi {
public:
    const AchievementListeners& AchievementStatisticListeners() const override { return listeners; }

    Task<Ref<Result>> Load() override {
        const auto result = co_await serviceFacade->LoadAchievement();
        if (result->HasError()) co_return result;
        // The old listeners go only once the answer is known to be good, so a failed load leaves
        // them registered and in place.
        for (const auto& [id, listener] : listeners) statisticsApi->RemoveListener(listener);
        AchievementListeners loaded;
        for (const auto& achievement : result->Achievements) {
            const auto listener = Make<AchievementStatisticListener>(achievement);
            statisticsApi->RegisterListener(listener);
            loaded[achievement->Id] = listener;
        }
        listeners = std::move(loaded);
        co_return result;
    }

    Task<Ref<ClaimAchievementResult>> CollectAchievement(int64_t achievementId) override {
        const auto listener = listeners.GetOr(achievementId);
        // Refused without asking the server.
        if (!listener) co_return Result::Failure(NOT_FOUND);
        const auto result = co_await serviceFacade->CollectAchievement(achievementId);
        if (result->HasError()) co_return result;
        // The stage comes from the server's answer and is written into the achievement that the
        // listener holds, so later completion checks see it.
        if (result->Achievement) listener->Achievement()->Stage = result->Achievement->Stage;
        if (result->Reward) Wallet()->ProceedIncome(result->Reward);
        co_return result;
    }

    Task<Ref<ClaimAllAchievementsResult>> CollectAllAchievements() override {
        if (!HasUnclaimedAchievements()) co_return Result::Failure(NONE_COMPLETED);
        const auto result = co_await serviceFacade->CollectAllAchievements();
        if (result->HasError()) co_return result;
        for (const auto& claimed : result->ClaimedAchievements) {
            const auto listener = listeners.GetOr(claimed->Id);
            // An unknown record is logged and passed over; the others are still updated and the
            // rewards still paid in.
            if (!listener) {
                Log::Error(Format("Achievement with id {0} not found", claimed->Id));
                continue;
            }
            listener->Achievement()->Stage = claimed->Stage;
        }
        Wallet()->ProceedIncome(result->Rewards);
        co_return result;
    }

    bool HasUnclaimedAchievements() const override {
        for (const auto& [id, listener] : listeners) {
            if (listener->IsCompleted()) return true;
        }
        return false;
    }

private:
    // Looked up at the first payout and then kept, so the wallet isn't needed when this object is
    // made, unlike the statistics API.
    Ref<ICurrencyApi> Wallet() const {
        if (!currencyApi) currencyApi = CommonLocator::Get<ICurrencyApi>();
        return currencyApi;
    }

    AchievementListeners listeners;
    const Ref<IStatisticsApi> statisticsApi = CommonLocator::Get<IStatisticsApi>();
    mutable Ref<ICurrencyApi> currencyApi;
};

}  // namespace

Ref<IAchievementApi> MakeAchievementApi() {
    return Make<AchievementApi>();
}

}  // namespace Tarnwick
