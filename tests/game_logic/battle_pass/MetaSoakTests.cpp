/*
 * Drives the battle pass and the advertisement activities through 10000 random actions and checks
 * the balances after each one. Actions use the client APIs, go straight to the server, or move the
 * shared clock forward and back. Requests may fail; what has to hold is that no balance drops
 * below zero, no stage but the last pays a track twice in one run, and the client's wallet equals
 * the server. Steps that bypass the client reload its caches before the comparison. At the end new
 * clients load from the server and are compared with the long-used ones.
 */
#include <set>
#include <tuple>

#include "game_logic/ads/Module.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/ads/shared/AdMessages.h"
#include "game_logic/battle_pass/Module.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/player_profile/Module.h"
#include "game_logic/player_profile/server/PlayerProfileParts.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "game_logic/requirements/Module.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/timed/TimedTest.h"
#include "runtime/Random.h"
#include "support/rewards/CurrencyRewards.h"

namespace Tarnwick {
namespace {

constexpr int64_t Gold = 1;
constexpr int64_t Points = 420;
constexpr int64_t Tracks = 421;
constexpr int64_t Token = 6;

// Answers yes on both sides, so the clock alone decides when a run ends.
class Holds final : public IRequirementCheckerService, public IRequirementCheckerClient {
public:
    bool IsRequirementSatisfied(const ActionContext&, const Ref<IRequirement>&) override { return true; }
    bool Evaluate(const Ref<IRequirement>&) override { return true; }
};

// Acts as its own factory: Create hands out the same object, so the test can still change watched
// after the API was initialised with it.
class ShowsAtOnce final : public IAdNetworkAdapter, public IAdNetworkAdapterFactory {
public:
    Ref<IAdNetworkAdapter> Create() override { return Ref<IAdNetworkAdapter>(this); }
    Task<> Init() override { co_return; }
    bool IsRewardedAdReady() override { return true; }
    // Finishes without waiting. The result comes from watched at the moment of the show, so the
    // flag has to be set before the watch starts.
    Task<AdResult> ShowRewardedAd() override { co_return AdResult{.Success = watched}; }
    bool IsInterstitialAdReady() override { return true; }
    Task<AdResult> ShowInterstitialAd() override { co_return AdResult{.Success = watched}; }
    Task<std::optional<std::string>> ManageExistingPrivacySettings() override { co_return std::nullopt; }

    bool watched = true;
};

RewardTableDefinition& GoldTable(BattlePassStageReward& reward, int32_t amount) {
    AddCurrencyRow(*reward.RewardDefinition, Gold, amount);
    return *reward.RewardDefinition;
}

/// The pass and the advertisements under a long run of valid, repeated and absurd requests, with cheats off.
class MetaSoak : public TimedTest {
protected:
    MetaSoak() {
        RegisterPlayerProfileTypes();
        RegisterRewardsTypes();
        RegisterRequirementsTypes();
        RegisterBattlePassTypes();
        RegisterAdsTypes();
        RegisterRewardsServer(registry);
        RegisterBattlePassServer(registry);
        RegisterAdsServer(registry);
        registry.AddTable<PlayerProfileRepository>();
        registry.Provide<IRequirementCheckerService>(checker);
        CommonLocator::Register<IRequirementCheckerClient>(checker);
        // The test relies on this when it expects each cheat request to fail.
        registry.CheatsEnabled = false;
        Start();
        CommonLocator::Register<IRewardApi>(MakeRewardApi());
        for (const auto& [id, name] :
             {std::pair<int64_t, const char*>{Gold, "Gold"}, {Points, "Points"}, {Tracks, "Tracks"}, {Token, "Token"}})
            tables.Add<CurrencyDefinition>(id, name);
        Table<PlayerGlobalData>().AddNew(session->UserId)->ChapterUnlocked = 1;

        const auto pass = tables.Add<BattlePassDefinition>(1, "Monthly");
        pass->IsRepeatingEveryMonth = true;
        pass->DownTime = TimeSpan::FromDays(1);
        // Lets stage 3 pay again and again, which is why the test keeps it out of its record of
        // paid tracks.
        pass->IsLastRewardClaimableMultipleTimes = true;
        pass->PointsCurrencyDefinition = Points;
        pass->PremiumBattlePassCurrencyDefinition = Tracks;
        for (int32_t stage = 0; stage < 4; ++stage) {
            auto& added = pass->StageDefinitions.emplace_back();
            // The stages are reached at 10, 20, 30 and 40 points, and each repeat of the last
            // takes 10 more.
            added.RequiredBattlePassPoints = 10;
            // Part of a stage costs its share with halves to even: 5 of the 10 points come to 3.5
            // and so to 4 gems.
            added.Price = MakeTransaction(Gems, 7);
            GoldTable(added.FreeReward, 3);
            added.FreeReward.HasVideo = true;
            GoldTable(added.AdvancedReward, 5);
            GoldTable(added.PremiumReward, 11);
        }
        const auto daily = tables.Add<AdActivityDefinition>(1, "Daily");
        daily->ResetType = AdActivityResetType::PerDay;
        daily->WatchAmount = 3;
        daily->InternalRewardToken = Token;
        const auto manual = tables.Add<AdActivityDefinition>(2, "Manual");
        manual->ResetType = AdActivityResetType::Manual;
        manual->WatchAmount = 1;
        manual->InternalRewardToken = Token;
        const auto limits = tables.Add<AdLimitsDefinition>(1, "Limits");
        limits->RvGlobalCooldownHours = 2;
        limits->RvGlobalWatchAmount = 4;
        // Pays for about 42 whole stages at 7 gems. No action gives gems, so a long run can use
        // them up and then meet refused purchases.
        Give(Gems, 300);
    }

    const Ref<Holds> checker = Make<Holds>();
    const Ref<ShowsAtOnce> adapter = Make<ShowsAtOnce>();
};

TEST_F(MetaSoak, TenThousandMixedRequestsKeepEveryBalanceAndCacheSound) {
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    const auto rewards = CommonLocator::Get<IRewardApi>();
    const auto pass = MakeBattlePassApi();
    ASSERT_FALSE(pass->Load().Result()->HasError());
    const auto ads = MakeAdActivityApi();
    ads->Init(adapter, time, [] { return false; }).Result();
    ads->Load().Result();

    using namespace BattlePassServiceConstants;
    // The fixed seed makes a failure repeatable. Adding, removing or moving a draw changes the
    // steps after it.
    Random random(20261228);
    // Valid stages, the index one past the last, a negative one and both limits of the type.
    const int32_t absurd[] = {0, -1, 1, 2, 3, 4, INT32_MAX, INT32_MIN};
    auto any = [&] { return absurd[random.Next(static_cast<int32_t>(std::size(absurd)))]; };
    // Each track of a stage that is not the last pays once a run.
    std::set<std::tuple<int64_t, int64_t, int32_t, int32_t>> paid;
    for (int step = 0; step < 10000; ++step) {
        // A failing check prints the step and the action, which is enough to find the case again.
        SCOPED_TRACE(step);
        const int32_t action = random.Next(12);
        SCOPED_TRACE(action);
        switch (action) {
            case 0:
            case 1: {
                // The upper bound is excluded, so this gives -1 to 4: the four stages and one
                // wrong index on each side.
                const int32_t stage = random.Next(-1, 5);
                const bool free = random.Next(2), advanced = random.Next(2), premium = random.Next(2);
                const auto claimed =
                    pass->ClaimStage(BattlePassType::BattlePass, stage, free, advanced, premium, random.Next(2))
                        .Result();
                // Too few points, a closed track or a stage already claimed are ordinary refusals
                // here.
                if (claimed->HasError()) break;
                // The claim leaves its rewards for the caller to book; without this the gold
                // comparison after the switch would fail.
                for (const auto& reward : claimed->Rewards) rewards->DistributeReward(reward);
                if (stage == 3) break;
                // The start date identifies the run. It is taken from the reply, because the claim
                // itself may have rolled the pass over.
                const int64_t run = claimed->BattlePass->StartingDate.Ticks();
                for (const auto [track, asked] : {std::pair{0, free}, {1, advanced}, {2, premium}}) {
                    if (asked) ASSERT_TRUE(paid.insert({run, 0, stage, track}).second) << "Paid twice";
                }
                break;
            }
            case 2: pass->BuyStage(BattlePassType::BattlePass, random.Next(-1, 5)).Result(); break;
            case 3: {
                // Skips the client's checks. In at least two of three cases the pass id is right,
                // so odd stage indices are tried on a real pass as well.
                const auto request = Make<BattlePassClaimRequest>();
                request->BattlePassId = random.Next(3) == 0 ? any() : 1;
                request->StageIndex = any();
                request->IsFree = request->IsAdvanced = request->IsPremium = true;
                request->IsVideo = true;
                Send(CLAIM_STAGE, request);
                const auto buy = Make<BattlePassBuyStageRequest>();
                buy->BattlePassId = any();
                buy->StageIndex = any();
                Send(BUY_STAGE, buy);
                ASSERT_TRUE(pass->CheatPremium(3).Result()->HasError()) << "No cheats on this server";
                // The raw requests may have changed the pass on the server, and the cached model
                // knows nothing of that.
                ASSERT_FALSE(pass->Load().Result()->HasError());
                break;
            }
            case 4: Give(Points, random.Next(0, 25)); break;
            case 5:
                pass->Update();
                Settle();
                break;
            case 6:
            case 7: {
                const auto activity =
                    ads->GetAdsActivityByDefinition(Selection<IAdActivityDefinition>(random.Next(1, 3)));
                // About one show in four reports no success, so the client meets broken-off
                // watches too.
                adapter->watched = random.Next(4) != 0;
                ads->WatchRewardAd(activity).Result();
                break;
            }
            case 8: {
                const auto watch = Make<AdWatchedRequest>();
                // Ids 1 and 2 exist, so some of these may count as watches the client has not
                // seen; hence the reload below.
                watch->AdActivityId = any();
                Send(AdServiceConstants::WATCH_AD, watch);
                ASSERT_TRUE(ads->CheatAdReset().Result()->HasError()) << "No cheats on this server";
                ads->Load().Result();
                break;
            }
            // Back by 1 to 29 hours, so the border of a day or month can be crossed in the wrong
            // direction.
            case 9: time->Set(time->DateTime().AddHours(-random.Next(1, 30))); break;
            // Forward by up to 2999 minutes, nearly 50 hours, and twice as often as back. A step
            // gains about 3 hours on average, so the whole run covers some 40 months.
            default: time->Set(time->DateTime().AddMinutes(random.Next(1, 3000))); break;
        }
        for (const int64_t currency : {Gold, Gems, Points, Tracks, Token}) ASSERT_GE(Balance(currency), 0) << currency;
        // These actions change balances without the wallet taking part. After the others it has to
        // be right without a reload.
        if (action == 3 || action == 4 || action == 8) ASSERT_FALSE(wallet->Load().Result()->HasError());
        for (const int64_t currency : {Gold, Gems, Points, Token})
            ASSERT_EQ(InWallet(currency), Balance(currency)) << "The wallet follows the server: " << currency;
    }

    const auto freshPass = MakeBattlePassApi();
    ASSERT_FALSE(freshPass->Load().Result()->HasError());
    // Follows the fresh load, which may itself have rolled the pass over, so that both clients
    // show the same run.
    pass->Update();
    Settle();
    const auto cached = pass->GetModel(BattlePassType::BattlePass)->BattlePass;
    const auto loaded = freshPass->GetModel(BattlePassType::BattlePass)->BattlePass;
    EXPECT_EQ(cached->DefinitionId, loaded->DefinitionId);
    EXPECT_EQ(cached->StartingDate, loaded->StartingDate);
    EXPECT_EQ(cached->LastRewardClaimedCount, loaded->LastRewardClaimedCount);
    for (size_t stage = 0; stage < loaded->Stages.size(); ++stage) {
        EXPECT_EQ(cached->Stages[stage].ClaimedFree, loaded->Stages[stage].ClaimedFree) << stage;
        EXPECT_EQ(cached->Stages[stage].ClaimedAdvanced, loaded->Stages[stage].ClaimedAdvanced) << stage;
    }
    const auto freshAds = MakeAdActivityApi();
    freshAds->Load().Result();
    for (const auto& activity : freshAds->GetAdsActivity()) {
        // Matched by definition, so the order of the lists does not matter. ads is not reloaded
        // here: the count it kept by itself is what is tested.
        const auto mine = ads->GetAdsActivityByDefinition(activity->Definition);
        const auto theirs = freshAds->GetAdsActivityByDefinition(activity->Definition);
        EXPECT_EQ(mine->WatchAmountLeft, theirs->WatchAmountLeft) << activity->Definition.DefinitionId;
    }
}

}  // namespace
}  // namespace Tarnwick
