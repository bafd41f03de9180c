/*
 * Sends the upgrade yard's requests to the server and keeps the upgrade data of the last good
 * answer, which the getters read. Each good answer replaces that data and drops the map built from
 * it; an error is logged and leaves both alone. The local wallet is changed only after the server
 * has accepted. Load has to succeed before the getters are used, since they read the upgrade data
 * or the progression without a null test.
 */
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"

#include <algorithm>

#include "communication/AApi.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/logging/Log.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/currency/client/CurrencyApi.h"

namespace Tarnwick {

namespace {

using namespace UpgradeyardServiceConstants;
using namespace GraveProgressionDefinitionExtensions;

class UpgradeyardFacade final : public AServiceFacade {
public:
    auto Load() { return SendMessageAsync(LOAD_DATA); }
    auto UpgradeStatsPayed(int32_t tries, int32_t amount) {
        return SendMessageAsync(UPGRADE_FOR_COIN, Rolls(tries, amount));
    }
    auto UpgradeStatsFree(int32_t tries, int32_t amount) {
        return SendMessageAsync(UPGRADE_FOR_FREE, Rolls(tries, amount));
    }
    // Both rerolls share the request of the pulls and leave its tries at 0, as they take only an
    // amount.
    auto ReRoll(int32_t amount) { return SendMessageAsync(REROLL, Rolls(0, amount)); }
    auto AdReRoll(int32_t amount) { return SendMessageAsync(AD_REROLL, Rolls(0, amount)); }
    auto FinishTransaction(int32_t tries, std::vector<BonusPick> picks) {
        const auto request = Make<UpgradeGraveStatsRequest>();
        request->Tries = tries;
        request->AmountUpgraded = std::move(picks);
        return SendMessageAsync(FINISH_TRANSACTION, request);
    }
    auto CheatSetValues(std::vector<UpgradeValueData> values) {
        const auto request = Make<CheatSetUpgradeValuesRequest>();
        request->Values = std::move(values);
        return SendMessageAsync(CHEAT_SET_VALUES, request);
    }
    auto GetFreePulls(int32_t amount) {
        const auto request = Make<GetFreePullsRequest>();
        request->Amount = amount;
        return SendMessageAsync(GET_FREE_PULLS, request);
    }

private:
    static Ref<GetRollsRequest> Rolls(int32_t tries, int32_t amount) {
        const auto request = Make<GetRollsRequest>();
        request->Tries = tries;
        request->Amount = amount;
        return request;
    }
};

class UpgradeyardApi final : public AApi<UpgradeyardFacade>, public virtual IUpgradeyardApi {
public:
    Task<> Load() override {
        const auto result = co_await serviceFacade->Load();
        if (!Take(result)) co_return;
        // Refunds are optional in the answer; when there are some, the local wallet is credited to
        // follow the server.
        if (result->Refunds && !result->Refunds->empty()) Wallet()->ProceedIncome(*result->Refunds);
        // Nothing else sets the progression, so until a load succeeds the unlocks and rerolls
        // reckon no local payment.
        progression = Content()->GetFirst<GraveProgressionDefinition>();
    }
    Task<> UnlockPayed(int32_t tries, int32_t amount) override {
        // The server takes the price; the wallet follows once it has.
        const auto costs = progression ? Content()->Find(progression->GraveCosts) : nullptr;
        // Reckoned before the request, because the answer replaces the upgrade data: with 3 paid
        // levels and 2 tries the price starts from 3, not from the count after the pulls. Missing
        // definitions or data give 0, which books nothing.
        const int64_t price = costs && upgradeData ? PaidPullsPrice(*costs, upgradeData->PaidLevels, tries) : 0;
        const auto result = co_await serviceFacade->UpgradeStatsPayed(tries, amount);
        // The transaction takes a 32-bit amount, so only 1 to 2147483647 is booked. A price above
        // 0 also proves that the progression is set.
        if (Pulled(result) && price > 0 && price <= INT32_MAX)
            Wallet()->ProceedPayment(MakeTransaction(progression->BaseCurrencyType, static_cast<int32_t>(price)));
    }
    Task<> UnlockFree(int32_t tries, int32_t amount) override {
        // No currency is involved; the new count of free pulls comes with the answer.
        Pulled(co_await serviceFacade->UpgradeStatsFree(tries, amount));
    }
    Task<> FinishTransaction(int32_t tries, std::vector<BonusPick> picks) override {
        Take(co_await serviceFacade->FinishTransaction(tries, std::move(picks)));
    }
    Task<> ReRoll(int32_t amount) override {
        // Read before the request, since the cost depends on the current reshuffle index and the
        // answer replaces the data behind it. The null tests come first because the index reads
        // both objects.
        const int32_t cost = progression && upgradeData ? GetReshuffleCost(*progression, ReshufflesIndex()) : 0;
        if (Take(co_await serviceFacade->ReRoll(amount)) && cost > 0)
            Wallet()->ProceedPayment(MakeTransaction(progression->ReshuffleCurrencyType, cost));
    }
    Task<> AdReRoll(int32_t amount) override {
        // An ad reroll has a fixed price of one unit of the ad currency, so nothing needs to be
        // reckoned beforehand.
        if (Take(co_await serviceFacade->AdReRoll(amount)) && progression)
            Wallet()->ProceedPayment(MakeTransaction(progression->ReshuffleAdCurrencyType, 1));
    }
    Task<bool> CheatSetValues(std::vector<UpgradeValueData> values) override {
        co_return Take(co_await serviceFacade->CheatSetValues(std::move(values)));
    }
    Task<bool> CheatGetFreePulls(int32_t amount) override {
        co_return Take(co_await serviceFacade->GetFreePulls(amount));
    }

    int32_t FreePullsAmount() const override { return upgradeData->FreePulls; }
    int32_t PayedPulls() const override { return upgradeData->PaidLevels; }
    int32_t CurrentLevel() const override { return upgradeData->CurrentLevel; }

    const OrderedMap<int64_t, UpgradeValueData>& UpgradeData() override {
        // Built on the first call after an answer and kept until the next good one. That answer
        // destroys the map, so a caller must not hold the reference across a request.
        if (!upgradeDictionary) {
            upgradeDictionary.emplace();
            for (const auto& value : upgradeData->UpgradeValues)
                upgradeDictionary->TryAdd(value.definition.DefinitionId, value);
        }
        return *upgradeDictionary;
    }

    std::optional<int32_t> ReshufflesLeft() const override {
        // No value means unlimited, which keeps it apart from 0, where none are left.
        if (progression->IsReshufflingUnlimited) return std::nullopt;
        return TotalReshufflesLeft(*progression, *upgradeData);
    }
    int32_t ReshufflesIndex() const override { return GemsReshufflesIndex(*progression, *upgradeData); }

    // Gives the configured bonus percentage if the current level's rewards include a bonus of the
    // highest rarity that the player can still raise, else 0. The highest rarity is taken from the
    // base level's custom bonuses, not from the current level's rewards.
    float ReshuffleChanceIncrease() override {
        auto rarityOf = [&](const Selection<IGraveBonusDefinition>& selection) {
            const auto bonus = Content()->Find(selection);
            // A bonus without a definition counts as the starting rarity, so it cannot raise the
            // maximum.
            return bonus ? bonus->Rarity : BonusRarity::Common;
        };
        BonusRarity highest = BonusRarity::Common;
        for (const auto& bonus : progression->BaseLevelSetting.CustomBonuses)
            highest = std::max(highest, rarityOf(bonus));
        const auto& values = UpgradeData();
        for (const auto& selection : CurrentLevelRewards(*progression, *upgradeData)) {
            const auto bonus = Content()->Find(selection);
            if (!bonus || bonus->Rarity != highest) continue;
            const auto* held = values.Find(bonus->Id);
            // One match is enough. A bonus not held yet counts, as does one at level 4 of 5; one
            // at 5 of 5 does not.
            if (!held || held->level < bonus->MaxLevel) return progression->HighestRarityReshuffleChanceBonusPercent;
        }
        return 0;
    }

    std::vector<Ref<IGraveBonusDefinition>> ChosenDefinitions() const override {
        std::vector<Ref<IGraveBonusDefinition>> offered;
        // Ids without a definition are not skipped: the list keeps the order and length of the
        // chosen ids, so an entry may be null.
        for (const int64_t id : upgradeData->ChosenBonuses)
            offered.push_back(Content()->Find<GraveBonusDefinition>(id));
        return offered;
    }
    Selection<IAdActivityDefinition> RerollAd() const override { return progression->AdActivity; }

private:
    /// Whether the answer was taken: an error is logged under the operation that asked, and changes nothing.
    bool Take(const Ref<LoadGraveDataResult>& result, LogSite site = LogSite::Current()) {
        if (result->HasError()) {
            Log::Error(result->Error, {}, {}, site);
            return false;
        }
        upgradeData = result->UpgradeData;
        // The map copies values out of the old data, so it has to go whenever the data is
        // replaced.
        upgradeDictionary.reset();
        return true;
    }
    bool Pulled(const Ref<LoadGraveDataResult>& result, LogSite site = LogSite::Current()) {
        // The caller's site is passed on, so that an error is logged under the unlock and not
        // under this helper.
        if (!Take(result, site)) return false;
        // Ad activities come only with some answers; without them, or without an ad service to
        // tell, the pull still counts as taken.
        if (!result->UpdatedAdActivities) return true;
        if (const auto ads = CommonLocator::TryGet<IAdActivityApi>())
            ads->UpdateLocalActivities(*result->UpdatedAdActivities);
        return true;
    }
    static Ref<ICurrencyApi> Wallet() { return CommonLocator::Get<ICurrencyApi>(); }
    Ref<IVersionContent> Content() const {
        // Looked up on first use and then kept; the field is mutable so that const getters can
        // fill it.
        if (!versionContent) versionContent = CommonLocator::Get<IVersionContent>();
        return versionContent;
    }

    // Null until the first good answer.
    Ref<IGraveUpgradeData> upgradeData;
    // Empty when it has to be rebuilt from the upgrade data.
    std::optional<OrderedMap<int64_t, UpgradeValueData>> upgradeDictionary;
    mutable Ref<IVersionContent> versionContent;
    Ref<IGraveProgressionDefinition> progression;
};

}  // namespace

Ref<IUpgradeyardApi> MakeUpgradeyardApi() {
    return Make<UpgradeyardApi>();
}

}  // namespace Tarnwick
