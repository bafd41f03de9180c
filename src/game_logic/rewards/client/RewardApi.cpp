/*
 * Hands a reward on in a fixed order: currencies, registered distributors, gear, then the artifact
 * check. The currency API is fetched once at construction, while the gear and artifact APIs are
 * looked up for each reward and skipped when absent.
 */
#include "game_logic/rewards/client/RewardApi.h"

#include "framework/core/CommonLocator.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/gear/client/GearManagementApi.h"

namespace Tarnwick {

namespace {

class RewardApi final : public IRewardApi {
public:
    void DistributeReward(const Ref<Reward>& reward) override {
        // Comes first, so the distributors and the artifact check run after the income has been
        // handed over.
        currencies->ProceedIncome(reward->Currencies);
        // A copy, since a distributor may register another.
        for (const auto& distributor : std::vector(distributors)) distributor(reward);

        if (const auto gear = CommonLocator::TryGet<IGearManagementApi>())
            gear->AddRewardGearToCache(reward->GearItems);

        const auto artifacts = CommonLocator::TryGet<IArtifactManagementApi>();
        if (artifacts && !reward->Currencies.empty()) artifacts->CheckCurrencyChanges(reward->Currencies);
    }

    // Callbacks run in the order of registration and cannot be removed, so what they capture must
    // stay valid as long as this object.
    void RegisterDistributor(std::function<void(const Ref<Reward>&)> distributor) override {
        distributors.push_back(std::move(distributor));
    }

    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}

private:
    const Ref<ICurrencyApi> currencies = CommonLocator::Get<ICurrencyApi>();
    std::vector<std::function<void(const Ref<Reward>&)>> distributors;
};

}  // namespace

Ref<IRewardApi> MakeRewardApi() {
    return Make<RewardApi>();
}

}  // namespace Tarnwick
