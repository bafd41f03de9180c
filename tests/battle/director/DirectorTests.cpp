/*
 * Plays the director through its states, from the intro over regular, boss and pause waves to
 * victory or defeat. A test lays out the waves, starts the battle, moves time on by frames and
 * then compares the director's record with what the HUD, the factory and the session wrote down.
 * Moments are pinned by looking shortly before and shortly after they are due. The hero dies by
 * losing the health component, and the player's choices are made by raising battle events
 * directly.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "DirectorFixture.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "support/allocations/AllocationCount.h"

namespace Tarnwick::DirectorTests {
namespace {

using testing::ElementsAre;

class DirectorTest : public DirectorFixture {};

TEST_F(DirectorTest, TheIntroSpawnsTheHeroAndLeadsIntoTheFirstWave) {
    const int64_t imp = EnemyKind("Imp");
    AddWave<RegularWaveDefinition>(20)->Enemies = {Spawn(imp)};
    // Made by hand, since StartBattle would run past the two states that are looked at here one
    // frame at a time.
    director = CreateGameDirector(registry, world.Scheduler);

    RunFrames(1);
    EXPECT_TRUE(IsIn<DirectorInitialState>());
    EXPECT_TRUE(director->IsStateInIntro());
    RunFrames(1);
    EXPECT_TRUE(IsIn<DirectorIntroState>());
    EXPECT_EQ(hud->playerSpawns, 1);
    EXPECT_TRUE(Player().Has<HealthComponent>());

    // Two frames are already spent, one in each state. Another 2.05 s, or 123 frames, carries the
    // intro over its two seconds.
    RunSeconds(DirectorIntroState::INTRO_DELAY + 0.05f);
    EXPECT_TRUE(IsIn<DirectorRegularState>());
    EXPECT_FALSE(director->IsStateInIntro());
    EXPECT_THAT(hud->waveStarts, ElementsAre(std::pair{0, EnemyWaveType::Regular}));
    EXPECT_EQ(Record().currentStageWaveIndex, 0);
}

TEST_F(DirectorTest, ARegularWaveSpawnsItsBatchAtEntryAndAgainAfterEachSpawnSpeed) {
    const int64_t imp = EnemyKind("Imp");
    const auto wave = AddWave<RegularWaveDefinition>(60);
    wave->Enemies = {Spawn(imp, 2)};
    wave->SpawnSpeed = 5;
    StartBattle();
    EXPECT_EQ(LivingEnemies().size(), 2u);
    EXPECT_EQ(Record().enemyCount, 2);
    for (const Entity enemy : LivingEnemies()) EXPECT_TRUE(enemy.Has<DirectorCountedComponent>());

    // The second batch is due 5 s after the first. With the fraction of a second that StartBattle
    // has used, 4.8 s ends just before it and the 0.4 s that follow end after it.
    RunSeconds(4.8f);
    EXPECT_EQ(LivingEnemies().size(), 2u);
    RunSeconds(0.4f);
    EXPECT_EQ(LivingEnemies().size(), 4u);
    EXPECT_EQ(director->EnemiesSpawned, 4);
    // Each stands where the locator put it, facing world forward.
    for (const Placement& placement : factory->enemyPlacements) EXPECT_EQ(placement.orientation, Vector3::Forward);
}

TEST_F(DirectorTest, TheMinimumIsToppedUpAsEnemiesDie) {
    const int64_t imp = EnemyKind("Imp");
    const auto wave = AddWave<RegularWaveDefinition>(60);
    wave->Enemies = {Spawn(imp, 1)};
    // Longer than the wave itself, so no second batch can come and hide the topping up. The batch
    // brings one imp, and the minimum of 3 has to supply the other two.
    wave->SpawnSpeed = 100;
    wave->MinEnemies = 3;
    StartBattle();
    EXPECT_EQ(LivingEnemies().size(), 3u);
    Kill(LivingEnemies().front());
    RunFrames(1);
    EXPECT_EQ(LivingEnemies().size(), 3u);
}

TEST_F(DirectorTest, AWaveReleasesItsElitesRareEnemiesAndMilestonesOnTime) {
    const int64_t imp = EnemyKind("Imp");
    const int64_t ghost = EnemyKind("Ghost");
    auto rare = Make<EventEnemyRareSpawn>();
    rare->Enemy = ghost;
    rare->StageChance = 0;  // Only its guaranteed first appearance, in the stage's last stretch.
    rare->MaxPerStage = 1;
    configuration->EventEnemies = {rare};
    const auto wave = AddWave<RegularWaveDefinition>(40);
    // The wave lists no ordinary enemies and its spawn interval outlasts it, so whatever appears
    // is an elite or the rare enemy.
    wave->SpawnSpeed = 1000;
    const auto elite = Group(imp, 2, 10);
    elite->MarkAsElite = true;
    wave->EliteEnemies = {elite};
    AddWave<WaveDefinitionPause>(0);
    StartBattle();
    ASSERT_EQ(Record().rareEnemies.size(), 1u);
    // A missing plan becomes -1, which fails the first bound below instead of reading an empty
    // optional.
    const float planned = Record().rareEnemies[0].plannedSpawnTime.value_or(-1);
    // The guaranteed appearance lies between a quarter of the 40 s wave, which is 10 s in, and 5 s
    // before its end. The 0.1 s makes up for what StartBattle has already run.
    EXPECT_GE(planned, Record().runTime + 40 * 0.25f - 0.1f);
    EXPECT_LE(planned, Record().aggregatedWaveEndTime - 5);

    // The mark's banner shows at the group's time, once, and counts down the 3 s to its arrival.
    RunSeconds(9.9f);
    EXPECT_TRUE(hud->announced.empty());
    RunSeconds(0.2f);
    EXPECT_THAT(hud->announced, ElementsAre("UI/States/Battle/Announcement/EliteWaveAnnouncement"));
    // This reaches 12.9 s, just short of the arrival at 10 + 3 s; the 0.2 s after the check passes
    // it.
    RunSeconds(2.8f);
    EXPECT_TRUE(manager.GetListFor<EliteComponent>().EntityIds().empty());
    RunSeconds(0.2f);
    EXPECT_EQ(manager.GetListFor<EliteComponent>().EntityIds().size(), 2u);
    // Now 40.1 s have gone by, past the wave's end, so the rare enemy must have come. The banner
    // count still being 1 shows that the elites' arrival did not announce them again.
    RunSeconds(27);
    EXPECT_EQ(hud->announced.size(), 1u);
    EXPECT_THAT(hud->milestones, ElementsAre(30));
    EXPECT_EQ(manager.GetListFor<EventTargetComponent>().EntityIds().size(), 1u);
    EXPECT_EQ(Record().rareEnemies[0].spawnCount, 1);
}

TEST_F(DirectorTest, BehindTheWindowBetweenWavesWhatTheNextWavesStartPlacesIsAskedForAhead) {
    const int64_t imp = EnemyKind("Imp");
    const int64_t ogre = EnemyKind("Ogre");
    configuration->Enemies->MaxEnemies = 6;
    AddWave<RegularWaveDefinition>(3)->Enemies = {Spawn(imp)};
    AddWave<WaveDefinitionPause>(0);
    // Its first batch queues 3 imps; the minimum asks for a second, of which the cap leaves room for 3 imps more.
    const auto next = AddWave<RegularWaveDefinition>(30);
    next->Enemies = {Spawn(imp, 2.5f), Spawn(ogre, 0.4f), Spawn(imp, 1)};
    next->MinEnemies = 7;
    next->SpawnSpeed = 1000;
    StartBattle();
    // Asked during a regular wave, the call must do nothing; only the pause window leaves time to
    // prepare the next wave.
    director->AskAheadForNextWave();
    EXPECT_TRUE(factory->askedAhead.empty());

    RunSeconds(3);
    // The pause does not open while enemies are left, so the field is cleared and then both
    // closing delays are waited out.
    KillAllEnemies();
    RunSeconds(DirectorPrePauseState::WAVE_FINISHED_DELAY + DirectorPrePauseState::LOOT_FINISHED_DELAY + 0.5f);
    ASSERT_TRUE(IsIn<DirectorPauseState>());
    director->AskAheadForNextWave();
    const EnemyStats* imps = statsCache->Enemies.at(imp).Get();
    const EnemyStats* ogres = statsCache->Enemies.at(ogre).Get();
    // Counts are kept by entry and not by enemy kind, so the imps appear twice. The entries add up
    // to 5 + 0 + 1 = 6, the cap of MaxEnemies, and one that yields nothing is still listed with 0.
    EXPECT_THAT(factory->askedAhead,
                ElementsAre(ElementsAre(std::pair{imps, 5}, std::pair{ogres, 0}, std::pair{imps, 1})));

    // Continued, the wave places just those: its first batch as it begins, the rest in the next pass.
    Await(events->WavePauseResumed());
    RunFrames(1);
    EXPECT_EQ(LivingEnemies().size(), 3u);
    RunFrames(1);
    ASSERT_TRUE(IsIn<DirectorRegularState>());
    EXPECT_EQ(LivingEnemies().size(), 6u);
    // The ogre's multiplier of 0.4 was asked for as 0, so none may turn up among the six.
    for (const Entity enemy : LivingEnemies()) EXPECT_EQ(enemy.Get<EnemyBehaviourComponent>().stats.Get(), imps);
}

TEST_F(DirectorTest, AWavesBannersComeInTheOrderOfTheirTimesAndOneTimesInTheOrderGiven) {
    const int64_t imp = EnemyKind("Imp");
    const auto wave = AddWave<RegularWaveDefinition>(40);
    wave->SpawnSpeed = 1000;
    // The flag chooses the mark: true makes an elite group and false a big wave, each with a
    // banner of its own.
    const auto elites = [&](float time, bool elite) {
        auto spawn = Group(imp, 1, time);
        (elite ? spawn->MarkAsElite : spawn->MarkAsBigWave) = true;
        return spawn;
    };
    wave->EliteEnemies = {elites(10, true), elites(5, false)};
    const auto banner = [](auto announcement, float time) {
        announcement->SpawnTime = time;
        return announcement;
    };
    // Both lists are given with the later time first, so neither can simply be played in order.
    // The expected times are 1, 5, 5 and 10 s. At 5 s the big wave and the custom banner meet, and
    // the group's banner goes first.
    wave->Announcements = {banner(Make<CustomAnnouncement>(), 5), banner(Make<GenericAnnouncement>(), 1)};
    StartBattle();
    RunSeconds(11);
    EXPECT_THAT(hud->announced, ElementsAre("UI/States/Battle/Announcement/GenericAnnouncement",
                                            "UI/States/Battle/Announcement/BigWaveAnnouncement",
                                            "UI/States/Battle/Announcement/CustomAnnouncement",
                                            "UI/States/Battle/Announcement/EliteWaveAnnouncement"));
}

TEST_F(DirectorTest, TheLastWaveEndsTheStageInVictoryOnceTheFieldIsClear) {
    const int64_t imp = EnemyKind("Imp");
    AddWave<RegularWaveDefinition>(3)->Enemies = {Spawn(imp)};
    StartBattle();
    // The wave's 3 s are over while its imp still lives, so the director waits in the finalizing
    // state and reports no outcome yet.
    RunSeconds(3);
    EXPECT_TRUE(IsIn<DirectorFinalizingState>());
    EXPECT_TRUE(hud->gameOvers.empty());

    // The berserk rage lasts while enemies are left.
    RunFrames(2);
    EXPECT_TRUE(playerLookup->Stats()->BerserkOn);
    KillAllEnemies();
    // Victory comes only after the field has been clear for the wave's delay and then the loot's,
    // so both are run through with half a second to spare.
    RunSeconds(DirectorPrePauseState::WAVE_FINISHED_DELAY + DirectorPrePauseState::LOOT_FINISHED_DELAY + 0.5f);
    EXPECT_FALSE(playerLookup->Stats()->BerserkOn);
    ASSERT_EQ(hud->gameOvers.size(), 1u);
    EXPECT_TRUE(hud->gameOvers[0]->Victory);
    EXPECT_EQ(hud->gameOvers[0]->Completion, 1);
    EXPECT_GE(hud->gameOvers[0]->TimeElapsed, 3);
}

/// Writes down the targets of each start, as "x,z x,z", and each stop; quiet, it only counts the starts.
class RecordingArrows final : public Component, public IVFXPlayer {
public:
    const std::string& Key() const override { return key; }
    void StartAnimation(const EffectParameter& parameter) override {
        ++Starts;
        // The start is counted before this return, and the text is not built at all, because its
        // strings could take memory from the heap and spoil the allocation count.
        if (Quiet) return;
        std::string targets;
        for (const Vector3 at : std::get<std::vector<Vector3>>(parameter)) {
            // Height is left out: targets at (1, 0, 2) and (3, 0, 4) are written as "1,2 3,4".
            targets += fmt::format("{}{},{}", targets.empty() ? "" : " ", at.x, at.z);
        }
        Calls.push_back(targets);
    }
    void StopAnimation() override { Calls.push_back("stop"); }

    std::string key = EffectsKeys::ARROWS_TO_TARGET_EFFECT;
    std::vector<std::string> Calls;
    bool Quiet = false;
    int32_t Starts = 0;
};

/// The hero's body with recording arrows on it, as the loading gives the hero its arrows.
Ref<RecordingArrows> GiveTheHeroArrows(Entity player) {
    // Needs a hero that has already spawned, so it is called after StartBattle, yet before the
    // wait for the last enemies begins, or the first arrows would go unrecorded.
    const auto visual = SteppedWorld::NewComponent<AVisualComponent>();
    visual->SetEntity(player, player.Get<PlacementComponent>(), true);
    player.Add<AVisualComponent>(visual);
    return visual->GetSceneObject()->AddComponent<RecordingArrows>();
}

TEST_F(DirectorTest, TheWaitForTheLastDemonsPointsTheHerosArrowsAtThemTheNearestFirst) {
    // Demons that held off out of sight, 9 to 31 m from a hero who stood still, kept the wave's end waiting, and
    // nothing on the screen pointed at them.
    const int64_t imp = EnemyKind("Imp");
    AddWave<RegularWaveDefinition>(3)->Enemies = {Spawn(imp, 2)};
    StartBattle();
    const auto arrows = GiveTheHeroArrows(Player());
    RunSeconds(3.1f);
    ASSERT_TRUE(IsIn<DirectorFinalizingState>());
    ASSERT_FALSE(arrows->Calls.empty()) << "The arrows point as the wait begins.";

    // Two are left, the farther one first among the entities.
    std::vector<Entity> demons = LivingEnemies();
    ASSERT_GE(demons.size(), 2u);
    // The wave may have spawned more than its first two in 3 s, so the surplus is killed to leave
    // a known pair.
    for (size_t i = 2; i < demons.size(); ++i) Kill(demons[i]);
    demons.resize(2);
    const Vector3 hero = Player().Get<PlacementComponent>().position;
    // The first in the list is put at 20 and the second at 12, so the order of the entities and
    // the order by distance disagree and only a real sorting gives the expected text.
    demons[0].Get<PlacementComponent>().position = hero + Vector3(0, 0, 20);
    demons[1].Get<PlacementComponent>().position = hero + Vector3(-12, 0, 0);
    RunFrames(1);
    EXPECT_EQ(arrows->Calls.back(), fmt::format("{},{} {},{}", hero.x - 12, hero.z, hero.x, hero.z + 20))
        << "The nearer first.";

    Kill(demons[1]);
    RunFrames(1);
    EXPECT_EQ(arrows->Calls.back(), fmt::format("{},{}", hero.x, hero.z + 20));
    Kill(demons[0]);
    RunFrames(1);
    EXPECT_EQ(arrows->Calls.back(), "stop") << "None left, they are put away.";
    // From here on nothing may be recorded, neither a start nor another stop, while the closing
    // delay runs.
    const size_t calls = arrows->Calls.size();
    RunSeconds(DirectorPrePauseState::WAVE_FINISHED_DELAY + 0.5f);
    EXPECT_EQ(arrows->Calls.size(), calls) << "The loot's pull shows none.";
    EXPECT_EQ(std::ranges::count(arrows->Calls, "stop"), 1);
}

// The arrows follow the demons left every frame for as long as the wait lasts, minutes where they hold off.
TEST_F(DirectorTest, TheArrowsFollowTheDemonsLeftFrameByFrameWithNothingFromTheHeap) {
    const int64_t imp = EnemyKind("Imp");
    AddWave<RegularWaveDefinition>(3)->Enemies = {Spawn(imp, 6)};
    StartBattle();
    const auto arrows = GiveTheHeroArrows(Player());
    arrows->Quiet = true;
    RunSeconds(3.1f);
    ASSERT_TRUE(IsIn<DirectorFinalizingState>());
    const std::vector<Entity> demons = LivingEnemies();
    ASSERT_GE(demons.size(), 2u);
    // Both counts are taken once the wait is under way, so whatever its first frame sets up is not
    // charged to the frames measured.
    const int32_t starts = arrows->Starts;
    const int64_t before = AllocationCount();
    RunFrames(10);
    EXPECT_EQ(AllocationCount() - before, 0);
    // One start for each of the ten frames, which shows that the arrows were really being updated
    // while nothing was allocated.
    EXPECT_EQ(arrows->Starts, starts + 10);
}

TEST_F(DirectorTest, TheLastPauseThrowsAwayTheDropsThatAnObjectiveAskedForAndGathersTheRest) {
    const int64_t imp = EnemyKind("Imp");
    AddWave<RegularWaveDefinition>(3)->Enemies = {Spawn(imp)};
    StartBattle();
    // A bone that the hero's full hands threw back, and a coin.
    const Entity bone = manager.CreateEntity();
    bone.Add(PlacementComponent{{4, 0, 0}, {}});
    bone.Add(LyingDropComponent{DropType::ObjectiveDrop, 1, 40, 0});
    const Entity coin = manager.CreateEntity();
    coin.Add(PlacementComponent{{-4, 0, 0}, {}});
    coin.Add(LyingDropComponent{DropType::GoldDrop, 1, 0, 0});
    RunSeconds(3);
    KillAllEnemies();
    // Only the first delay is waited out, not the loot's, so the coin is caught while it is being
    // gathered.
    RunSeconds(DirectorPrePauseState::WAVE_FINISHED_DELAY + 0.5f);
    EXPECT_TRUE(bone.Has<DestroyedComponent>());
    EXPECT_FALSE(bone.Has<CollectingDropComponent>());
    EXPECT_TRUE(coin.Has<CollectingDropComponent>());
    EXPECT_FALSE(coin.Has<LyingDropComponent>());
    EXPECT_FALSE(coin.Has<DestroyedComponent>());
    EXPECT_FALSE(diagnostics.Contains("LateRemove")) << "Nothing walks the lying drops while the pause gathers them.";
}

TEST_F(DirectorTest, ABossWaveLastsUntilTheBossDies) {
    const int64_t imp = EnemyKind("Imp");
    const int64_t ogre = EnemyKind("Ogre", 500);
    const auto warmUp = AddWave<RegularWaveDefinition>(10);
    // The warning comes 3 s before the 10 s warm-up ends, at 7 s. The first look at 7.5 s finds
    // it, and the next at 10.1 s finds the fight begun.
    configuration->BossWarningPeriod = 3;
    const auto boss = AddWave<BossWaveDefinition>(0);
    boss->Boss = Spawn(ogre);
    boss->Enemies = {Spawn(imp)};
    boss->MinEnemies = 2;
    boss->SpawnSpeed = 1000;
    AddWave<RegularWaveDefinition>(30)->Enemies = {Spawn(imp)};
    StartBattle();
    RunSeconds(7.5f);
    EXPECT_EQ(hud->bossWarnings, 1);
    RunSeconds(2.6f);
    ASSERT_TRUE(IsIn<DirectorBossState>());
    EXPECT_EQ(hud->bossFights, 1);
    const Entity bossEntity = Player().Get<BossFightComponent>().bossEntity;
    EXPECT_EQ(bossEntity.Get<HealthComponent>().health, 500);
    // The boss stands outside the count of ordinary enemies, so Kill will not lower enemyCount for
    // it.
    EXPECT_FALSE(bossEntity.Has<DirectorCountedComponent>());

    // The boss wave has a duration of 0, yet 30 s change nothing: its end hangs on the boss and
    // not on the clock.
    RunSeconds(30);
    EXPECT_TRUE(IsIn<DirectorBossState>());
    Kill(bossEntity);
    // Checked before another frame runs, so the end of the fight has to follow from the death
    // itself; the change of state comes with the next frame. The waves count from 0, which makes
    // the one after the boss number 2.
    EXPECT_THAT(hud->bossesKilled, ElementsAre("Ogre"));
    EXPECT_FALSE(Player().Has<BossFightComponent>());
    RunFrames(1);
    EXPECT_TRUE(IsIn<DirectorRegularState>());
    EXPECT_EQ(Record().currentStageWaveIndex, 2);
}

TEST_F(DirectorTest, TheHerosDeathPausesTheDirectorAndGivingUpIsADefeat) {
    const int64_t imp = EnemyKind("Imp");
    AddWave<RegularWaveDefinition>(60)->Enemies = {Spawn(imp)};
    AddWave<WaveDefinitionPause>(0);
    AddWave<RegularWaveDefinition>(60)->Enemies = {Spawn(imp)};
    StartBattle();
    // Losing the component is the death; the director notices it in the next frame.
    Player().Remove<HealthComponent>();
    RunFrames(1);
    EXPECT_EQ(hud->playerDeaths, 1);
    EXPECT_TRUE(director->IsPlayerDead());
    EXPECT_TRUE(director->Paused);
    EXPECT_EQ(session->pauses, 1);
    const float runTime = Record().runTime;
    // The frames go on running, but the paused director's own time must stand still.
    RunSeconds(1);
    EXPECT_EQ(Record().runTime, runTime);

    Await(events->PlayerGiveUp());
    // Giving up has to release the pause that the death took, or the count would stay at 1.
    EXPECT_EQ(session->pauses, 0);
    ASSERT_EQ(hud->gameOvers.size(), 1u);
    EXPECT_FALSE(hud->gameOvers[0]->Victory);
    EXPECT_FALSE(hud->gameOvers[0]->FirstVictory);
    // The hero fell in the first wave, before the stage's pause was reached, so no part of the
    // stage counts as completed.
    EXPECT_EQ(hud->gameOvers[0]->Completion, 0);
    EXPECT_FALSE(hud->gameOvers[0]->EndgameMinigame);
}

TEST_F(DirectorTest, ARevivedHeroHasFullHealthAndPushesThenStunsTheEnemiesNearby) {
    const int64_t imp = EnemyKind("Imp");
    AddWave<RegularWaveDefinition>(60)->Enemies = {Spawn(imp)};
    PlayerStats& stats = *statsCache->Player;
    stats.ReviveKnockBackRadius = 5;
    stats.ReviveKnockBackForce = 10;
    StartBattle();
    // Lowered before it is taken away, so that the 100 seen after the revival proves a refill and
    // not the old value put back.
    Player().Get<HealthComponent>().health = 1;
    Player().Remove<HealthComponent>();
    RunFrames(1);
    ASSERT_TRUE(director->IsPlayerDead());

    // Only what has a visual is pushed; the push goes by where the visual stands.
    const Vector3 hero = Player().Get<PlacementComponent>().position;
    const Entity near = LivingEnemies().front();
    const auto visual = NewComponent<AVisualComponent>();
    // At 3 m the enemy is inside the radius of 5, and it stands exactly along x, so the whole
    // force of 10 shows up in the velocity's x.
    visual->SetEntity(near, Placement{hero + Vector3(3, 0, 0), Vector3::Forward}, true);
    near.Add<AVisualComponent>(visual);
    // Kept and not awaited, because the push is checked while the revival is still running. The
    // session's pause is gone at once, but the director stays paused until the task completes
    // within the next half second.
    const Task<> revive = events->PlayerRevive();
    ASSERT_TRUE(near.Has<KnockbackComponent>());
    EXPECT_NEAR(near.Get<KnockbackComponent>().remainingVelocity.x, 10, 1e-4f);
    EXPECT_EQ(Player().Get<HealthComponent>().health, 100);
    EXPECT_EQ(session->pauses, 0);
    EXPECT_TRUE(director->Paused);
    RunSeconds(0.5f);
    EXPECT_TRUE(revive.IsCompleted());
    EXPECT_FALSE(director->IsPlayerDead());
    EXPECT_FALSE(director->Paused);
    const float before = Record().runTime;
    RunFrames(1);
    EXPECT_GT(Record().runTime, before);
}

TEST_F(DirectorTest, ADefeatInAStageWithoutPauseOrBossWavesHasReachedNothing) {
    AddWave<RegularWaveDefinition>(60);
    StartBattle();
    // Set by hand as if later waves had been reached. At index 0 a completion of 0 would prove
    // little; here it shows that the index alone earns nothing in a stage without a pause or boss
    // wave.
    Record().aggregatedWaveIndex = 2;
    Player().Remove<HealthComponent>();
    RunFrames(1);
    Await(events->PlayerGiveUp());
    ASSERT_EQ(hud->gameOvers.size(), 1u);
    EXPECT_EQ(hud->gameOvers[0]->Completion, 0);
}

}  // namespace
}  // namespace Tarnwick::DirectorTests
