/*
 * Plays the elemental dungeons through the client API and checks the client's models, the server's
 * tables and the gem balance. The fixture registers the module, puts small fakes in place of the
 * chapter layout and the record of victories, and fills the content tables with two dungeons and a
 * three-day rotation. A test loads the API before it asks for a model. It then moves the clock,
 * and reloads when it wants the client to show the new day.
 */
#include <gmock/gmock.h>

#include <set>

#include "game_logic/elemental_dungeons/Module.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/elemental_dungeons/server/ElementalDungeonService.h"
#include "game_logic/stage/server/IChapterCounter.h"
#include "game_logic/stage/server/IStageProgress.h"
#include "game_logic/stage/server/StageGates.h"
#include "game_logic/timed/TimedTest.h"

namespace Tarnwick {

namespace {

using namespace ElementalDungeonsServiceConstants;
using namespace ElementalDungeonScheduleDefinitionExtensions;

constexpr int64_t Bones = 1;
constexpr int64_t Spirits = 2;

/// Two chapters of five stages, in every progression.
struct TwoChapters final : IChapterCounter {
    int32_t TotalChapters(ProgressMode) const override { return 2; }
    int32_t CountStageInChapters(int32_t, ProgressMode) const override { return 5; }
    int32_t TotalProgressChapters(int64_t) const override { return 2; }
    int32_t CountStagesInChapter(int64_t, int32_t) const override { return 5; }
};

/// Stage n of chapter c is the stage 10 c + n; the test says which the player has won.
struct Victories final : IStageProgress {
    int64_t StageAt(int64_t, int32_t chapter, int32_t stage) const override { return chapter * 10 + stage; }
    // Tells whether progress at the given chapter and stage reaches the stage id. With progress at
    // chapter 2, stage 1, the ids 15 and 21 are reached and 22 is not. The split by ten needs
    // fewer than ten stages in a chapter.
    bool Opens(int64_t, int32_t chapter, int32_t stage, int64_t stageId) const override {
        return stageId / 10 < chapter || (stageId / 10 == chapter && stageId % 10 <= stage);
    }
    bool HasWon(int64_t, int64_t stageId) const override { return won.contains(stageId); }

    std::set<int64_t> won;
};

class DungeonFeature : public TimedTest {
protected:
    DungeonFeature() {
        RegisterElementalDungeonsTypes();
        RegisterElementalDungeonsServer(registry);
        registry.Provide<IChapterCounter>(Make<TwoChapters>());
        registry.Provide<IStageProgress>(victories);
        Start();

        for (const int64_t id : {Bones, Spirits}) {
            const auto dungeon = tables.Add<ElementalDungeonDefinition>(id, id == Bones ? "Bones" : "Spirits");
            dungeon->MaxDailyAttempts = 2;
            const auto rung = dungeon->AttemptPurchases.emplace_back(Make<ElementalDungeonAttemptPurchase>());
            rung->CurrencyCost = Transactions{MakeTransaction(Gems, 10)};
            rung->AttemptsReward = 1;
            dungeon->UnlockPrice = Transactions{MakeTransaction(Gems, 30)};
        }
        // Bones, Bones, Spirits, from the 1st of May on.
        schedule->StartDate = DateTime(2026, 5, 1, 15, 0, 0);
        for (const int64_t id : {Bones, Bones, Spirits}) {
            const auto day = schedule->Schedule.emplace_back(Make<ElementalDungeonEvent>());
            day->ActiveDungeons.push_back(id);
        }
        // The clock stands at 10:00, five hours before the schedule's start time of 15:00 on the
        // same date. Bones is open all the same, because the schedule counts dates and not hours.
        time->Set(DateTime(2026, 5, 1, 10, 0, 0, DateTimeKind::Utc));
        api = MakeElementalDungeonsApi();
    }

    // Searches the API's models by definition id and gives null when none has it. Open and the
    // tests dereference the result, so load the API first.
    Ref<ElementalDungeonModel> Model(int64_t id) const {
        for (const auto& model : api->ElementalDungeonModels()) {
            if (model->ElementalDungeonDefinition->Id == id) return model;
        }
        return nullptr;
    }
    const Ref<Victories> victories = Make<Victories>();

    bool Open(int64_t id) const { return Model(id)->ElementalDungeonProgress->IsUnlocked; }
    // Moves only the clock; a test that then reads the client's models calls TryReload.
    void NextDay() { time->Set(time->DateTime().AddDays(1)); }

    const Ref<ElementalDungeonScheduleDefinition> schedule = tables.Add<ElementalDungeonScheduleDefinition>(1);
    Ref<IElementalDungeonsApi> api;
};

TEST_F(DungeonFeature, TheScheduleOpensAndClosesDungeonsDayByDay) {
    ASSERT_FALSE(api->Load().Result()->HasError());
    ASSERT_EQ(api->ElementalDungeonModels().size(), 2u);
    EXPECT_TRUE(Open(Bones));
    EXPECT_FALSE(Open(Spirits));
    EXPECT_TRUE(api->AnyDungeonPlayable());
    EXPECT_THAT(api->UseAttempt(Model(Spirits)).Result()->Error, testing::HasSubstr("can't be played now"));

    // The 2nd, 3rd and 4th of May. The load above used the first entry, so these are the second,
    // the third and the first again, as the rotation wraps after three days.
    const struct {
        bool bones;
        bool spirits;
    } days[] = {{true, false}, {false, true}, {true, false}};
    for (const auto& day : days) {
        NextDay();
        ASSERT_FALSE(api->TryReload().Result()->HasError());
        EXPECT_EQ(Open(Bones), day.bones) << time->DateTime().ToString();
        EXPECT_EQ(Open(Spirits), day.spirits) << time->DateTime().ToString();
    }
    // The next reload falls on the same day as the loop's last one, so the server's row must keep
    // its reset time.
    const auto sent = Table<ElementalDungeonProgress>().GetAll().front()->LastReset;
    EXPECT_FALSE(api->TryReload().Result()->HasError());
    EXPECT_EQ(Table<ElementalDungeonProgress>().GetAll().front()->LastReset, sent) << "Once a day";
}

TEST_F(DungeonFeature, TheScheduleArithmeticCountsWholeUtcDays) {
    const DateTime may1 = DateTime(2026, 5, 1);
    // Half past midnight is earlier than the 15:00 start but already belongs to day 0. The 4th is
    // three days on, and 3 modulo 3 is 0 again.
    EXPECT_EQ(CurrentScheduleIndex(schedule.Get(), DateTime(2026, 5, 1, 0, 30, 0)), 0);
    EXPECT_EQ(CurrentScheduleIndex(schedule.Get(), DateTime(2026, 5, 4, 23, 0, 0)), 0);
    EXPECT_EQ(CurrentScheduleIndex(schedule.Get(), DateTime(2026, 4, 30, 23, 0, 0)), std::nullopt)
        << "Before its start the schedule serves no day";
    EXPECT_EQ(DungeonsToUnlock(schedule.Get(), DateTime(2026, 4, 29)), nullptr);
    EXPECT_EQ(CurrentScheduleIndex(nullptr, may1), std::nullopt);

    // The 2nd serves Bones like the 1st, so it is no switch; the first day that differs is the
    // 3rd. From there the next switch is the 4th, where the rotation wraps to Bones.
    EXPECT_EQ(NextSwitchDate(schedule.Get(), may1.AddHours(10)), DateTime(2026, 5, 3));
    EXPECT_EQ(NextSwitchDate(schedule.Get(), DateTime(2026, 5, 3, 8, 0, 0)), DateTime(2026, 5, 4));
    const auto spirits = tables.Content->Find<ElementalDungeonDefinition>(Spirits);
    EXPECT_EQ(NextActivationTime(schedule.Get(), *spirits, may1.AddHours(10)), DateTime(2026, 5, 3));
    // Bones is active on this very day, so the result is the given day and not the next one that
    // serves Bones.
    EXPECT_EQ(NextActivationTime(schedule.Get(), *tables.Content->Find<ElementalDungeonDefinition>(Bones), may1), may1);
    EXPECT_EQ(NextResetDate(schedule.Get(), may1), DateTime(2026, 5, 2));
    EXPECT_EQ(NextSwitchDate(schedule.Get(), DateTime(2026, 4, 1)), DateTime::MaxValue);

    schedule->Schedule[2]->ActiveDungeons = {Bones};
    EXPECT_EQ(NextSwitchDate(schedule.Get(), may1), DateTime::MaxValue) << "Every day alike";
}

TEST_F(DungeonFeature, AttemptsArePlayedBoughtAndClosedDungeonsUnlocked) {
    // 45 gems pay for one attempt at 10 and one unlock at 30. The 5 left over are too few for
    // another attempt.
    Give(Gems, 45);
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    ASSERT_FALSE(api->Load().Result()->HasError());
    const auto bones = Model(Bones);
    EXPECT_THAT(api->BuyAttempt(bones).Result()->Error, testing::HasSubstr("already have max amount"));
    EXPECT_FALSE(api->UseAttempt(bones).Result()->HasError());
    EXPECT_FALSE(api->UseAttempt(bones).Result()->HasError());
    EXPECT_FALSE(api->AnyDungeonPlayable());
    EXPECT_THAT(api->UseAttempt(bones).Result()->Error, testing::HasSubstr("No attempts left"));

    EXPECT_FALSE(api->BuyAttempt(bones).Result()->HasError());
    EXPECT_EQ(bones->ElementalDungeonProgress->DailyAttemptsRemaining, 1);
    EXPECT_EQ(Balance(Gems), 35);
    EXPECT_EQ(InWallet(Gems), 35);

    const auto spirits = Model(Spirits);
    EXPECT_FALSE(api->UnlockDungeon(spirits).Result()->HasError());
    EXPECT_TRUE(Open(Spirits));
    EXPECT_EQ(Balance(Gems), 5);
    EXPECT_EQ(InWallet(Gems), 5);
    EXPECT_THAT(api->UnlockDungeon(spirits).Result()->Error, testing::HasSubstr("already unlocked"));
    // One attempt has to be used first: at the maximum a purchase is refused for that reason, and
    // the lack of gems would not show.
    EXPECT_FALSE(api->UseAttempt(spirits).Result()->HasError());
    EXPECT_THAT(api->BuyAttempt(spirits).Result()->Error, testing::HasSubstr("Not enough currency"));
    EXPECT_EQ(Balance(Gems), 5);

    NextDay();  // The bought unlock lasts the day; the refill tops up to the maximum.
    ASSERT_FALSE(api->TryReload().Result()->HasError());
    EXPECT_FALSE(Open(Spirits));
    // The models were fetched before the reload and show the new day's values, so callers may keep
    // them across a reload. Spirits goes from 1 attempt back to 2.
    EXPECT_EQ(spirits->ElementalDungeonProgress->DailyAttemptsRemaining, 2);
    EXPECT_EQ(bones->ElementalDungeonProgress->DailyAttemptPurchases, 0);

    registry.CheatsEnabled = false;
    EXPECT_TRUE(api->CheatUnlockAllDungeons().Result()->HasError());
    EXPECT_FALSE(Table<ElementalDungeonProgress>().Get(spirits->ElementalDungeonProgress->Id)->IsUnlocked);
}

// The gate gets a stage id and no dungeon. It passes the stage when some dungeon is open, has an
// attempt left and has come that far, and the steps below take away or restore these conditions in
// turn.
TEST_F(DungeonFeature, ADungeonsStageStartsOnlyWhileItIsOpenWithAnAttemptLeft) {
    Give(Gems, 30);
    ASSERT_FALSE(wallet->Load().Result()->HasError());
    ASSERT_FALSE(api->Load().Result()->HasError());
    const auto starts = [&](int64_t stage) { return StageGates::Of(registry).Opens(context, stage); };
    EXPECT_TRUE(starts(11)) << "Bones is open today";
    EXPECT_FALSE(starts(12)) << "Its second stage is not reached";
    ASSERT_FALSE(Open(Spirits));
    // Brings Spirits to stage 2 while Bones stays at stage 1. Stage 12 would now pass if the gate
    // looked at progress alone.
    ASSERT_FALSE(api->LevelUpStage(Model(Spirits)).Result()->HasError());
    EXPECT_FALSE(starts(12)) << "Spirits has come as far, but is closed today";

    EXPECT_FALSE(api->UseAttempt(Model(Bones)).Result()->HasError());
    EXPECT_TRUE(starts(11));
    EXPECT_FALSE(api->UseAttempt(Model(Bones)).Result()->HasError());
    EXPECT_FALSE(starts(11)) << "No attempt is left";

    EXPECT_FALSE(api->UnlockDungeon(Model(Spirits)).Result()->HasError());
    EXPECT_TRUE(starts(11));
    EXPECT_TRUE(starts(12)) << "Spirits is open once bought";
}

TEST_F(DungeonFeature, ADungeonsStageStartsByTodaysScheduleThoughTheDungeonsWereLoadedEarlier) {
    ASSERT_FALSE(api->Load().Result()->HasError());
    const auto starts = [&](int64_t stage) { return StageGates::Of(registry).Opens(context, stage); };
    victories->won.insert(11);
    ASSERT_FALSE(api->LevelUpStage(Model(Bones)).Result()->HasError());
    // Two days on is the 3rd, and the client is not reloaded. Bones has reached stage 2 and
    // Spirits stage 1, so refusing 12 and passing 11 shows that the gate works from the current
    // day.
    NextDay();
    NextDay();
    EXPECT_FALSE(starts(12)) << "Bones is closed on Spirits' day";
    EXPECT_TRUE(starts(11)) << "Spirits is open";

    NextDay();
    ASSERT_FALSE(api->TryReload().Result()->HasError());
    ASSERT_FALSE(api->UseAttempt(Model(Bones)).Result()->HasError());
    ASSERT_FALSE(api->UseAttempt(Model(Bones)).Result()->HasError());
    EXPECT_FALSE(starts(12)) << "No attempt is left today";
    // The 5th is four days after the start, and 4 modulo 3 is 1, the second Bones entry. No reload
    // comes first, so the gate itself must take the spent attempts as refilled.
    NextDay();
    EXPECT_TRUE(starts(12)) << "The next day refills the attempts";
}

TEST_F(DungeonFeature, AVictoryAdvancesTheStageByOneOnly) {
    ASSERT_FALSE(api->Load().Result()->HasError());
    const auto bones = Model(Bones);
    for (int stage = 0; stage < 4; ++stage) ASSERT_FALSE(api->LevelUpStage(bones).Result()->HasError());
    EXPECT_EQ(bones->ElementalDungeonProgress->StageUnlocked, 5);
    ASSERT_FALSE(api->LevelUpStage(bones).Result()->HasError());
    EXPECT_EQ(bones->ElementalDungeonProgress->ChapterUnlocked, 2);
    EXPECT_EQ(bones->ElementalDungeonProgress->StageUnlocked, 1);
    // From stage 1 of chapter 2, four calls reach stage 5 and the fifth reaches 6. The last three
    // succeed but move nothing, because there is no third chapter.
    for (int stage = 0; stage < 8; ++stage) ASSERT_FALSE(api->LevelUpStage(bones).Result()->HasError());
    EXPECT_EQ(bones->ElementalDungeonProgress->StageUnlocked, 6) << "One past the last stage, and no further";

    // Sent as requests, since the client calls above pass no amount. A step of 0 or -3 would not
    // advance, and INT32_MAX added to a stage would overflow.
    for (const int32_t amount : {0, -3, INT32_MAX}) {
        const auto request = Make<LevelUpDungeonStageRequest>();
        request->DungeonDefinitionId = Spirits;
        request->LevelUpAmount = amount;
        EXPECT_TRUE(Send(PROGRESS_DUNGEON, request)->HasError()) << amount;
    }
    EXPECT_EQ(Model(Spirits)->ElementalDungeonProgress->StageUnlocked, 1);
    EXPECT_EQ(Table<ElementalDungeonProgress>().Get(Model(Spirits)->ElementalDungeonProgress->Id)->StageUnlocked, 1);
}

TEST_F(DungeonFeature, WithoutCheatsOnlyAWonStageOpensTheNext) {
    // With cheats on, a stage can be passed without a victory, which is how the test above climbs
    // with nothing won.
    registry.CheatsEnabled = false;
    ASSERT_FALSE(api->Load().Result()->HasError());
    const auto bones = Model(Bones);
    EXPECT_THAT(api->LevelUpStage(bones).Result()->Error, testing::HasSubstr("has not been won"));
    EXPECT_EQ(Table<ElementalDungeonProgress>().Get(bones->ElementalDungeonProgress->Id)->StageUnlocked, 1);

    // Id 11 is chapter 1, stage 1. It allows the step to stage 2; the step after that needs 12,
    // which is not in the set.
    victories->won = {11};
    ASSERT_FALSE(api->LevelUpStage(bones).Result()->HasError());
    EXPECT_EQ(bones->ElementalDungeonProgress->StageUnlocked, 2);
    EXPECT_TRUE(api->LevelUpStage(bones).Result()->HasError()) << "One victory opens one stage";
    EXPECT_EQ(bones->ElementalDungeonProgress->StageUnlocked, 2);
}

}  // namespace

}  // namespace Tarnwick
