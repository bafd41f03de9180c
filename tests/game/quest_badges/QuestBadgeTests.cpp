/*
 * Checks the badge conditions for quests, track chests, daily login and achievements against
 * client APIs working over test tables. The constructor writes the definitions, registers the APIs
 * and loads all of them but the daily login. The single test then raises statistics, claims
 * rewards and asks the manager after each step. Its order matters: one source is used up before
 * the next becomes claimable, so each positive answer can be traced to a single cause.
 */
#include "game/notifications/NotificationManager.h"
#include "game_logic/quests/QuestTest.h"
#include "game_logic/quests/client/AchievementApi.h"
#include "game_logic/quests/client/DailyLoginApi.h"
#include "game_logic/quests/client/PersonalQuestApi.h"

namespace Tarnwick {

namespace {

/// The home screen's badges of the goal features, over the real client APIs and server.
class QuestBadges : public QuestTest {
protected:
    QuestBadges() {
        tables.Add<CurrencyDefinition>(Points, "Points");
        const auto track = tables.Add<PersonalQuestTrackDefinition>(1, "Track");
        track->PointCurrency = Points;
        PersonalQuestTrackStage chest;
        // The chest needs exactly the 20 points that the one quest pays, so claiming that quest is
        // enough to open it.
        chest.RequiredPoints = 20;
        chest.Reward = TenGems;
        track->Stages.push_back(chest);
        const auto daily = tables.Add<PersonalQuestCollectionDefinition>(Daily, "Daily");
        CollectionLevelRangeDefinition range;
        range.MinLevelRequirement = 1;
        range.MaxLevelRequirement = 9;
        range.MaximumQuests = 1;
        daily->CollectionLevelRangeDefinitions = {range};
        daily->ProgressTrack = Selection<IPersonalQuestTrackDefinition>(1);
        const auto quest = tables.Add<PersonalQuestDefinition>(1, "Kill");
        quest->CollectionDefinition = Daily;
        quest->StatisticDefinition = Kills;
        quest->Amount = 5;
        quest->CurrencyRewardSelection = Points;
        quest->RewardAmount = 20;
        quest->MaxLevelRequirement = 9;
        const auto slayer = tables.Add<AchievementDefinition>(1, "Slayer");
        slayer->StatisticDefinition = Wins;
        // A single stage at 1, so one win makes the achievement claimable.
        slayer->Stages = {1};
        const auto week = tables.Add<DailyLoginDefinition>(1, "Week");
        week->MaxLevelRequirement = 9;
        week->Rewards.assign(7, TenGems);

        CommonLocator::Register<IPersonalQuestApi>(quests);
        CommonLocator::Register<IAchievementApi>(achievements);
        CommonLocator::Register<IDailyLoginApi>(login);
        // Loading waits until the tables are filled and the APIs registered. Each Result call
        // finishes one load before the next begins. The login API is left out, since the test
        // first checks the answer without its data.
        EXPECT_FALSE(wallet->Load().Result()->HasError());
        EXPECT_FALSE(statisticsApi->GetStatistics().Result()->HasError());
        EXPECT_FALSE(quests->Load(true).Result()->HasError());
        EXPECT_FALSE(achievements->Load().Result()->HasError());
        manager->Load().Result();
    }

    static constexpr int64_t Points = 40;
    static constexpr int64_t Daily = 1;
    const Ref<IPersonalQuestApi> quests = MakePersonalQuestApi();
    const Ref<IAchievementApi> achievements = MakeAchievementApi();
    const Ref<IDailyLoginApi> login = MakeDailyLoginApi();
    // Created directly, with no scene or Initialize call; the checks used here need only Load.
    const Ref<NotificationManager> manager = Make<NotificationManager>();
};

TEST_F(QuestBadges, LightWhileAQuestAChestOrTodaysDayCanBeClaimed) {
    {
        // Captures the errors of this block only. The exact list also shows that QuestClaimable
        // and the check of the existing collection log nothing when there is nothing to claim.
        const Diagnostics::Capture log;
        EXPECT_FALSE(manager->CheckDailyLogin()) << "Not loaded yet";
        EXPECT_FALSE(manager->QuestClaimable());
        EXPECT_FALSE(manager->CheckPersonalQuests(Daily));
        EXPECT_FALSE(manager->CheckPersonalQuests(77)) << "No such collection";
        // Each check logs under its own name.
        EXPECT_EQ(log.Errors(),
                  (std::vector<std::string>{
                      "NotificationManager::CheckDailyLogin: Daily login is null while checking notification",
                      "NotificationManager::CheckPersonalQuests: Personal quest collection with for collection "
                      "definition with id 77 doesn't exist"}));
    }

    // Five kills meet the quest's amount of 5, so the quest itself is claimable while the track
    // still has no points.
    Count(Kills, 5);
    EXPECT_TRUE(manager->CheckPersonalQuests(Daily));
    EXPECT_TRUE(manager->QuestClaimable());
    const auto collection = quests->GetQuestsCollectionByDefinitionId(Daily);
    Tick();
    ASSERT_FALSE(quests->CollectAllPersonalQuests(collection->Id).Result()->HasError());
    EXPECT_TRUE(manager->CheckPersonalQuests(Daily)) << "The claimed points reach the chest";
    // The login is not loaded and no win is counted yet, so no other source can light this badge.
    EXPECT_FALSE(manager->QuestClaimable()) << "The book's badge counts quests, not chests";
    Ref<IPersonalQuestTrack> track;
    ASSERT_TRUE(quests->TryGetQuestTrackByCollectionId(collection->Id, track));
    Tick();
    // Index 0 is the only chest. With the quest claimed as well, the collection has nothing left
    // to give.
    ASSERT_FALSE(quests->CollectPersonalQuestTrackReward(track->Id, 0).Result()->HasError());
    EXPECT_FALSE(manager->CheckPersonalQuests(Daily));

    ASSERT_FALSE(login->Load().Result()->HasError());
    EXPECT_TRUE(manager->CheckDailyLogin());
    // The quest is already claimed, so today's login day alone makes this true.
    EXPECT_TRUE(manager->QuestClaimable());
    ASSERT_FALSE(login->ClaimStage(0).Result()->HasError());
    EXPECT_FALSE(manager->CheckDailyLogin());

    // The login day was claimed just before, which leaves the achievement as the only source for
    // the last check.
    Count(Wins, 1);
    EXPECT_TRUE(manager->CheckAchievements());
    EXPECT_TRUE(manager->QuestClaimable());
}

}  // namespace

}  // namespace Tarnwick
