/*
 * Checks achievements and the daily login calendar from the client API down to the server's tables
 * and the wallet. Achievement tests load, raise a statistic and then claim, because the record
 * made by the load fixes the baseline from which progress is counted. Calendar tests move the
 * clock, load to register the day's login, and claim. One plain test calls the calendar's date
 * rules directly with hand-set dates. Several tests edit or erase definitions midway to see how
 * existing records cope.
 */
#include "game_logic/quests/QuestTest.h"
#include "game_logic/quests/client/AchievementApi.h"
#include "game_logic/quests/client/DailyLoginApi.h"
#include "game_logic/quests/server/QuestServerParts.h"

namespace Tarnwick {

namespace {

class AchievementFeature : public QuestTest {
protected:
    AchievementFeature() {
        slayer = tables.Add<AchievementDefinition>(1, "Slayer");
        slayer->StatisticDefinition = Kills;
        slayer->CurrencyRewardSelection = Gems;
        slayer->Amount = 5;
        // Targets are 5, 20 and 50 kills, and a claimed stage pays 5 gems. Past the list the
        // target grows by 25, starting from 50 itself: stage 3 needs 50, stage 4 needs 75, stage 5
        // needs 100.
        slayer->Stages = {5, 20, 50};
        slayer->IncrementAfterLastStage = 25;
        EXPECT_FALSE(wallet->Load().Result()->HasError());
        EXPECT_FALSE(statisticsApi->GetStatistics().Result()->HasError());
    }

    // Takes the first listener, so it suits tests whose client holds one achievement, and it needs
    // a load before it so that there is one to take.
    Ref<IAchievementStatisticListener> Listener() { return api->AchievementStatisticListeners().Values().front(); }

    Ref<AchievementDefinition> slayer;
    const Ref<IAchievementApi> api = MakeAchievementApi();
};

TEST_F(AchievementFeature, StagesAreClaimedOneByOneOrAllAtOnceFromTheSameBaseline) {
    EXPECT_EQ(api->CollectAchievement(1).Result()->Error, AchievementServiceConstants::NOT_FOUND);
    EXPECT_EQ(api->CollectAllAchievements().Result()->Error, AchievementServiceConstants::NONE_COMPLETED);
    Count(Kills, 100);
    ASSERT_FALSE(api->Load().Result()->HasError());
    const auto listener = Listener();
    EXPECT_EQ(listener->GetCurrentProgress(), 0) << "Progress made before the record does not count";

    int completions = 0;
    listener->SubscribeOnCompleted([&](const auto&) { ++completions; });
    Count(Kills, 26);
    EXPECT_EQ(completions, 1);
    const int32_t gems = Balance(Gems);
    // A claim moves one stage. With progress 26 the targets 5 and 20 are met and paid, 5 gems
    // each; the third claim comes up against 50 and is refused.
    ASSERT_FALSE(api->CollectAchievement(listener->Achievement()->Id).Result()->HasError());
    EXPECT_EQ(listener->Achievement()->Stage, 1);
    EXPECT_TRUE(listener->IsCompleted()) << "26 covers the second target too";
    ASSERT_FALSE(api->CollectAchievement(listener->Achievement()->Id).Result()->HasError());
    EXPECT_EQ(api->CollectAchievement(listener->Achievement()->Id).Result()->Error,
              AchievementServiceConstants::NOT_COMPLETED);
    EXPECT_EQ(Balance(Gems), gems + 10);

    Count(Kills, 74);  // Progress 100: stages 2 (50), 3 (50) and 4 (75) at once, not 5 (100 is reached too).
    // Four rewards take the stage from 2 to 6, for targets 50, 50, 75 and 100 at progress 100.
    // They bring 20 gems on top of the earlier 10, but the result lists the achievement once.
    const auto all = api->CollectAllAchievements().Result();
    ASSERT_FALSE(all->HasError());
    EXPECT_EQ(all->Rewards.size(), 4u);
    EXPECT_EQ(all->ClaimedAchievements.size(), 1u);
    EXPECT_EQ(listener->Achievement()->Stage, 6);
    EXPECT_EQ(Balance(Gems), gems + 30);
    EXPECT_EQ(InWallet(Gems), gems + 30);
    EXPECT_EQ(completions, 1) << "Completion is told once";
}

TEST_F(AchievementFeature, ACappedAchievementEndsAndOneCallClaimsAtMostFiftyStages) {
    slayer->IsCapped = true;
    ASSERT_FALSE(api->Load().Result()->HasError());
    Count(Kills, 1000);
    ASSERT_EQ(api->CollectAllAchievements().Result()->Rewards.size(), 3u);
    EXPECT_TRUE(AchievementExtension::IsFinished(*Listener()->Achievement()));
    EXPECT_EQ(AchievementExtension::GetCurrentTarget(*Listener()->Achievement()), 50);
    EXPECT_FALSE(Listener()->IsCompleted());

    // Without the cap and with an increment of 0 the target stays at 50, so progress 1000 would
    // satisfy stages without end. The limit of 50 per call stops it: 3 + 50 = 53.
    slayer->IsCapped = false;
    slayer->IncrementAfterLastStage = 0;
    EXPECT_EQ(api->CollectAllAchievements().Result()->Rewards.size(), 50u);
    EXPECT_EQ(Listener()->Achievement()->Stage, 53);
}

TEST_F(AchievementFeature, CollectAllFailsWholeWhenADefinitionIsMissing) {
    const auto other = tables.Add<AchievementDefinition>(2, "Winner");
    other->StatisticDefinition = Wins;
    other->Stages = {1};
    ASSERT_FALSE(api->Load().Result()->HasError());
    Count(Kills, 5);
    // Erased from the content after the load, so the server still has a record whose definition
    // cannot be found.
    Cast<SerializableDataTable<AchievementDefinition>>(
        tables.Content->Definitions[VersionContentDefinition::GetDefinitionName<AchievementDefinition>()])
        ->Data.erase(2);
    // Slayer has its 5 kills and could be paid, but the call must fail without advancing either
    // record.
    EXPECT_TRUE(Send(AchievementServiceConstants::COLLECT_ALL_ACHIEVEMENTS)->HasError());
    for (const auto& record : Table<Achievement>().GetAll()) EXPECT_EQ(record->Stage, 0) << "No stage is lost unpaid";

    // The next load drops the record of the missing definition, and keeps one record of each other.
    const auto duplicate = Make<Achievement>();
    duplicate->Definition = 1;
    duplicate->UserId = session->UserId;
    Table<Achievement>().Add(duplicate);
    // Three rows go in: Slayer's, its duplicate and the orphan.
    ASSERT_FALSE(api->Load().Result()->HasError());
    EXPECT_EQ(Table<Achievement>().GetAll().size(), 1u);
}

TEST_F(AchievementFeature, AClaimOfAllThatNamesAnAchievementTheClientLacksIsLoggedUnderTheClaimOfAll) {
    ASSERT_FALSE(api->Load().Result()->HasError());
    // Added after the first client's load, so that client holds no record for it.
    const auto winner = tables.Add<AchievementDefinition>(2, "Winner");
    winner->StatisticDefinition = Wins;
    winner->CurrencyRewardSelection = Gems;
    winner->Amount = 5;
    winner->Stages = {1};
    ASSERT_FALSE(MakeAchievementApi()->Load().Result()->HasError()) << "Another client makes the server's record";
    Count(Kills, 5);
    Count(Wins, 1);

    const Diagnostics::Capture log;
    const auto all = api->CollectAllAchievements().Result();
    ASSERT_FALSE(all->HasError());
    ASSERT_EQ(all->ClaimedAchievements.size(), 2u);
    EXPECT_EQ(Listener()->Achievement()->Stage, 1) << "The record that the client holds is still updated";
    // The log names the record's id, not the definition's, so it is looked up in the answer.
    int64_t lacked = 0;
    for (const auto& claimed : all->ClaimedAchievements) {
        if (claimed->Definition.DefinitionId == 2) lacked = claimed->Id;
    }
    EXPECT_EQ(log.Errors(), std::vector<std::string>{Format(
                                "AchievementApi::CollectAllAchievements: Achievement with id {0} not found", lacked)});
}

class DailyLoginFeature : public QuestTest {
protected:
    DailyLoginFeature() {
        week = tables.Add<DailyLoginDefinition>(1, "Week");
        week->StatisticDefinition = Logins;
        week->MaxLevelRequirement = 99;
        week->ExpirationTime = TimeSpan::FromDays(7);
        week->Rewards.assign(7, TenGems);
        tables.Add<StatisticDefinition>(Logins, "Logins");
        EXPECT_FALSE(wallet->Load().Result()->HasError());
    }

    Ref<IDailyLogin> Load() {
        EXPECT_FALSE(api->Load().Result()->HasError());
        return api->DailyLogin();
    }
    int64_t LoginDays() { return registry.Get<IStatisticsCollector>().GetUserStatistic(context, Logins)->Value; }
    // Gives the error text, empty on success. The argument stays 0 even on the second day, when
    // the claim is recorded as stage 1.
    std::string Claim() { return api->ClaimStage(0).Result()->Error; }

    static constexpr int64_t Logins = 5;
    Ref<DailyLoginDefinition> week;
    const Ref<IDailyLoginApi> api = MakeDailyLoginApi();
};

TEST_F(DailyLoginFeature, EachDayPaysItsStageOnceAndAMissedDayStartsTheCalendarAgain) {
    const auto login = Load();
    ASSERT_TRUE(login);
    EXPECT_EQ(LoginDays(), 1);
    EXPECT_TRUE(api->IsAutoPopupAvailable());
    Load();
    EXPECT_EQ(LoginDays(), 1) << "One login a day";

    const int32_t gems = Balance(Gems);
    EXPECT_EQ(Claim(), "");
    EXPECT_EQ(Claim(), DailyLoginServiceConstants::ALREADY_CLAIMED);
    EXPECT_EQ(Balance(Gems), gems + 10);
    EXPECT_EQ(InWallet(Gems), gems + 10);

    Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(Load(), login) << "The same object, updated";
    EXPECT_EQ(LoginDays(), 2);
    EXPECT_EQ(DailyLoginExtension::GetCurrentStage(*login, *time), 1);
    EXPECT_EQ(Claim(), "");
    EXPECT_EQ(login->LastClaimedStage, 1);

    // Two days on from the second login leaves the day between without one, so the load resets the
    // claimed stage and the calendar is back at stage 0.
    Advance(TimeSpan::FromDays(2));
    Load();
    EXPECT_EQ(login->LastClaimedStage, DailyLoginServiceConstants::NO_STAGE_CLAIMED) << "A day was missed";
    EXPECT_EQ(DailyLoginExtension::GetCurrentStage(*login, *time), 0);
}

TEST_F(DailyLoginFeature, AClockSetBackPaysNoEarlierStageAgain) {
    Load();
    EXPECT_EQ(Claim(), "");
    Advance(TimeSpan::FromDays(1));
    Load();
    EXPECT_EQ(Claim(), "");
    const int32_t gems = Balance(Gems);

    // Back on the first day, stage 0 lies below the claimed stage 1. Neither the claim nor a load
    // may lower that mark, or the days could be paid again.
    Advance(TimeSpan::FromDays(-1));
    EXPECT_EQ(Claim(), DailyLoginServiceConstants::ALREADY_CLAIMED);
    Load();
    EXPECT_EQ(Claim(), DailyLoginServiceConstants::ALREADY_CLAIMED);
    EXPECT_EQ(Balance(Gems), gems);
    EXPECT_EQ(Table<DailyLogin>().GetAll()[0]->LastClaimedStage, 1);
}

TEST_F(DailyLoginFeature, ACalendarWhoseDefinitionIsGoneStartsAfresh) {
    Load();
    // Added before the old one goes, so the next load has a calendar to choose. It shares the
    // Logins statistic, which therefore goes on from 1 to 2.
    const auto month = tables.Add<DailyLoginDefinition>(2, "Month");
    month->StatisticDefinition = Logins;
    month->MaxLevelRequirement = 99;
    month->Rewards.assign(30, TenGems);
    Cast<SerializableDataTable<DailyLoginDefinition>>(
        tables.Content->Definitions[VersionContentDefinition::GetDefinitionName<DailyLoginDefinition>()])
        ->Data.erase(1);

    Advance(TimeSpan::FromDays(1));
    const auto login = Load();
    EXPECT_EQ(login->Definition, 2);
    EXPECT_EQ(LoginDays(), 2) << "The login of the new day is counted";
    EXPECT_EQ(Claim(), "");
}

TEST_F(DailyLoginFeature, TheCheatIsRefusedWithoutCheatsAndAnIneligibleCalendarIsNeverChosen) {
    // A maximum level of 0 shuts the test player out and 1 lets them in. With nothing to choose,
    // the load fails and the client holds no calendar.
    week->MaxLevelRequirement = 0;
    const auto refused = api->Load().Result();
    EXPECT_EQ(refused->Error, "Daily login definition  doesn't exist");
    EXPECT_FALSE(api->DailyLogin());

    week->MaxLevelRequirement = 1;
    Load();
    registry.CheatsEnabled = false;
    EXPECT_TRUE(Send(DailyLoginServiceConstants::CHEAT_NEXT_REWARD)->HasError());
    // The day of the last login is still today, so the refused cheat moved nothing.
    EXPECT_EQ(Table<DailyLogin>().GetAll()[0]->LastLoginDay, time->DateTime().Date());
}

TEST(DailyLoginRules, TheCalendarTurnsAtMidnightAndExpiresStrictlyAfterItsLife) {
    TestTables tables;
    const auto definition = tables.Add<DailyLoginDefinition>(1);
    definition->Rewards.assign(7, Selection<IRewardTableDefinition>(1));
    definition->ExpirationTime = TimeSpan::FromDays(7);
    StaticTime time;
    DailyLogin login;
    login.Definition = 1;
    login.LastResetDate = login.LastLoginDay = DateTime(2026, 5, 1, 0, 0, 0, DateTimeKind::Utc);
    time.Set(DateTime(2026, 5, 1, 23, 59, 0, DateTimeKind::Utc));
    EXPECT_EQ(DailyLoginExtension::GetCurrentStage(login, time), 0);
    EXPECT_FALSE(DailyLoginExtension::DoesUserMissedStage(login, time));
    time.Set(DateTime(2026, 5, 2, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DailyLoginExtension::GetCurrentStage(login, time), 1);
    EXPECT_TRUE(DailyLoginExtension::DoesUserMissedStage(login, time));
    EXPECT_EQ(DailyLoginExtension::GetTimeLeftToNextStage(login, time.DateTime()), TimeSpan{});

    // Seven days from the reset on May 1 end on May 8 at 00:00:00; one second later the calendar
    // is expired.
    time.Set(DateTime(2026, 5, 8, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_FALSE(DailyLoginExtension::IsExpired(login, time)) << "Exactly at the end is not yet expired";
    time.Set(DateTime(2026, 5, 8, 0, 0, 1, DateTimeKind::Utc));
    EXPECT_TRUE(DailyLoginExtension::IsExpired(login, time));

    // Seven rewards end at index 6: after 5 comes 6, and after 6 there is no next stage.
    login.LastClaimedStage = 5;
    EXPECT_EQ(DailyLoginExtension::GetNextStage(login), 6);
    login.LastClaimedStage = 6;
    EXPECT_EQ(DailyLoginExtension::GetNextStage(login), DailyLoginServiceConstants::NO_NEXT_STAGE);
    // Noon on April 30 is half a day before the login, -0.5 days, which becomes 0 where rounding
    // down would give -1.
    time.Set(DateTime(2026, 4, 30, 12, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(DailyLoginExtension::GetDayCountFromLastLogin(login, time), 0) << "Truncated toward zero";
}

}  // namespace

}  // namespace Tarnwick
