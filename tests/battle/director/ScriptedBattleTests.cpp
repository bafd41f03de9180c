// Whole battles of the game's own tables: with seed and input fixed one runs the same way twice, and one abandoned at
// any moment leaves nothing of its own behind.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "battle/factories/GamePoolManager.h"
#include "battle/model/BattleServices.h"
#include "battle/model/Components.h"
#include "battle/model/GameOverEvent.h"
#include "battle/model/UnitStrategies.h"
#include "battle/visuals/sound/BattleSound.h"
#include "battle/world/NavMeshHelper.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "ecs/IRunContext.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "runtime/SuspendedTasks.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

constexpr int32_t Frames = 60 * 25;

/// Keeps a level-up choice open until the battle ends, and tells when the boss fight begins and the battle is over.
class ChoosingHud final : public SilentHud {
public:
    Task<> TriggerLevelUp(const ProgressionStateComponent&, std::vector<ClassicAbilityOffer>, Ref<IAbilitySelector>,
                          int32_t) override {
        return Choose();
    }
    Task<> TriggerLevelUp(const ProgressionStateComponent&, std::vector<AbilityOffer>, Ref<IAbilitySelector>, int32_t,
                          bool) override {
        return Choose();
    }
    void StartBossFight() override { bossFight = true; }
    void GameOver(const Ref<GameOverEvent>& outcome) override { victory = outcome->Victory; }

    bool keepChoosing = false;
    bool choosing = false;
    bool bossFight = false;
    bool victory = false;

private:
    Task<> Choose() {
        if (!keepChoosing) return CompletedTask();
        choosing = true;
        return choice.GetTask();
    }

    TaskCompletionSource<> choice;
};

/// What is left in the process: suspended tasks, running tweens and scene objects.
struct Remains {
    int tasks = 0;
    int tweens = 0;
    size_t objects = 0;

    static Remains Now() {
        return {SuspendedTaskCount(), Tweens::RunningCount(),
                SceneObject::FindAllAnywhere<Transform>(Inactive::Include).size()};
    }
};

/// The hero with the scythe on a 40 m ground, walking a fixed figure among waves of imps, or facing the pit lord.
class ScriptedBattle final : public GameTablesBattle {
public:
    /// A wave of `waveSeconds` with the imps, or the pit lord's wave; each of 600 s unless said otherwise.
    explicit ScriptedBattle(bool bossWave = false, bool keepChoosing = false, float waveSeconds = 600) {
        hud = choosingHud;
        choosingHud->keepChoosing = keepChoosing;
        // A stage of the main road's rules, made as the battle screen makes it, with waves of its own.
        auto road = AddRoadStage(9001, "Scripted");
        BattleSetup& setup = road.Setup;
        const auto enemies = road.Enemies;
        // The screen starts the battle with the weapon's own tree.
        setup.StartingAbilityTrees = {setup.Loadout.PlayerWeaponDefinition->WeaponTree.GetOrDefault()};
        LayGround(40);
        const EnemyWaveSpawn imps = Spawn("Imp", 3);
        enemies->StageWaves = {Wave(waveSeconds, 1, imps)};
        if (bossWave) {
            const auto boss = Make<BossWaveDefinition>();
            boss->Duration = waveSeconds;
            boss->SpawnSpeed = 1;
            boss->Enemies = {imps};
            boss->Boss = Spawn("PitLord", 1);
            enemies->StageWaves = {boss};
        }
        enemies->SpawnDistance = 12;
        enemies->MinSpawnDistance = 8;
        configuration = BattleConfiguration::CreateInstance(setup);
        configuration->SkipPlayerCreation = false;
        before = Remains::Now();
        // The battle screen's part: its sound manager lives as long as the battle.
        sfxManager = Assets::Instantiate(BattleSfxManager::AssetKey);
        CreateSession();
        session->Start();
    }

    using GameTablesBattle::Abandon;

    Remains before;
    Ref<ChoosingHud> choosingHud = Make<ChoosingHud>();

    /// Steers, runs one frame and gives the digest of the world after it.
    uint64_t Frame(int32_t frame) {
        // Runs in a slow square, with a rest in each corner.
        const int32_t leg = frame / 90 % 4;
        const bool resting = frame % 90 >= 70;
        const Vector2 legs[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        input->direction = resting ? Vector2{} : legs[leg];
        RunFrames(1);
        ++frames;
        return Digest();
    }

    /// False when the time ran out first.
    bool RunUntil(const std::function<bool()>& condition, float seconds) {
        for (int32_t frame = 0; frame < seconds * 60; ++frame) {
            if (condition()) return true;
            Frame(frames);
        }
        return condition();
    }

    /// Where each unit stands and how healthy it is, each drop that lies or is collected, and the hero's kills and
    /// gold.
    uint64_t Digest() const {
        uint64_t hash = 14695981039346656037ull;
        const auto mix = [&](uint64_t value) {
            for (int byte = 0; byte < 8; ++byte) {
                hash ^= (value >> (byte * 8)) & 0xff;
                hash *= 1099511628211ull;
            }
        };
        const auto bits = [](float value) { return uint64_t{std::bit_cast<uint32_t>(value)}; };
        const auto& manager = *registry->Resolve<IEntityManager>();
        for (int32_t id = 0; id < manager.EntityCapacity(); ++id) {
            const Entity entity = manager.GetEntity(id);
            if (!entity.Exists()) continue;
            mix(static_cast<uint64_t>(id));
            if (const auto* placement = entity.TryGet<PlacementComponent>()) {
                for (const float axis : {placement->position.x, placement->position.y, placement->position.z})
                    mix(bits(axis));
            }
            if (const auto* health = entity.TryGet<HealthComponent>()) mix(static_cast<uint64_t>(health->health));
            if (const auto* drop = entity.TryGet<LyingDropComponent>()) {
                mix(static_cast<uint64_t>(drop->dropType));
                mix(static_cast<uint64_t>(drop->numValue));
            }
            if (const auto* drop = entity.TryGet<CollectingDropComponent>()) {
                mix(static_cast<uint64_t>(drop->dropType));
                mix(static_cast<uint64_t>(drop->numValue));
            }
            if (const auto* progress = entity.TryGet<ProgressionStateComponent>()) {
                mix(static_cast<uint64_t>(progress->kills + progress->killsToAdd));
                mix(bits(progress->gold + progress->goldToAdd));
                mix(bits(progress->xp));
            }
        }
        return hash;
    }

    int32_t Kills() const {
        const Entity hero = registry->Resolve<IPlayerLookup>()->Entity();
        const auto* progress = hero.IsNone() ? nullptr : hero.TryGet<ProgressionStateComponent>();
        return progress ? progress->kills + progress->killsToAdd : 0;
    }

    int32_t FrameCount() const { return frames; }

    int32_t EnemyCount() const {
        return static_cast<int32_t>(registry->Resolve<IEntityManager>()->GetListFor<EnemyBehaviourComponent>().Count());
    }
    /// Whether some unit is in the midst of its special action.
    bool IsActing() const {
        const float now = registry->Resolve<IRunContext>()->TotalTime();
        const auto& manager = *registry->Resolve<IEntityManager>();
        for (const int32_t id : manager.GetListFor<UnitSpecialActionComponent>().EntityIds()) {
            const auto& action = manager.GetEntity(id).Get<UnitSpecialActionComponent>();
            if (action.actionLogic && action.data && action.actionLogic->IsInProgress(now, *action.data)) return true;
        }
        return false;
    }
    /// The player's pause, as the pause window makes it.
    bool PauseAfter(int32_t frame) {
        if (frames >= frame && !session->IsPaused()) Await(session->SetPaused(true));
        return session->IsPaused();
    }

private:
    void TestBody() override {}

    int32_t frames = 0;
};

std::vector<uint64_t> PlayOnce(bool bossWave, int32_t& kills) {
    ScriptedBattle battle(bossWave);
    std::vector<uint64_t> digests;
    for (int32_t frame = 0; frame < Frames; ++frame) digests.push_back(battle.Frame(frame));
    kills = battle.Kills();
    return digests;
}

class Replay : public testing::Test {};

TEST_F(Replay, TheSameSeedAndInputGiveTheSameBattleTwice) {
    // The imps' wave, and the pit lord's with his slams, summons and fire.
    for (const bool bossWave : {false, true}) {
        int32_t firstKills = 0;
        int32_t secondKills = 0;
        const std::vector<uint64_t> first = PlayOnce(bossWave, firstKills);
        const std::vector<uint64_t> second = PlayOnce(bossWave, secondKills);
        EXPECT_GT(firstKills, 0) << "The battle is a fight, not a walk";
        for (size_t frame = 0; frame < first.size(); ++frame) {
            ASSERT_EQ(first[frame], second[frame]) << "The battles part at frame " << frame << " boss " << bossWave;
        }
        EXPECT_EQ(firstKills, secondKills);
    }
}

struct Moment {
    const char* name;
    bool bossWave;
    bool keepChoosing;
    float waveSeconds;
    std::function<bool(ScriptedBattle&)> reached;
};

void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

class Abandoned : public Replay, public testing::WithParamInterface<Moment> {};

TEST_P(Abandoned, ABattleAbandonedLeavesNoTaskTweenOrObjectBehind) {
    const Moment& moment = GetParam();
    ScriptedBattle battle(moment.bossWave, moment.keepChoosing, moment.waveSeconds);
    ASSERT_TRUE(battle.RunUntil([&] { return moment.reached(battle); }, 60)) << moment.name << " never came";
    const Remains during = Remains::Now();
    EXPECT_GT(during.objects, battle.before.objects) << "The battle had objects of its own";
    battle.Abandon();
    const Remains after = Remains::Now();
    EXPECT_EQ(after.tasks, battle.before.tasks) << moment.name;
    EXPECT_EQ(after.tweens, battle.before.tweens) << moment.name;
    EXPECT_EQ(after.objects, battle.before.objects) << moment.name;
}

INSTANTIATE_TEST_SUITE_P(
    AtEachMoment, Abandoned,
    testing::Values(
        Moment{"Intro", false, false, 600, [](const ScriptedBattle& battle) { return battle.FrameCount() >= 3; }},
        Moment{"FirstSpawn", false, false, 600, [](const ScriptedBattle& battle) { return battle.EnemyCount() > 0; }},
        Moment{"MidWave", false, false, 600,
               [](const ScriptedBattle& battle) { return battle.FrameCount() >= 60 * 8; }},
        Moment{"LevelUpChoice", false, true, 600,
               [](const ScriptedBattle& battle) { return battle.choosingHud->choosing; }},
        Moment{"Paused", false, false, 600, [](ScriptedBattle& battle) { return battle.PauseAfter(60 * 6); }},
        Moment{"BossFight", true, false, 600,
               [](const ScriptedBattle& battle) { return battle.choosingHud->bossFight; }},
        Moment{"BossAbility", true, false, 600, [](const ScriptedBattle& battle) { return battle.IsActing(); }},
        Moment{"Victory", false, false, 4, [](const ScriptedBattle& battle) { return battle.choosingHud->victory; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tarnwick
