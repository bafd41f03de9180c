/*
 * Plays the joyride through its client API, with raw requests where the server itself must refuse,
 * and checks entries, claims, ad doubling, periods and minigame data. The player's stored record
 * links them: an entry opens a claim, a claim opens one doubling, and a new period clears the
 * counters. Calls therefore run in the order load, entry, claim, watch, double. The constructor
 * fixes the clock at 13:30 UTC, inside a six-hour period from 12:00 to 18:00, and the expected
 * times and limits follow from that.
 */
#include "game_logic/joyride/Module.h"
#include "game_logic/joyride/client/JoyrideApi.h"
#include "game_logic/joyride/server/JoyrideService.h"
#include "game_logic/rewards/Module.h"
#include "game_logic/rewards/shared/RewardTables.h"
#include "game_logic/timed/TimedTest.h"

namespace Tarnwick {

namespace {

using namespace JoyrideServiceConstants;

/// A second kind of minigame data, to see that an update keeps the others.
struct RaceData final : IMinigameUserData {
    int32_t BestLap = 0;

    static void Describe(TypeBuilder<RaceData> type) { type.Base<IMinigameUserData>().Fields(FIELD(BestLap)); }
};

class JoyrideFeature : public TimedTest {
protected:
    JoyrideFeature() {
        RegisterRewardsTypes();
        RegisterJoyrideTypes();
        RegisterTypes<RaceData>();
        RegisterJoyrideServer(registry);
        Start();

        const auto table = tables.Add<RewardTableDefinition>(5);
        const auto row = table->RewardRowDefinitions.emplace_back(Make<RewardRowDefinition>());
        row->Reference = RewardTypeReference::To(RewardType::Currency, Gems);
        // Equal bounds fix the row at 100, so with the best multiplier of 3 the highest claim
        // accepted is exactly 300.
        row->Min = row->Max = 100;
        // The best run of the stages multiplies the row's 100 by three.
        registry.GateStages = {Stage({"1", "2"}), Stage({"1.5", "3"})};
        // An hourly period would leave 30 minutes at 13:30 where six hours leave 4.5, so a test
        // can tell which definition is in force.
        old->Periodicity = TimeSpan::FromHours(1);
        definition->Periodicity = TimeSpan::FromHours(6);
        definition->EntryLimit = 3;
        definition->Reward = 5;
        time->Set(DateTime(2026, 5, 1, 13, 30, 0, DateTimeKind::Utc));
        api = MakeJoyrideApi();
    }

    /// A gates stage of one finish, of these steps' multipliers.
    static std::string Stage(const std::vector<std::string>& steps) {
        std::string list;
        // Steps are pasted in as raw JSON, so a caller can pass a quoted string to make a
        // multiplier that is not a number. The key's spelling must stay, as the multipliers are
        // found by it.
        for (const auto& step : steps) list += std::string(list.empty() ? "" : ",") + R"({"coeficient":)" + step + "}";
        return R"({"id":1,"segments":[{"key":"Gates_Empty","size":15,"actions":[]},)"
               R"({"key":"Gates_Finish","size":15,"actions":[],"finish":{"steps":[)" +
               list + "]}}]}";
    }

    static Ref<ClaimJoyrideRequest> Claim(int32_t value) {
        const auto request = Make<ClaimJoyrideRequest>();
        request->RewardValue = value;
        return request;
    }

    // Member initializers run in declaration order before the constructor body, so the old
    // definition is added first and the one under test last.
    const Ref<JoyrideDefinition> old = tables.Add<JoyrideDefinition>(1, "old");
    const Ref<JoyrideDefinition> definition = tables.Add<JoyrideDefinition>(2, "joyride");
    Ref<IJoyrideApi> api;
};

TEST_F(JoyrideFeature, PeriodsAreCountedBackFromTheNextMidnight) {
    const DateTime day = DateTime(2026, 5, 1);
    // Five hours back from midnight gives 19:00, 14:00 and 9:00, so 13:30 falls between 9:00 and
    // 14:00. A 48-hour period ends at the next midnight and began a day before today. The last row
    // shows that a boundary belongs to the period it ends: 12:00 sharp is still in 6:00 to 12:00.
    const struct {
        double hours;
        DateTime now, start, end;
    } cases[] = {
        {6, day.AddHours(13.5), day.AddHours(12), day.AddHours(18)},
        {5, day.AddHours(13.5), day.AddHours(9), day.AddHours(14)},
        {24, day.AddHours(13.5), day, day.AddDays(1)},
        {48, day.AddHours(13.5), day.AddDays(-1), day.AddDays(1)},
        {6, day.AddHours(12), day.AddHours(6), day.AddHours(12)},
    };
    for (const auto& check : cases) {
        const auto [start, end] = JoyrideService::PeriodAt(check.now, TimeSpan::FromHours(check.hours));
        EXPECT_EQ(start, check.start) << check.hours << " h at " << check.now.ToString();
        EXPECT_EQ(end, check.end) << check.hours << " h at " << check.now.ToString();
    }
}

TEST_F(JoyrideFeature, EntriesAreLimitedAndEachClaimCoversTheEntriesSoFar) {
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    api->Load().Result();
    EXPECT_EQ(api->GetCurrentDefinition()->Id, 2) << "The last definition sets the period";
    EXPECT_EQ(api->GetTimeToNextRound(), TimeSpan::FromHours(4.5));
    EXPECT_EQ(api->ClaimReward(100).Result()->Error, ALREADY_CLAIMED) << "Nothing played yet";

    api->Entry().Result();
    api->Entry().Result();
    // Two entries are open here. The refused negative claim leaves them open, and the 250 below
    // then settles both at once, so a second claim is refused.
    EXPECT_EQ(api->ClaimReward(-50).Result()->Error, "Invalid joyride reward");
    EXPECT_FALSE(api->ClaimReward(250).Result()->HasError());
    EXPECT_EQ(api->ClaimReward(250).Result()->Error, ALREADY_CLAIMED);
    Watch(DoubleAd);
    EXPECT_FALSE(api->DoubleReward(250).Result()->HasError()) << "The doubled claim counts on its own";
    EXPECT_EQ(Balance(Gems), 500);
    EXPECT_EQ(InWallet(Gems), 500);

    // The third entry reaches the limit but also comes after the claim, so it opens a new one: 250
    // claimed, 250 doubled and 10 more make 510.
    api->Entry().Result();
    EXPECT_FALSE(api->HasFreeEntry());
    EXPECT_EQ(Send(ENTRY)->Error, SERVER_WRONG);
    api->Entry().Result();
    EXPECT_EQ(api->GetEntries(), 3) << "A refused entry keeps the record held before";
    EXPECT_FALSE(api->ClaimReward(10).Result()->HasError());
    EXPECT_EQ(Balance(Gems), 510);
}

TEST_F(JoyrideFeature, AClaimPaysAtMostTheRewardTimesTheBestFinishOfTheStages) {
    // The result is the highest multiplier over the finish steps of all stages. No stage, or none
    // with a finish, gives 0, and the text multiplier is passed over, which leaves 2.5 ahead of
    // 0.5.
    const struct {
        std::vector<std::string> stages;
        double most;
    } multipliers[] = {
        {{}, 0},
        {{R"({"id":1,"segments":[{"key":"Gates_Empty","size":15,"actions":[]}]})"}, 0},
        {{Stage({"1", "2.5"}), Stage({R"("x")", "0.5"})}, 2.5},
        {{Stage({"1", "2"}), Stage({"1.5", "3"})}, 3},
    };
    for (const auto& check : multipliers)
        EXPECT_EQ(JoyrideService::MostGateMultiplier(check.stages), check.most) << check.stages.size() << " stages";

    api->Load().Result();
    api->Entry().Result();
    // 301 is one above the limit of 100 times 3, and the other is the largest 32-bit value.
    for (const int32_t forged : {301, 2147483647})
        EXPECT_EQ(api->ClaimReward(forged).Result()->Error, "Invalid joyride reward") << forged;
    EXPECT_EQ(Balance(Gems), 0) << "A refused claim pays nothing and leaves the entry to claim";
    EXPECT_FALSE(api->ClaimReward(300).Result()->HasError()) << "The best finish of the best stage";
    EXPECT_EQ(Balance(Gems), 300);
}

TEST_F(JoyrideFeature, TheDoublingPaysTheClaimJustMadeOnceAndOnlyForAWatch) {
    api->Load().Result();
    api->Entry().Result();
    // This one watch outlasts both refusals below and is spent only by the doubling that succeeds,
    // after which 40 and 40 make 80.
    Watch(DoubleAd);
    EXPECT_EQ(api->DoubleReward(40).Result()->Error, NOTHING_TO_DOUBLE) << "Nothing was claimed";
    ASSERT_FALSE(api->ClaimReward(40).Result()->HasError());
    EXPECT_EQ(api->DoubleReward(100000).Result()->Error, NOTHING_TO_DOUBLE) << "Only the amount claimed is doubled";
    ASSERT_FALSE(api->DoubleReward(40).Result()->HasError());
    EXPECT_EQ(Balance(Gems), 80);
    EXPECT_EQ(api->DoubleReward(40).Result()->Error, ALREADY_CLAIMED);

    api->Entry().Result();
    ASSERT_FALSE(api->ClaimReward(15).Result()->HasError());
    EXPECT_EQ(api->DoubleReward(15).Result()->Error, NO_AD_WATCHED) << "The first watch paid the first doubling";
    // An entry after the claim closes the chance to double it: even with a fresh watch the 15
    // stays single, and 80 becomes 95.
    api->Entry().Result();
    Watch(DoubleAd);
    EXPECT_EQ(api->DoubleReward(15).Result()->Error, NOTHING_TO_DOUBLE) << "A new entry is not claimed yet";
    EXPECT_EQ(Balance(Gems), 95);
}

TEST_F(JoyrideFeature, ThePeriodsLastSecondsKeepItsCountersAndTheNextOneClearsThem) {
    api->Load().Result();
    api->Entry().Result();
    api->Entry().Result();
    api->Entry().Result();
    time->Set(DateTime(2026, 5, 1, 17, 59, 55, DateTimeKind::Utc));
    api->Load().Result();
    EXPECT_EQ(api->GetEntries(), 3);
    EXPECT_EQ(Send(ENTRY)->Error, SERVER_WRONG) << "No fresh entries five seconds before the end";
    EXPECT_FALSE(api->HasFreeEntry());
    // Half a second before 18:00 the API already offers an entry, which it did not do five seconds
    // before the end.
    time->Set(time->DateTime().AddSeconds(4.5));
    EXPECT_TRUE(api->HasFreeEntry()) << "The next entry starts the next period";

    time->Set(DateTime(2026, 5, 1, 18, 0, 1, DateTimeKind::Utc));
    api->Entry().Result();
    EXPECT_EQ(api->GetEntries(), 1);
    EXPECT_EQ(api->GetTimeToNextRound(), TimeSpan::FromHours(6) - TimeSpan::FromSeconds(1));
    // Dropping the held record also moves the countdown: it now runs to 6:00, one period beyond
    // the midnight it showed before.
    api->ResetData();
    EXPECT_EQ(api->GetEntries(), 0);
    EXPECT_EQ(api->GetTimeToNextRound(), TimeSpan::FromHours(12) - TimeSpan::FromSeconds(1));
}

TEST_F(JoyrideFeature, MinigameDataKeepsOneEntryOfEachKind) {
    api->Load().Result();
    const auto gates = Make<GatesMinigameUserData>();
    gates->UsedStages = {"a"};
    api->UpdateMinigamesData(gates).Result();
    const auto race = Make<RaceData>();
    race->BestLap = 42;
    api->UpdateMinigamesData(race).Result();
    const auto newer = Make<GatesMinigameUserData>();
    newer->UsedStages = {"a", "b"};
    api->UpdateMinigamesData(newer).Result();

    const auto stored = Table<JoyrideData>().FirstOfUser(session->UserId)->MinigamesData;
    ASSERT_EQ(stored.size(), 2u);
    // An update removes the entry of its own kind and appends the new one, so the race data moves
    // to the front and the newer gates data comes last.
    EXPECT_EQ(As<RaceData>(stored[0])->BestLap, 42);
    EXPECT_EQ(As<GatesMinigameUserData>(stored[1])->UsedStages.size(), 2u);
    EXPECT_EQ(api->GetMinigamesData().size(), 2u);

    // A list that no client keeps: two of one kind, or a hole. The record stays as it was.
    for (const auto& list :
         {std::vector<Ref<IMinigameUserData>>{gates, race, newer}, std::vector<Ref<IMinigameUserData>>(3000, gates),
          std::vector<Ref<IMinigameUserData>>{race, nullptr}}) {
        // Sent past the API, which merges by kind and would not build such lists itself.
        const auto request = Make<UpdateJoyrideMinigameDataRequest>();
        request->Data = list;
        EXPECT_TRUE(Send(UPDATE_MINIGAME_DATA, request)->HasError()) << list.size() << " entries";
        const auto kept = Table<JoyrideData>().FirstOfUser(session->UserId)->MinigamesData;
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(As<GatesMinigameUserData>(kept[1])->UsedStages.size(), 2u);
    }
}

}  // namespace

}  // namespace Tarnwick
