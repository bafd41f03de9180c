/*
 * Tests personal quests: a period draws quests for a collection, a grown statistic completes them,
 * claims pay points, and points open the chests of a track. The main fixture runs the client API
 * against the real server part, usually reloading, raising statistics and claiming, with a Tick
 * before most calls to the API. A second fixture puts a hand-written service in the server's place
 * to feed the client an answer whose parts do not fit together. The last test calls the period and
 * progress rules directly, without either.
 */
#include "game_logic/quests/QuestTest.h"
#include "game_logic/quests/client/PersonalQuestApi.h"
#include "game_logic/quests/server/QuestServerParts.h"
#include "platform/device/Console.h"
#include "runtime/Scheduler.h"

namespace Tarnwick {

namespace {

using namespace PersonalQuestServiceConstants;

class PersonalQuestFeature : public QuestTest {
protected:
    PersonalQuestFeature() {
        tables.Add<CurrencyDefinition>(Points, "Points");
        track = tables.Add<PersonalQuestTrackDefinition>(1, "DailyTrack");
        track->PointCurrency = Points;
        // The chests open at 20 and 40 points. Quests 11 and 12 pay 20 points each, so one quest
        // reaches the first chest and both reach the second.
        for (const int32_t required : {20, 40}) {
            PersonalQuestTrackStage stage;
            stage.RequiredPoints = required;
            stage.Reward = TenGems;
            track->Stages.push_back(stage);
        }
        daily = tables.Add<PersonalQuestCollectionDefinition>(Daily, "Daily");
        daily->ExpirationType = ExpirationType::FixedExpirationFromMidnight;
        CollectionLevelRangeDefinition range;
        range.MinLevelRequirement = 1;
        range.MaxLevelRequirement = 99;
        // One place fewer than there are quests, so a draw leaves one out. Tests that need all
        // three raise this to 3 before their first load, when the draw is made.
        range.MaximumQuests = 2;
        daily->CollectionLevelRangeDefinitions = {range};
        daily->ProgressTrack = Selection<IPersonalQuestTrackDefinition>(1);
        AddQuest(11, "KillTen", Kills, 10, Points, 20);
        AddQuest(12, "WinOnce", Wins, 1, Points, 20);
        AddQuest(13, "KillMany", Kills, 50, Gems, 30);
        EXPECT_FALSE(wallet->Load().Result()->HasError());
        EXPECT_FALSE(statisticsApi->GetStatistics().Result()->HasError());
    }

    // The amount is how far the statistic must grow after the draw, not its total; the reward is
    // paid in the given currency.
    void AddQuest(int64_t id, std::string name, int64_t statistic, int32_t amount, int64_t currency, int32_t reward) {
        const auto quest = tables.Add<PersonalQuestDefinition>(id, std::move(name));
        quest->CollectionDefinition = Daily;
        quest->StatisticDefinition = statistic;
        quest->Amount = amount;
        quest->CurrencyRewardSelection = currency;
        quest->RewardAmount = reward;
        quest->MaxLevelRequirement = 10;
    }

    Ref<IPersonalQuestCollection> Collection() { return api->GetQuestsCollectionByDefinitionId(Daily); }
    /// The drawn quest of that definition, or none.
    Ref<IPersonalQuest> Drawn(int64_t definition) {
        // Reads the collection's id first, so a loaded collection must exist. Null means the draw
        // left that quest out.
        for (const auto& [id, listener] : api->GetQuestsByCollectionId(Collection()->Id)) {
            if (listener->PersonalQuest()->Definition == definition) return listener->PersonalQuest();
        }
        return nullptr;
    }
    // A missing track fails the test here but still returns null, and the callers dereference what
    // they get.
    Ref<IPersonalQuestTrack> Track() {
        Ref<IPersonalQuestTrack> found;
        EXPECT_TRUE(api->TryGetQuestTrackByCollectionId(Collection()->Id, found));
        return found;
    }
    // The true argument loads even while a period is running, where false gives a null result. An
    // ASSERT in a helper leaves only the helper, so the calling test goes on after a failure.
    void Reload() {
        Tick();
        ASSERT_FALSE(api->Load(true).Result()->HasError());
    }

    static constexpr int64_t Points = 40;
    static constexpr int64_t Daily = 1;
    Ref<PersonalQuestTrackDefinition> track;
    Ref<PersonalQuestCollectionDefinition> daily;
    const Ref<IPersonalQuestApi> api = MakePersonalQuestApi();
};

TEST_F(PersonalQuestFeature, APeriodDrawsItsQuestsAndAQuestPaysOnceWhenItsStatisticHasGrown) {
    Count(Kills, 500);  // Progress made before the draw does not count.
    Reload();
    ASSERT_TRUE(Collection());
    EXPECT_EQ(api->GetQuestsByCollectionId(Collection()->Id).size(), 2u) << "At most MaximumQuests";
    EXPECT_EQ(Collection()->ExpirationDate, DateTime(2026, 5, 2, 0, 0, 0, DateTimeKind::Utc)) << "The next midnight";
    Tick();
    EXPECT_EQ(api->Load(false).Result(), nullptr) << "A running period is not asked for again";

    // Draw again until the kill quest of 10 is among the two.
    while (!Drawn(11)) {
        // The cheat restarts the period on the server and the reload brings the new draw to the
        // client. The quests of a new draw again count from the present kills.
        Tick();
        Send(CHEAT_RESTART_QUESTS);
        Reload();
    }
    const auto quest = Drawn(11);
    const int32_t gems = Balance(Gems);

    Count(Kills, 9);
    Tick();
    EXPECT_EQ(api->CollectPersonalQuest(quest->Id).Result()->Error, NOT_COMPLETED);
    EXPECT_FALSE(quest->IsClaimed);
    EXPECT_FALSE(api->AnyQuestComplete());

    Count(Kills, 1);
    EXPECT_TRUE(api->AnyQuestComplete());
    // Tried by another player while the quest is complete and unclaimed, so an earlier claim
    // cannot be what causes the refusal.
    AsOtherPlayer([&] { EXPECT_TRUE(Send(COLLECT_QUEST, Make<ClaimPersonalQuestRequest>(quest->Id))->HasError()); });
    Tick();
    ASSERT_FALSE(api->CollectPersonalQuest(quest->Id).Result()->HasError());
    // The object held since the draw shows the claim, so the API updates it in place.
    EXPECT_TRUE(quest->IsClaimed);
    EXPECT_EQ(Balance(Points), 20);
    EXPECT_EQ(InWallet(Points), 20);
    EXPECT_FALSE(api->AnyQuestComplete());
    Tick();
    EXPECT_TRUE(api->CollectPersonalQuest(quest->Id).Result()->HasError()) << "Paid once";
    EXPECT_EQ(Balance(Points), 20);
    EXPECT_EQ(Balance(Gems), gems);
    Tick();
    EXPECT_EQ(api->CollectPersonalQuest(999).Result()->Error, QUEST_NOT_FOUND);
}

TEST_F(PersonalQuestFeature, AListenerCallsBackOnTheMainThreadProgressFirstWhicheverThreadUpdatesIt) {
    Reload();
    const auto listener = api->GetQuestsByCollectionId(Collection()->Id).Values().front();
    const int64_t statistic = listener->StatisticDefinitionId;
    std::vector<std::pair<std::string, bool>> calls;  // The callback, and whether it ran on the main thread.
    listener->SubscribeOnUpdated([&](const auto&) { calls.emplace_back("updated", MainThread::IsCurrent()); });
    listener->SubscribeOnCompleted([&](const auto&) { calls.emplace_back("completed", MainThread::IsCurrent()); });

    // A value of 0 reports progress without completing. The callback does not run on the pool
    // thread but waits for the pump below.
    const auto fromPool = ThreadPool::Run([&] { listener->Update(Statistic(statistic, 0, 1)); });
    ASSERT_TRUE(fromPool.Wait(TimeSpan::FromSeconds(10)));
    MainThread::Pump();
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{{"updated", true}}));

    calls.clear();
    // A million is beyond each target in the fixture (10, 1 and 50), so whichever quest was drawn
    // first completes.
    listener->Update(Statistic(statistic, 1'000'000, 1));
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, bool>>{{"updated", true}, {"completed", true}}))
        << "On the main thread both run before the update returns";
    EXPECT_EQ(listener->State(), PersonalQuestState::Completed);
    EXPECT_EQ(listener->GetCurrentProgress(), PersonalQuestExtension::GetCurrentTarget(*listener->PersonalQuest()))
        << "A card shows a quest past its target as the target reached";
    calls.clear();
    listener->Update(Statistic(statistic, 2'000'000, 1));
    EXPECT_TRUE(calls.empty()) << "A completed quest notifies nobody";
}

TEST_F(PersonalQuestFeature, ClaimAllPaysTheCompletedQuestsInOneCall) {
    daily->CollectionLevelRangeDefinitions[0].MaximumQuests = 3;
    Reload();
    // Ten kills finish quest 11 and one win finishes quest 12, 20 + 20 = 40 points. Quest 13 needs
    // 50 kills and stays unclaimed.
    Count(Kills, 10);
    Count(Wins, 1);
    Tick();
    const auto result = api->CollectAllPersonalQuests(Collection()->Id).Result();
    ASSERT_FALSE(result->HasError());
    EXPECT_EQ(result->CollectedQuests.size(), 2u);
    EXPECT_EQ(Balance(Points), 40);
    EXPECT_FALSE(Drawn(13)->IsClaimed);
    Tick();
    EXPECT_TRUE(api->CollectAllPersonalQuests(Collection()->Id).Result()->CollectedQuests.empty());
    Tick();
    EXPECT_EQ(api->CollectAllPersonalQuests(77).Result()->Error, COLLECTION_NOT_FOUND);
}

TEST_F(PersonalQuestFeature, AClaimOfAllThatNamesAQuestTheClientLacksIsLoggedUnderTheClaimOfAll) {
    Reload();
    // Put in the server's table after the client's load, so the claim pays a quest the client does
    // not hold. If the client drew quest 12 itself, that one is updated as usual and just this row
    // is logged.
    const auto unseen = Make<PersonalQuest>();
    unseen->CollectionId = Collection()->Id;
    unseen->Definition = 12;
    Table<PersonalQuest>().Add(unseen);
    Count(Wins, 1);
    Tick();

    const Diagnostics::Capture log;
    const auto result = api->CollectAllPersonalQuests(Collection()->Id).Result();
    ASSERT_FALSE(result->HasError());
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{Format(
                  "PersonalQuestApi::CollectAllPersonalQuests: Updated quest with id {0} doesn't exist", unseen->Id)});
}

TEST_F(PersonalQuestFeature, AChestOpensAtItsThresholdOncePerPeriodAndTheNextPeriodStartsFromNothing) {
    daily->CollectionLevelRangeDefinitions[0].MaximumQuests = 3;
    Reload();
    const auto trackId = Track()->Id;
    const auto claim = [&](int32_t stage) {
        Tick();
        return api->CollectPersonalQuestTrackReward(trackId, stage).Result();
    };
    EXPECT_EQ(claim(0)->Error, "Missing currency with definition id 40") << "Before the player ever had points";

    // Quest 11 brings the balance to 20: enough for stage 0, short of the 40 for stage 1.
    Count(Kills, 10);
    Tick();
    ASSERT_FALSE(api->CollectPersonalQuest(Drawn(11)->Id).Result()->HasError());
    const int32_t gems = Balance(Gems);
    EXPECT_EQ(claim(1)->Error, "Not enough points to claim stage 1 of track definition 1");
    ASSERT_FALSE(claim(0)->HasError()) << "A balance equal to the threshold";
    EXPECT_EQ(Balance(Gems), gems + 10);
    EXPECT_EQ(InWallet(Gems), gems + 10);
    EXPECT_EQ(Balance(Points), 20) << "Points are a threshold, not a price";
    EXPECT_EQ(claim(0)->Error, "Already claimed stage 0 of track definition 1");
    // Valid stages are 0 and 1; these lie below, just above and far above that range, and no gems
    // may move.
    for (const int32_t absurd : {-1, 2, INT32_MAX})
        EXPECT_EQ(claim(absurd)->Error, Format("Missing stage {0} in personal quest track definition 1", absurd));
    EXPECT_EQ(Balance(Gems), gems + 10);

    // The new period keeps the track's row and id, but empties its claimed stages and sets the
    // points to 0 on the server and in the client's wallet, so yesterday's points open no chest
    // today.
    Advance(TimeSpan::FromDays(1));
    Reload();
    EXPECT_TRUE(Track()->ClaimedStages.empty());
    EXPECT_EQ(Track()->Id, trackId) << "The same track lives on";
    EXPECT_EQ(Balance(Points), 0);
    EXPECT_EQ(InWallet(Points), 0);
    for (const auto& [id, listener] : api->GetQuestsByCollectionId(Collection()->Id))
        EXPECT_FALSE(listener->PersonalQuest()->IsClaimed) << "New quests";
}

TEST_F(PersonalQuestFeature, AnObsoleteCollectionEndsWithItsTrackAndANewOneInheritsNoClaimedStage) {
    Reload();
    Count(Kills, 10);
    Count(Wins, 1);
    Tick();
    // Claiming the quests gives 40 points, and opening chest 0 leaves a claimed stage that a later
    // collection could inherit.
    ASSERT_FALSE(api->CollectAllPersonalQuests(Collection()->Id).Result()->HasError());
    Tick();
    ASSERT_FALSE(api->CollectPersonalQuestTrackReward(Track()->Id, 0).Result()->HasError());
    const int64_t oldId = Collection()->Id;

    // With the definition obsolete and the period over, the reload removes the collection, its
    // quests and its track.
    daily->Obsolete = true;
    Advance(TimeSpan::FromDays(1));
    Reload();
    EXPECT_TRUE(api->GetCollections().empty());
    EXPECT_TRUE(Table<PersonalQuestTrack>().GetAll().empty());
    EXPECT_TRUE(Table<PersonalQuest>().GetAll().empty());

    daily->Obsolete = false;
    Reload();
    ASSERT_TRUE(Collection());
    // The new collection has the old one's id, so a track left behind would be taken for its own,
    // with stage 0 already claimed.
    EXPECT_EQ(Collection()->Id, oldId) << "Ids are given again";
    EXPECT_TRUE(Track()->ClaimedStages.empty());
}

TEST_F(PersonalQuestFeature, TheRestartCheatIsRefusedWithoutCheats) {
    Reload();
    registry.CheatsEnabled = false;
    Tick();
    EXPECT_TRUE(api->CheatRestartQuests().Result()->HasError());
    EXPECT_FALSE(PersonalQuestExtension::IsExpired(*Table<PersonalQuestCollection>().GetAll()[0], *time));
}

/// Answers every load with the result that the test writes.
class HandWrittenQuestLoads final : public AService<Session> {
public:
    HandWrittenQuestLoads() : AService(SERVICE_ID) { RegisterAction(LOAD_QUESTS, &HandWrittenQuestLoads::Load); }

    // One object shared by each load; a test fills it before it calls the API.
    const Ref<LoadPersonalQuestsResult> Answer = Make<LoadPersonalQuestsResult>();

private:
    Ref<LoadPersonalQuestsResult> Load(const Ref<Session>&, const Ref<LoadPersonalQuestsRequest>&) { return Answer; }
};

class PersonalQuestAnswers : public ServiceTest {
protected:
    PersonalQuestAnswers() {
        RegisterStatisticsTypes();
        RegisterQuestsTypes();
        CommonLocator::Register<IStatisticsApi>(MakeStatisticsApi());
    }

    const Ref<HandWrittenQuestLoads> server = Serve(Make<HandWrittenQuestLoads>());
};

// A quest of a collection that the answer does not hold is a bare line of the engine's console, and the load keeps
// the rest of the answer.
TEST_F(PersonalQuestAnswers, AQuestOfACollectionTheAnswerLacksIsABareConsoleLineAndIsSkipped) {
    const auto collection = Make<PersonalQuestCollection>();
    collection->Id = 5;
    collection->ExpirationDate = time->DateTime() + TimeSpan::FromDays(1);
    // The answer holds collection 5, and this quest says it belongs to 9.
    const auto stray = Make<PersonalQuest>();
    stray->Id = 31;
    stray->CollectionId = 9;
    server->Answer->PersonalQuestCollections = {collection};
    server->Answer->PersonalQuests = {stray};

    std::vector<std::string> lines;
    // The callback writes to the local vector by reference, so it is removed below before an
    // ASSERT can leave the test.
    const int listener =
        Console::AddListener([&](const std::string& message, const std::string&, Console::LineType type) {
            if (type == Console::LineType::Error) lines.push_back(message);
        });
    const Diagnostics::Capture log;
    const auto api = MakePersonalQuestApi();
    const auto result = api->Load(true).Result();
    Console::RemoveListener(listener);

    ASSERT_FALSE(result->HasError());
    EXPECT_EQ(lines, std::vector<std::string>{"Missing Quest Collection 9"});
    EXPECT_EQ(log.Errors(), std::vector<std::string>{}) << "Nothing goes through the log with a header";
    EXPECT_EQ(api->GetCollections().size(), 1u);
    EXPECT_TRUE(api->GetQuestsByCollectionId(5).empty());
    EXPECT_FALSE(api->GetCollectionDefinitionByQuestId(31));
}

TEST(PersonalQuestRules, PeriodsEndAtTheirExpiryAndFixedOnesCountFromMidnight) {
    TestTables tables;
    StaticTime time;
    time.Set(DateTime(2026, 5, 1, 23, 59, 0, DateTimeKind::Utc));
    PersonalQuestCollectionDefinition weekly;
    weekly.ExpirationType = ExpirationType::FixedExpirationFromMidnight;
    weekly.ExpirationTime = TimeSpan::FromDays(7);
    // Fixed periods count from the midnight that began the day: May 1 00:00 plus 7 days is May 8
    // 00:00, although it is already 23:59. Relative ones count from now and keep the 23:59.
    EXPECT_EQ(PersonalQuestExtension::GetExpirationTime(weekly, time),
              DateTime(2026, 5, 8, 0, 0, 0, DateTimeKind::Utc));
    weekly.ExpirationType = ExpirationType::RelativeExpiration;
    EXPECT_EQ(PersonalQuestExtension::GetExpirationTime(weekly, time),
              DateTime(2026, 5, 8, 23, 59, 0, DateTimeKind::Utc));
    weekly.ExpirationType = static_cast<ExpirationType>(5);
    EXPECT_THROW(PersonalQuestExtension::GetExpirationTime(weekly, time), ArgumentOutOfRangeException);

    PersonalQuestCollection collection;
    // An expiry equal to now already counts as expired, unlike the daily login calendar, which
    // lasts through that instant.
    collection.ExpirationDate = time.DateTime();
    EXPECT_TRUE(PersonalQuestExtension::IsExpired(collection, time));
    // An hour remains by the dates, yet without a definition the time left is zero.
    EXPECT_EQ(PersonalQuestExtension::GetTimeLeft(collection, time.DateTime() - TimeSpan::FromHours(1)), TimeSpan{})
        << "No definition";

    tables.Add<PersonalQuestDefinition>(1)->Amount = 5;
    PersonalQuest quest;
    quest.Definition = 1;
    quest.InitialStatisticValue = 100;
    // Progress is the value less the baseline, 90 - 100 = -10, and is not raised to 0. A missing
    // statistic counts as 0.
    const Statistic below(1, 90, 1);
    EXPECT_EQ(PersonalQuestExtension::GetCurrentProgress(quest, &below), -10);
    EXPECT_FALSE(PersonalQuestExtension::IsCompleted(quest, &below));
    EXPECT_EQ(PersonalQuestExtension::GetCurrentProgress(quest, nullptr), 0);
}

}  // namespace

}  // namespace Tarnwick
