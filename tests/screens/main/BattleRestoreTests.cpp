#include <gmock/gmock.h>

#include "framework/core/CommonLocator.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "screens/main/BattleLaunchParameteresManager.h"
#include "support/elemental_dungeons/BlankElementalDungeonsApi.h"
#include "support/framework/FrameworkTest.h"
#include "support/player_profile/BlankPlayerProfileManager.h"
#include "support/stage/BlankStageApi.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The stage service of a player who left a battle of `Stage` unfinished.
class UnfinishedStage final : public BlankStageApi {
public:
    // The same object comes back on every call, so a stage id written into it is what the manager
    // reads next.
    Ref<IActiveStage> ActiveStage() const override { return active; }

    // The type needs its namespace here, since inside the class the plain name means the method
    // above.
    const Ref<Tarnwick::ActiveStage> active = Make<Tarnwick::ActiveStage>();
};

class Wardrobe final : public ISkinWardrobeApi {
public:
    Task<> Load() override { co_return; }
    Task<> EquipSkin(int64_t skinId) override {
        equipped = skinId;
        co_return;
    }
    Task<> AddSkins(std::vector<int64_t>) override { co_return; }
    std::vector<int64_t> GetOwnedSkins() const override { return {equipped}; }
    int64_t GetEquippedSkin() const override { return equipped; }
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}

    int64_t equipped = 0;
};

// The dungeons themselves sit in the inherited `models`, which the fixture's Dungeon helper fills.
class Dungeons final : public BlankElementalDungeonsApi {
public:
    bool AnyDungeonPlayable() const override { return true; }
};

// Grants every requirement, so that no expectation below hangs on a lock.
class AllUnlocked final : public IRequirementCheckerClient {
public:
    bool Evaluate(const Ref<IRequirement>&) override { return true; }
};

class ReachedStage final : public BlankPlayerProfileManager {
public:
    // Only the base progress can be changed; the other modes stay at 1. Scaling read from the
    // wrong mode would therefore give the first stage's numbers and fail the cases further on.
    int32_t StageUnlocked(ProgressMode mode) const override { return mode == ProgressMode::Base ? stage : 1; }
    int32_t ChapterUnlocked(ProgressMode mode) const override { return mode == ProgressMode::Base ? chapter : 1; }

    // Both count from 1, as positions in the progression and in the chapter, not as definition
    // ids.
    int32_t chapter = 1;
    int32_t stage = 1;
};

/// Base chapters 10 and 11 of stages 100-102 and 110-111, each stage with its own scaling; hell chapter 20 with stage
/// 200; dungeon chapter 30 with stage 300; and a live-ops stage 400 in chapter 40.
class BattleRestore : public FrameworkTest {
protected:
    BattleRestore() {
        const auto settings = tables.Add<GameSettingsDefinition>(1);
        settings->BaseChapterProgressionDefinitionId = 1;
        settings->HellChapterProgressionDefinitionId = 2;
        tables.Add<ChapterProgressionDefinition>(1)->Chapters = {10, 11};
        tables.Add<ChapterProgressionDefinition>(2)->Chapters = {20};
        // The settings name progressions 1 and 2 only, so this one is reached through a dungeon.
        // The missing chapter stands before 30, so stage 300 is found only if the search carries
        // on past it.
        tables.Add<ChapterProgressionDefinition>(3)->Chapters = {99, 30};  // 99 is not in the content.
        Chapter(10, {100, 101, 102});
        Chapter(11, {110, 111});
        Chapter(20, {200});
        Chapter(30, {300});
        // No progression lists this chapter, which leaves a running event as the only way to stage
        // 400.
        Chapter(40, {400});
        tables.Add<SkinDefinition>(5, "Hooded");
        tables.Add<SkinDefinition>(6, "Event");
        tables.Add<PlayerWeaponDefinition>(7, "Event staff");

        CommonLocator::Register<IStageApi>(Ref<IStageApi>(stages));
        CommonLocator::Register<ISkinWardrobeApi>(Ref<ISkinWardrobeApi>(wardrobe));
        CommonLocator::Register<IElementalDungeonsApi>(Ref<IElementalDungeonsApi>(dungeons));
        CommonLocator::Register<IPlayerProfileManager>(Ref<IPlayerProfileManager>(profile));
        CommonLocator::Register<IRequirementCheckerClient>(Ref<IRequirementCheckerClient>(Make<AllUnlocked>()));
        wardrobe->equipped = 5;
    }

    // The stage's id serves also as the id of its enemies and as its attack multiplier, with
    // health half a point higher: stage 111 gives 111 and 111.5. A pair of multipliers thus tells
    // which stage it was taken from, and such values are exact in a float, so they can be compared
    // for equality.
    void Chapter(int64_t id, const std::vector<int64_t>& stageIds) {
        auto& chapter = *tables.Add<ChapterDefinition>(id);
        for (const int64_t stageId : stageIds) {
            chapter.StageDefinitions.emplace_back(stageId);
            const auto enemies = tables.Add<StageEnemiesDefinition>(stageId);
            enemies->GlobalAttackScalingMultiplier = static_cast<float>(stageId);
            enemies->GlobalHealthScalingMultiplier = static_cast<float>(stageId) + 0.5F;
            tables.Add<StageDefinition>(stageId)->EnemySetup = stageId;
        }
    }

    /// Dungeon 8 over progression `progression`.
    Ref<ElementalDungeonModel> Dungeon(int64_t progression) {
        // The definition hangs on the model alone and is not added to the tables. Models keep the
        // order of the calls.
        const auto model = Make<ElementalDungeonModel>();
        model->ElementalDungeonDefinition = Make<ElementalDungeonDefinition>();
        model->ElementalDungeonDefinition->Id = 8;
        model->ElementalDungeonDefinition->ChapterProgressDefinitionId = progression;
        dungeons->models.push_back(model);
        return model;
    }

    /// A single-dungeon event of stage 400 that runs now.
    Ref<EventSingleDungeonSettings> LiveOps(int64_t id) {
        const auto event = tables.Add<LiveOpsEventDefinition>(id);
        // A day on either side of the present keeps the event running whatever the date of the
        // test run.
        event->StartDate = DateTime::UtcNow() - TimeSpan::FromDays(1);
        event->EndDate = DateTime::UtcNow() + TimeSpan::FromDays(1);
        const auto settings = Make<EventSingleDungeonSettings>();
        settings->Chapter = 40;
        settings->Stage = 400;
        settings->RareEnemies.push_back(Make<EventEnemyRareSpawn>());
        event->Settings = settings;
        // These are the settings the event itself holds, so a test may still change them after the
        // event is in the tables.
        return settings;
    }

    Ref<BattleLaunchParameters> Restore(int64_t stage) {
        stages->active->Stage = stage;
        return manager->TryRestoreBattleParameters();
    }

    TestTables tables;
    const Ref<UnfinishedStage> stages = Make<UnfinishedStage>();
    const Ref<Wardrobe> wardrobe = Make<Wardrobe>();
    const Ref<Dungeons> dungeons = Make<Dungeons>();
    const Ref<ReachedStage> profile = Make<ReachedStage>();
    // Members are built before the constructor's body registers the services, so the tests rely on
    // the manager looking them up when it is asked, not when it is made.
    const Ref<BattleLaunchParameteresManager> manager = Make<BattleLaunchParameteresManager>();
};

TEST_F(BattleRestore, NoBattleInProgressOrAStageInNoProgressionIsNotOffered) {
    // The active battle exists but still carries its default stage id, which has to count as no
    // battle.
    EXPECT_FALSE(manager->TryRestoreBattleParameters());
    EXPECT_FALSE(Restore(12345)) << "a stage that the content does not hold";
    tables.Add<StageDefinition>(500);
    EXPECT_FALSE(Restore(500)) << "a stage in no chapter";
}

TEST_F(BattleRestore, AProgressionStageComesBackInItsModeWithTheEquippedSkin) {
    // The event runs during both restores below, so the hell stage's empty list comes from its
    // mode and not from a lack of events.
    const auto event = LiveOps(1);
    const auto base = Restore(101);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->Mode, ProgressMode::Base);
    EXPECT_EQ(base->ChapterDefinition->Id, 10);
    // Orders count from 1: 101 is the second of 100, 101 and 102.
    EXPECT_EQ(base->StageOrder, 2);
    ASSERT_TRUE(base->SkinDefinition) << "the resumed battle is fought in the skin that the player wears";
    EXPECT_EQ(base->SkinDefinition->Id, 5);
    EXPECT_THAT(base->EventEnemies, ElementsAre(event->RareEnemies.front()));

    const auto hell = Restore(200);
    ASSERT_TRUE(hell);
    EXPECT_EQ(hell->Mode, ProgressMode::Hell);
    EXPECT_EQ(hell->StageOrder, 1);
    EXPECT_TRUE(hell->EventEnemies.empty()) << "the event's enemies come only to the base chapters";
    ASSERT_TRUE(hell->SkinDefinition);
    EXPECT_EQ(hell->SkinDefinition->Id, 5);
}

TEST_F(BattleRestore, ADungeonStageComesBackWithItsDungeonPassingOverBrokenReferences) {
    // Added first, so that the working dungeon is found only after this one has been passed over.
    Dungeon(404);  // A progression that the content lacks.
    const auto dungeon = Dungeon(3);
    const auto restored = Restore(300);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->Mode, ProgressMode::ElementalDungeon);
    EXPECT_EQ(restored->ElementalDungeonModel, dungeon);
    EXPECT_EQ(restored->ChapterDefinition->Id, 30);
    EXPECT_EQ(restored->StageOrder, 1);
    EXPECT_FALSE(restored->SkinDefinition);
    // The matcher fixes both number and order: the first dungeon's progression fails, then chapter
    // 99 on the way to chapter 30, and nothing else may be logged.
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("Chapter progression definition with id 404 not found"),
                                          HasSubstr("Chapter definition with id 99 not found")));
}

TEST_F(BattleRestore, ALiveOpsStageIsScaledAsTheBaseStageThatThePlayerHasReached) {
    struct Case {
        int32_t chapter, stage;
        float attack;
    };
    const auto event = LiveOps(1);
    for (const auto& [chapter, stage, attack] :
         std::vector<Case>{{2, 2, 111},  // Chapter 2, stage 2.
                           {0, 0, 100},  // Nothing unlocked yet: the first stage of the first chapter.
                           {9, 9, 111},  // Beyond the end: the last stage of the last chapter.
                           {1, 3, 102}}) {
        // Position 2, 2 leads to chapter 11 and its second stage, 111; 1, 3 leads to chapter 10
        // and stage 102. Positions out of range are held to the nearest end, so 9, 9 also gives
        // 111 and 0, 0 gives 100.
        profile->chapter = chapter;
        profile->stage = stage;
        const auto restored = Restore(400);
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->Mode, ProgressMode::LiveOpsDungeon);
        EXPECT_EQ(restored->StageDefinition->Id, 400);
        EXPECT_EQ(restored->ChapterDefinition->Id, 40);
        // Zero marks a stage outside the progressions, whose orders start at 1.
        EXPECT_EQ(restored->StageOrder, 0);
        ASSERT_TRUE(restored->GlobalStatMultiplierOverride);
        EXPECT_EQ(*restored->GlobalStatMultiplierOverride, std::pair(attack, attack + 0.5F))
            << "chapter " << chapter << ", stage " << stage;
        EXPECT_FALSE(restored->PlayerWeapon) << "no override leaves the player's own";
        // Skin 5 is still worn, yet it is not carried into the event's battle.
        EXPECT_FALSE(restored->SkinDefinition);
    }

    // Skin 6 differs from the worn 5, so the result can only have come from the event.
    event->PlayerWeaponModelOverride = 7;
    event->SkinOverride = 6;
    const auto restored = Restore(400);
    ASSERT_TRUE(restored && restored->PlayerWeapon && restored->SkinDefinition);
    EXPECT_EQ(restored->PlayerWeapon->Id, 7);
    EXPECT_EQ(restored->SkinDefinition->Id, 6);
}

}  // namespace
}  // namespace Tarnwick
