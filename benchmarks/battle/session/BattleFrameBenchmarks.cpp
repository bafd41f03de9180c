// A whole frame of a battle but for its drawing: the game's own tables and templates on a windowless 80 m arena,
// that many demons and 89 skeletons fighting round the hero. The bare crowd update of the largest of them sets the
// mark. Each run of a benchmark plays its own battle from the start and times the same stretch of it, once the horde
// has closed round the hero, so that repetitions measure the same frames.
#include <DetourCrowd.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <array>
#include <ctime>
#include <limits>

#include "battle/behaviours/UnitTools.h"
#include "battle/factories/IEntityFactory.h"
#include "battle/model/BattleServices.h"
#include "battle/model/Components.h"
#include "battle/model/SetConfigurations.h"
#include "battle/model/StatsCache.h"
#include "battle/systems/DropSyphoningSystem.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "platform/navigation/Crowd.h"
#include "platform/scene/Random.h"
#include "support/allocations/AllocationCount.h"
#include "support/battle/GameTablesBattle.h"

namespace Tarnwick {
namespace {

constexpr int32_t MinionCount = 89;
constexpr int32_t FirstSpawnFrames = 10 * 60;
/// Twelve seconds: the demons, placed 8 to 30 m out, have walked in, and the frame has stopped growing. With 500 of
/// them some 70 stand within 4 m of the hero and 270 within 8 m from then on.
constexpr int32_t ClosingFrames = 12 * 60;
/// Four seconds of the packed fight.
constexpr int32_t TimedFrames = 4 * 60;

/// The battle. Demons and hero are made too tough to fall, so that the fight keeps its size; fallen units are raised
/// again between the timed frames.
class Arena final : public GameTablesBattle {
public:
    /// With `bodiesLie`, a fallen demon's body lies as long as the game's own rules have it lie; with `powerUps`, the
    /// main road's power-ups drop and work as in the game.
    explicit Arena(int32_t enemies, bool bodiesLie = false, bool powerUps = false) : enemyCount(enemies) {
        configuration->SkipPlayerCreation = false;
        const auto global = Row<GlobalBattleDefinition>("MainRoad");
        if (bodiesLie) configuration->DyingTime = global->DyingTime;
        if (powerUps) configuration->PowerUpsConfiguration = Make<PowerUpsConfiguration>(global->PowerUpsDefinition);
        ArmHero(*configuration, "Scythe");
        configuration->PlayerDefinition->Health = 1e9f;
        LayGround(80);

        // One long wave whose own spawns come too slowly to matter: the demons are placed below.
        configuration->Enemies = Make<StageEnemiesDefinition>();
        configuration->Enemies->StageWaves = {Wave(1e6f, 1e6f, Spawn("Imp", 1))};
        configuration->Enemies->SpawnDistance = 30;
        configuration->Enemies->MinSpawnDistance = 8;
        configuration->MaxEnemyDistance = 80;
        CreateSession();
        session->Start();
        // The wave's first spawn arrives after its telegraph, and is one of the demons: more than the index holds
        // would each be left out of it with a warning in every frame.
        for (int32_t frame = 0; frame < FirstSpawnFrames && DemonCount() == 0; ++frame) RunFrames(1);
        // It is as tough as those placed below: a death in the timed frames would measure its burst and its drops.
        auto& manager = *registry->Resolve<IEntityManager>();
        for (const int32_t id : manager.GetListFor<EnemyBehaviourComponent>().EntityIds()) {
            auto& health = manager.GetEntity(id).Get<HealthComponent>();
            health.maxHealth = health.health = std::numeric_limits<int32_t>::max() / 2;
        }

        auto& cache = *registry->Resolve<IStatsCache>();
        cache.InitMinion(*Row<MinionDefinition>("Skeleton"));
        minionStats = cache.MinionsByName.Values().front();
        imp = cache.EnemiesByName.Values().front();
        random.Seed(11);
        RaiseFallen();
        for (int32_t frame = 0; frame < ClosingFrames; ++frame) {
            RaiseFallen();
            Frame();
        }
    }

    /// Tops the demons and the skeletons up to their numbers again.
    void RaiseFallen() {
        auto& factory = *registry->Resolve<IEntityFactory>();
        while (DemonCount() < enemyCount) {
            const Vector3 position = Vector3::FromXZ(random.OnUnitCircle() * random.Range(8.0f, 30.0f));
            Await(factory.CreateEnemy(imp, 1, 1e6f, {position, Vector3::Zero}));
        }
        const auto& minions = registry->Resolve<IEntityManager>()->GetListFor<MinionBehaviourComponent>();
        const Entity hero = registry->Resolve<IPlayerLookup>()->Entity();
        while (minions.Count() < MinionCount) {
            const Vector3 position = Vector3::FromXZ(random.OnUnitCircle() * random.Range(1.0f, 4.0f));
            Await(factory.CreateMinion(minionStats, {position, Vector3::Zero}, hero));
        }
    }

    /// Asks for the figures and bars that raising the fallen demons takes, as the director does behind the window
    /// between waves.
    void AskAheadForFallen() const {
        const IEntityFactory::EnemyBatch batch{imp.Get(), enemyCount - DemonCount()};
        registry->Resolve<IEntityFactory>()->AskAheadForEnemies(std::span(&batch, 1));
    }

    /// Fells every demon and plays on until their bodies and bars are back in their pools.
    void ClearDemons() {
        auto& manager = *registry->Resolve<IEntityManager>();
        for (const int32_t id : manager.GetListFor<EnemyBehaviourComponent>().EntityIds()) {
            const Entity demon = manager.GetEntity(id);
            if (auto* suffered = demon.TryGet<DamageSufferedComponent>()) {
                suffered->damageSuffered = std::numeric_limits<int32_t>::max() / 2;
            } else {
                demon.Add(DamageSufferedComponent{std::numeric_limits<int32_t>::max() / 2, Entity::None, false});
            }
        }
        for (int32_t frame = 0; frame < 3 * 60; ++frame) Frame();
    }

    /// Starts those effects on every demon, as their statuses do.
    void ShowEffects(std::initializer_list<std::string_view> keys) {
        auto& manager = *registry->Resolve<IEntityManager>();
        for (const int32_t id : manager.GetListFor<EnemyBehaviourComponent>().EntityIds()) {
            for (const std::string_view key : keys) UnitTools::StartEffect(manager.GetEntity(id), key);
        }
    }

    /// Deals each of the first `count` demons a blow that fells it, as the bomb's blast does.
    void Fell(int32_t count) {
        auto& manager = *registry->Resolve<IEntityManager>();
        for (const int32_t id : manager.GetListFor<EnemyBehaviourComponent>().EntityIds()) {
            if (count-- <= 0) break;
            const Entity demon = manager.GetEntity(id);
            if (demon.Has<DyingComponent>()) continue;
            if (auto* suffered = demon.TryGet<DamageSufferedComponent>()) {
                suffered->damageSuffered = std::numeric_limits<int32_t>::max() / 2;
            } else {
                demon.Add(DamageSufferedComponent{std::numeric_limits<int32_t>::max() / 2, Entity::None, false});
            }
        }
    }

    /// The hero picks the bomb up, as the drops' collection hands it over.
    void CollectBomb() {
        registry->Resolve<DropSyphoningSystem>()->OnCustomDrop(Entity::None,
                                                               CollectingDropComponent{DropType::BombDrop, 1}, nullptr);
    }

    int32_t Kills() const {
        const auto& progressions = registry->Resolve<IEntityManager>()->GetListFor<ProgressionStateComponent>();
        return progressions.Count() > 0 ? progressions.Values()[0].kills + progressions.Values()[0].killsToAdd : 0;
    }

    int32_t DemonCount() const {
        return registry->Resolve<IEntityManager>()->GetListFor<EnemyBehaviourComponent>().Count();
    }

    int32_t Units() const {
        auto& manager = *registry->Resolve<IEntityManager>();
        return manager.GetListFor<EnemyBehaviourComponent>().Count() +
               manager.GetListFor<MinionBehaviourComponent>().Count() + 1;
    }

    void Frame() {
        Step();
        session->Update(FrameTime::Delta());
    }

private:
    void TestBody() override {}

    int32_t enemyCount;
    Ref<EnemyStats> imp;
    Ref<MinionStats> minionStats;
    RandomStream random;
};

/// The systems of a frame, the scene's own update (the crowd, the bodies, the tweens) included. A warm frame takes
/// no memory from the heap: the run fails if one does.
void BattleFrame(benchmark::State& state) {
    Arena arena(static_cast<int32_t>(state.range(0)));
    int64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        arena.RaiseFallen();
        state.ResumeTiming();
        const int64_t before = AllocationCount();
        arena.Frame();
        allocations += AllocationCount() - before;
    }
    state.counters["units"] = arena.Units();
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations > 0) state.SkipWithError("A warm battle frame allocated.");
}
BENCHMARK(BattleFrame)->Arg(100)->Arg(500)->Iterations(TimedFrames)->Unit(benchmark::kMicrosecond);
/// Forty seconds of the same fight: the rarer turns of a long one, as many strikes ending in one frame or many sounds
/// at once, must not take memory either.
BENCHMARK(BattleFrame)->Name("LongBattle")->Arg(100)->Iterations(40 * 60)->Unit(benchmark::kMicrosecond);

/// The thread's CPU clock, in seconds, so that a busy machine counts less.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// Seconds of the thread's CPU clock that one frame of the arena takes.
double TimedFrame(Arena& arena) {
    const double start = ThreadSeconds();
    arena.Frame();
    return ThreadSeconds() - start;
}

/// The first frame after the battle stood still, as it does under a level-up's window: the window's own frames and the
/// machine's other programs have taken the processor's caches, and the battle's data comes back from memory. Before
/// each timed frame, untimed, a buffer larger than the last level of cache is written through. Timed on the thread's
/// CPU clock; the counters are medians over the runs: that frame (`cold`), the same battle's next frame (`warm`), and
/// the one against the other (`ratio`).
void ColdBattleFrame(benchmark::State& state) {
    Arena arena(static_cast<int32_t>(state.range(0)));
    const auto timed = [&] { return TimedFrame(arena); };
    constexpr size_t FloodBytes = size_t{96} << 20;
    std::vector<uint64_t> flood(FloodBytes / sizeof(uint64_t));
    std::vector<double> cold;
    std::vector<double> warm;
    uint64_t pass = 0;
    for (auto _ : state) {
        arena.RaiseFallen();
        arena.Frame();
        ++pass;
        for (uint64_t& word : flood) word += pass;
        benchmark::DoNotOptimize(flood.data());
        cold.push_back(timed());
        warm.push_back(timed());
        state.SetIterationTime(cold.back());
    }
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values.empty() ? 0.0 : values[values.size() / 2] * 1e6;
    };
    state.counters["cold"] = median(cold);
    state.counters["warm"] = median(warm);
    state.counters["ratio"] = median(warm) > 0 ? median(cold) / median(warm) : 0.0;
}
BENCHMARK(ColdBattleFrame)->Arg(100)->Arg(500)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The frame that carries the behaviour step: every 0.2 s the whole horde and the army think in the one frame that the
/// step's due time falls in. Each run times, on the thread's CPU clock, the twelve frames of one step and takes the
/// slowest, the step's own frame; the counters are the medians over the runs of that frame (`think`), of the other
/// eleven (`rest`), and the one against the other (`ratio`).
void ThinkFrame(benchmark::State& state) {
    constexpr size_t FramesPerStep = 12;
    Arena arena(static_cast<int32_t>(state.range(0)));
    std::vector<double> think;
    std::vector<double> rest;
    for (auto _ : state) {
        std::array<double, FramesPerStep> frames{};
        for (double& frame : frames) {
            arena.RaiseFallen();
            frame = TimedFrame(arena);
        }
        const auto slowest = std::ranges::max_element(frames);
        think.push_back(*slowest);
        for (auto frame = frames.begin(); frame != frames.end(); ++frame) {
            if (frame != slowest) rest.push_back(*frame);
        }
        state.SetIterationTime(*slowest);
    }
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values.empty() ? 0.0 : values[values.size() / 2] * 1e6;
    };
    state.counters["think"] = median(think);
    state.counters["rest"] = median(rest);
    state.counters["ratio"] = median(rest) > 0 ? median(think) / median(rest) : 0.0;
}
BENCHMARK(ThinkFrame)->Arg(100)->Arg(500)->Iterations(40)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// A wave that starts after a cleared one: the demons of the last, fallen and given back to their pools, and as many
/// made again in one frame, as the director makes a wave's demons back to back.
void WaveStart(benchmark::State& state) {
    Arena arena(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        arena.ClearDemons();
        state.ResumeTiming();
        arena.RaiseFallen();
    }
}
BENCHMARK(WaveStart)->Arg(60)->Iterations(200)->Unit(benchmark::kMicrosecond);

/// As WaveStart, where each demon of the last wave had been slowed and frozen before it fell, as the staff's blows do:
/// their figures come back from the pools with those effects beneath them.
void WaveStartAfterStatuses(benchmark::State& state) {
    Arena arena(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        arena.ShowEffects({"Slow", "FreezeEffect"});
        arena.ClearDemons();
        state.ResumeTiming();
        arena.RaiseFallen();
    }
}
BENCHMARK(WaveStartAfterStatuses)->Arg(60)->Iterations(200)->Unit(benchmark::kMicrosecond);

/// A wave's start on figures and bars that rested out of the cache, as a wave's do that arrives long after the last one
/// went or onto the fills of the loading: a buffer larger than the last level of cache is written through before each
/// timed start, and with `askAhead` the figures and bars are asked for after it, untimed, as the director asks for a
/// wave's start in the frames of the window before it. Timed on the thread's CPU clock; `median` is the median start
/// over the runs.
void TimeColdWaveStart(benchmark::State& state, bool askAhead) {
    Arena arena(static_cast<int32_t>(state.range(0)));
    constexpr size_t FloodBytes = size_t{96} << 20;
    std::vector<uint64_t> flood(FloodBytes / sizeof(uint64_t));
    std::vector<double> starts;
    uint64_t pass = 0;
    for (auto _ : state) {
        arena.ClearDemons();
        ++pass;
        for (uint64_t& word : flood) word += pass;
        benchmark::DoNotOptimize(flood.data());
        if (askAhead) arena.AskAheadForFallen();
        const double start = ThreadSeconds();
        arena.RaiseFallen();
        starts.push_back(ThreadSeconds() - start);
        state.SetIterationTime(starts.back());
    }
    std::ranges::sort(starts);
    state.counters["median"] = starts.empty() ? 0.0 : starts[starts.size() / 2] * 1e6;
}

/// As WaveStart, with the figures and bars out of the cache.
void ColdWaveStart(benchmark::State& state) {
    TimeColdWaveStart(state, false);
}
BENCHMARK(ColdWaveStart)->Arg(60)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// As ColdWaveStart, with the figures and bars asked for before the start.
void AskedAheadWaveStart(benchmark::State& state) {
    TimeColdWaveStart(state, true);
}
BENCHMARK(AskedAheadWaveStart)->Arg(60)->Iterations(100)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// A bomb's blast in a packed fight: that many of 150 demons fall in one frame, their bodies lie as long as the game's
/// bodies lie, and go in one frame: their bursts, their drops and their bodies back to the pools. Timed, on the
/// thread's CPU clock so that a busy machine counts less, is the frame in which they go. The counters are medians over
/// the runs: that frame (`gone`), the slowest of the six frames after it (`after`), the frame in which they fell
/// (`fell`), a frame just before it (`ordinary`), what each body adds to the frame in which they go (`perBody`);
/// `allocations` is the mean of that frame's once warm, after the first run, and `firstAllocations` the first run's,
/// whose bodies are the first of the arena to go and whose drops the first to lie.
void MassDeath(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    Arena arena(150, true);
    const auto timed = [&] { return TimedFrame(arena); };
    std::vector<double> fell;
    std::vector<double> ordinary;
    std::vector<double> gone;
    std::vector<double> after;
    int64_t allocations = 0;
    int64_t firstAllocations = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        arena.RaiseFallen();
        for (int32_t frame = 0; frame < 30; ++frame) arena.Frame();
        ordinary.push_back(timed());
        arena.Fell(count);
        const int32_t standing = arena.DemonCount();
        fell.push_back(timed());
        // The frame that takes the bodies away is the first with fewer demons.
        double last = 0;
        for (int32_t frame = 0; frame < 3 * 60 && arena.DemonCount() == standing; ++frame) {
            const int64_t before = AllocationCount();
            last = timed();
            if (arena.DemonCount() == standing) continue;
            int64_t& counted = runs == 0 ? firstAllocations : allocations;
            counted += AllocationCount() - before;
        }
        ++runs;
        gone.push_back(last);
        state.SetIterationTime(last);
        double slowest = 0;
        for (int32_t frame = 0; frame < 6; ++frame) slowest = std::max(slowest, timed());
        after.push_back(slowest);
    }
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values.empty() ? 0.0 : values[values.size() / 2] * 1e6;
    };
    state.counters["gone"] = median(gone);
    state.counters["after"] = median(after);
    state.counters["fell"] = median(fell);
    state.counters["ordinary"] = median(ordinary);
    state.counters["perBody"] = (median(gone) - median(ordinary)) / count;
    state.counters["allocations"] = runs > 1 ? static_cast<double>(allocations) / static_cast<double>(runs - 1) : 0.0;
    state.counters["firstAllocations"] = static_cast<double>(firstAllocations);
}
BENCHMARK(MassDeath)->Arg(116)->Iterations(30)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// As MassDeath, where the bodies lie out of the cache as they go, as a crowd's do in the game, whose other work has
/// had the caches while they lay: before the frame in which they go, and before an ordinary frame just before the
/// blast, untimed, a buffer larger than the last level of cache is written through. The first run finds how many frames
/// the bodies lie; a run is timed only where the frame after the flood is the one in which they go. The counters are
/// medians over the runs: that frame (`gone`), the ordinary frame (`ordinary`), what each body adds (`perBody`).
void ColdMassDeath(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    Arena arena(150, true);
    constexpr size_t FloodBytes = size_t{96} << 20;
    std::vector<uint64_t> flood(FloodBytes / sizeof(uint64_t));
    uint64_t pass = 0;
    const auto flooded = [&] {
        ++pass;
        for (uint64_t& word : flood) word += pass;
        benchmark::DoNotOptimize(flood.data());
        return TimedFrame(arena);
    };
    std::vector<double> ordinary;
    std::vector<double> gone;
    // The frames from the blast's to the one in which the bodies go, once known.
    int32_t lying = 0;
    for (auto _ : state) {
        arena.RaiseFallen();
        for (int32_t frame = 0; frame < 30; ++frame) arena.Frame();
        ordinary.push_back(flooded());
        arena.Fell(count);
        const int32_t standing = arena.DemonCount();
        arena.Frame();
        int32_t frames = 0;
        double last = 0;
        bool timed = false;
        while (arena.DemonCount() == standing && frames < 3 * 60) {
            ++frames;
            timed = frames == lying;
            last = timed ? flooded() : TimedFrame(arena);
        }
        if (lying == 0) lying = frames;
        if (timed && arena.DemonCount() != standing) gone.push_back(last);
        state.SetIterationTime(last);
    }
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values.empty() ? 0.0 : values[values.size() / 2] * 1e6;
    };
    state.counters["gone"] = median(gone);
    state.counters["ordinary"] = median(ordinary);
    state.counters["perBody"] = (median(gone) - median(ordinary)) / count;
    state.counters["timed"] = static_cast<double>(gone.size());
}
BENCHMARK(ColdMassDeath)->Arg(116)->Iterations(30)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// The bomb picked up in a packed fight of that many demons, with the main road's rules: every one of them takes its
/// blow and falls in the frame of the pick-up, which is timed with it on the thread's CPU clock (the silent HUD shows
/// no numbers). The counters are medians over the runs: that frame (`hit`), a frame just before it (`ordinary`), what
/// each demon adds to it (`perBody`); `kills` and `allocations` are the means of that frame's. The bodies are played
/// away untimed.
void BombHit(benchmark::State& state) {
    const auto count = static_cast<int32_t>(state.range(0));
    Arena arena(count, true, true);
    std::vector<double> ordinary;
    std::vector<double> hit;
    int64_t allocations = 0;
    int32_t kills = 0;
    for (auto _ : state) {
        arena.RaiseFallen();
        for (int32_t frame = 0; frame < 30; ++frame) arena.Frame();
        double start = ThreadSeconds();
        arena.Frame();
        ordinary.push_back(ThreadSeconds() - start);
        const int32_t killsBefore = arena.Kills();
        const int64_t before = AllocationCount();
        start = ThreadSeconds();
        arena.CollectBomb();
        arena.Frame();
        hit.push_back(ThreadSeconds() - start);
        allocations += AllocationCount() - before;
        kills += arena.Kills() - killsBefore;
        state.SetIterationTime(hit.back());
        // The bodies lie 1.2 s, then go.
        for (int32_t frame = 0; frame < 2 * 60; ++frame) arena.Frame();
    }
    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values.empty() ? 0.0 : values[values.size() / 2] * 1e6;
    };
    const auto mean = [&](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["hit"] = median(hit);
    state.counters["ordinary"] = median(ordinary);
    state.counters["perBody"] = (median(hit) - median(ordinary)) / count;
    state.counters["kills"] = mean(kills);
    state.counters["allocations"] = mean(static_cast<double>(allocations));
}
BENCHMARK(BombHit)->Arg(116)->Arg(300)->Iterations(30)->UseManualTime()->Unit(benchmark::kMicrosecond);

/// Detour's crowd update alone, for the agents of the largest battle, each as the game steers it: before every update
/// the battle plays its own frame, untimed, and the agents as they then stand are copied into Detour's crowd.
void CrowdOnly(benchmark::State& state) {
    Arena arena(500);
    std::unique_ptr<dtCrowd> detour;
    for (auto _ : state) {
        state.PauseTiming();
        arena.RaiseFallen();
        arena.Frame();
        Crowd::Get().Mirror(detour);
        state.ResumeTiming();
        detour->update(FrameTime::StepSeconds, nullptr);
    }
    int32_t agents = 0;
    for (int32_t i = 0; i < detour->getAgentCount(); ++i) agents += detour->getAgent(i)->active ? 1 : 0;
    state.counters["agents"] = agents;
}
BENCHMARK(CrowdOnly)->Iterations(TimedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tarnwick
