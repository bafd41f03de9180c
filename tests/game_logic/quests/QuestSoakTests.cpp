/*
 * Runs ten thousand random actions against personal quests, achievements and the daily login of
 * one player, and checks that no recorded reward is paid twice. The constructor fills small
 * definition tables, the test loads one client of each feature, and each step then counts, claims,
 * loads, sends a request to be refused or moves the clock. Successful claims of quests, chests and
 * calendar days go into sets keyed by their period, where a repeated key fails the test. Client
 * and server balances are compared after each step, and the long-lived clients are compared with
 * fresh ones after a server restart.
 */
#include <set>

#include "game_logic/quests/QuestTest.h"
#include "game_logic/quests/client/AchievementApi.h"
#include "game_logic/quests/client/DailyLoginApi.h"
#include "game_logic/quests/client/PersonalQuestApi.h"
#include "game_logic/quests/server/QuestServerParts.h"
#include "runtime/Random.h"

namespace Tarnwick {

namespace {

/// The three goal features under a long run of valid, repeated and absurd requests, with the clock going both ways.
class QuestSoak : public QuestTest {
protected:
    QuestSoak() {
        // Action 10 expects both cheat requests to be refused, so cheats are off before any
        // request is sent.
        registry.CheatsEnabled = false;
        tables.Add<CurrencyDefinition>(Points, "Points");
        const auto track = tables.Add<PersonalQuestTrackDefinition>(1, "Track");
        track->PointCurrency = Points;
        // Three stages, numbered 0 to 2. The first asks for no points, and 3 is the first number
        // past the end, which actions 4 and 5 rely on.
        for (const int32_t required : {0, 20, 40}) {
            PersonalQuestTrackStage stage;
            stage.RequiredPoints = required;
            stage.Reward = TenGems;
            track->Stages.push_back(stage);
        }
        const auto daily = tables.Add<PersonalQuestCollectionDefinition>(1, "Daily");
        daily->ExpirationType = ExpirationType::FixedExpirationFromMidnight;
        CollectionLevelRangeDefinition range;
        range.MinLevelRequirement = 1;
        range.MaxLevelRequirement = 9;
        range.MaximumQuests = 3;
        daily->CollectionLevelRangeDefinitions = {range};
        daily->ProgressTrack = Selection<IPersonalQuestTrackDefinition>(1);
        // The amounts come to 3, 6, 9 and 12; odd ids count wins and even ids count kills. Quests
        // 1 to 3 pay 20 points each and quest 4 pays 20 gems, so two point quests reach the 40
        // points of the last chest.
        for (const int64_t id : {1, 2, 3, 4}) {
            const auto quest = tables.Add<PersonalQuestDefinition>(id, "Quest");
            quest->CollectionDefinition = 1;
            quest->StatisticDefinition = id % 2 == 0 ? Kills : Wins;
            quest->Amount = static_cast<int32_t>(id * 3);
            quest->CurrencyRewardSelection = id == 4 ? Gems : Points;
            quest->RewardAmount = 20;
            quest->MaxLevelRequirement = 5;
        }
        const auto slayer = tables.Add<AchievementDefinition>(1, "Slayer");
        slayer->StatisticDefinition = Kills;
        slayer->CurrencyRewardSelection = Gems;
        slayer->Amount = 3;
        slayer->Stages = {2, 5, 9};
        slayer->IncrementAfterLastStage = 4;
        const auto week = tables.Add<DailyLoginDefinition>(1, "Week");
        week->MaxLevelRequirement = 9;
        week->ExpirationTime = TimeSpan::FromDays(7);
        week->Rewards.assign(7, TenGems);
    }

    static constexpr int64_t Points = 40;
};

TEST_F(QuestSoak, TenThousandMixedRequestsPayNothingTwiceAndKeepTheCachesTrue) {
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    ASSERT_FALSE(statisticsApi->GetStatistics().Result()->HasError());
    const auto quests = MakePersonalQuestApi();
    const auto achievements = MakeAchievementApi();
    const auto login = MakeDailyLoginApi();
    quests->Load(true).Result();
    achievements->Load().Result();
    login->Load().Result();

    // A fixed seed repeats the same numbers on each run, so a failing step can be met again.
    Random random(20261228);
    // Not every value is wrong: 1, 2 and 3 are also ids of defined quests. Cast to 32 bits for a
    // stage, INT64_MIN becomes 0, which is a real stage.
    const int64_t absurd[] = {0, -1, 1, 2, 3, 7, INT32_MAX, INT64_MIN};
    auto any = [&] { return absurd[random.Next(static_cast<int32_t>(std::size(absurd)))]; };
    // What each successful claim took, so that a second payment shows.
    std::set<std::pair<int64_t, int64_t>> questsPaid;        // Collection expiry ticks, quest id.
    std::set<std::pair<int64_t, int32_t>> chestsPaid;        // Collection expiry ticks, stage.
    std::set<std::pair<int64_t, int32_t>> calendarDaysPaid;  // Cycle start ticks, stage.
    // The expiry of the first collection stands for the current period. The same quest or stage
    // may be paid again once this value changes, but not before. Without a collection the key is
    // 0.
    const auto period = [&] {
        const auto collections = Table<PersonalQuestCollection>().GetAll();
        return collections.empty() ? int64_t{0} : collections[0]->ExpirationDate.Ticks();
    };
    // Three picks in four name a quest that the server holds, so that claims can succeed; the
    // rest, and all picks while the table is empty, are absurd ids.
    const auto someQuest = [&]() -> int64_t {
        const auto all = Table<PersonalQuest>().GetAll();
        return all.empty() || random.Next(4) == 0
                   ? any()
                   : all[static_cast<size_t>(random.Next(static_cast<int32_t>(all.size())))]->Id;
    };

    for (int step = 0; step < 10000; ++step) {
        SCOPED_TRACE(step);
        // Moving the clock before the action keeps quest calls of neighbouring steps a second
        // apart; otherwise the client would turn the later one away and the claim would test
        // nothing.
        Tick();
        const int32_t action = random.Next(12);
        SCOPED_TRACE(action);
        switch (action) {
            case 0: Count(random.Next(2) == 0 ? Kills : Wins, random.Next(4)); break;
            case 1: quests->Load(random.Next(2) == 0).Result(); break;
            case 2: {
                const int64_t id = someQuest();
                const auto result = quests->CollectPersonalQuest(id).Result();
                if (!result->HasError()) ASSERT_TRUE(questsPaid.insert({period(), id}).second) << "Quest paid twice";
                break;
            }
            case 3: {
                const auto collections = Table<PersonalQuestCollection>().GetAll();
                const int64_t id = collections.empty() || random.Next(4) == 0 ? any() : collections[0]->Id;
                const auto result = quests->CollectAllPersonalQuests(id).Result();
                // These go into the same set as the single claims of action 2, so a quest taken
                // once by each way within a period is caught too.
                for (const auto& quest : result->CollectedQuests)
                    ASSERT_TRUE(questsPaid.insert({period(), quest->Id}).second) << "Quest paid twice";
                break;
            }
            case 4: {
                const auto tracks = Table<PersonalQuestTrack>().GetAll();
                const int64_t track = tracks.empty() || random.Next(4) == 0 ? any() : tracks[0]->Id;
                // Two times in three the stage is 0 to 3, of which 3 is one too many; otherwise it
                // is an absurd value.
                const auto stage = static_cast<int32_t>(random.Next(3) == 0 ? any() : random.Next(4));
                const auto result = quests->CollectPersonalQuestTrackReward(track, stage).Result();
                if (!result->HasError()) ASSERT_TRUE(chestsPaid.insert({period(), stage}).second) << "Chest paid twice";
                break;
            }
            case 5: {
                // Behind the API's back, only what the server must refuse.
                const int32_t stages[] = {-1, 3, INT32_MAX, INT32_MIN};
                // The track id may happen to be real, but each of the four stages lies outside 0
                // to 2, so the server has to refuse whichever pair is drawn.
                const auto request = Make<ClaimPersonalQuestTrackRewardRequest>(any(), stages[random.Next(4)]);
                ASSERT_TRUE(Send(PersonalQuestServiceConstants::COLLECT_TRACK_REWARD, request)->HasError());
                break;
            }
            case 6: achievements->CollectAchievement(random.Next(3) == 0 ? any() : 1).Result(); break;
            case 7: achievements->CollectAllAchievements().Result(); break;
            case 8: login->Load().Result(); break;
            case 9: {
                const auto before = Table<DailyLogin>().GetAll();
                // The cycle is read before the claim is sent, so the key names the cycle the
                // player was in at that moment. Before the first login row exists it is 0.
                const int64_t cycle = before.empty() ? 0 : before[0]->LastResetDate.Ticks();
                const auto result = login->ClaimStage(any()).Result();
                if (!result->HasError())
                    ASSERT_TRUE(calendarDaysPaid.insert({cycle, result->LastClaimedStage}).second) << "Day paid twice";
                break;
            }
            case 10: {
                ASSERT_TRUE(Send(PersonalQuestServiceConstants::CHEAT_RESTART_QUESTS)->HasError());
                ASSERT_TRUE(Send(DailyLoginServiceConstants::CHEAT_NEXT_REWARD)->HasError());
                break;
            }
            default: {
                // Mostly forward, sometimes back, across midnights and weeks.
                const double hours = random.Next(5) == 0 ? -random.Next(1, 40) : random.Next(1, 30);
                // One jump in five goes back. With about 833 jumps in a run, each adding some 8
                // hours on average, the clock ends roughly 280 days on, which takes it through
                // many daily and weekly periods.
                Advance(TimeSpan::FromHours(hours));
                break;
            }
        }
        // Checked after refused actions as well, so a request that fails but still moves money on
        // one side shows at the step that did it.
        for (const int64_t currency : {Gems, Points}) {
            ASSERT_GE(Balance(currency), 0) << currency;
            ASSERT_EQ(InWallet(currency), Balance(currency)) << "The wallet follows the server";
        }
    }

    // The state of the run survives a restart of the server, and a new client sees what the old one holds.
    Restart();
    const auto freshQuests = MakePersonalQuestApi();
    // The last step may have called the quest client at this very time, so the clock moves on
    // before each of the two loads.
    Tick();
    freshQuests->Load(true).Result();
    Tick();
    quests->Load(false).Result();
    ASSERT_EQ(freshQuests->GetCollections().size(), quests->GetCollections().size());
    for (const auto& [id, collection] : quests->GetCollections()) {
        const auto& cached = quests->GetQuestsByCollectionId(id);
        const auto& loaded = freshQuests->GetQuestsByCollectionId(id);
        // Equal sizes, together with a lookup by each cached id, mean that both clients hold the
        // same quests; at() throws for an id that the fresh client lacks.
        ASSERT_EQ(cached.size(), loaded.size());
        for (const auto& [questId, listener] : cached)
            EXPECT_EQ(listener->PersonalQuest()->IsClaimed, loaded.at(questId)->PersonalQuest()->IsClaimed);
    }
    const auto freshAchievements = MakeAchievementApi();
    freshAchievements->Load().Result();
    for (const auto& [id, listener] : achievements->AchievementStatisticListeners())
        EXPECT_EQ(listener->Achievement()->Stage,
                  freshAchievements->AchievementStatisticListeners().at(id)->Achievement()->Stage);
    const auto freshLogin = MakeDailyLoginApi();
    freshLogin->Load().Result();
    // The old client loads again at the same clock time as the fresh one, so both describe the
    // same cycle.
    login->Load().Result();
    EXPECT_EQ(freshLogin->DailyLogin()->LastClaimedStage, login->DailyLogin()->LastClaimedStage);
    EXPECT_EQ(freshLogin->DailyLogin()->LastResetDate, login->DailyLogin()->LastResetDate);
    Ref<IPersonalQuestTrack> cachedTrack;
    Ref<IPersonalQuestTrack> loadedTrack;
    // Needs at least one collection, which the loads above have to provide.
    const int64_t collection = quests->GetCollections().begin()->first;
    ASSERT_TRUE(quests->TryGetQuestTrackByCollectionId(collection, cachedTrack));
    ASSERT_TRUE(freshQuests->TryGetQuestTrackByCollectionId(collection, loadedTrack));
    EXPECT_EQ(loadedTrack->ClaimedStages, Table<PersonalQuestTrack>().GetAll()[0]->ClaimedStages);
    // A run in which no claim succeeded would pass all the checks for double payment without
    // testing them, so each set must hold something.
    EXPECT_FALSE(questsPaid.empty());
    EXPECT_FALSE(chestsPaid.empty());
    EXPECT_FALSE(calendarDaysPaid.empty());
}

}  // namespace

}  // namespace Tarnwick
