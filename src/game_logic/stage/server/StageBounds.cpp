#include "game_logic/stage/server/StageBounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/IVersionContent.h"
#include "data/version_contents/SerializableDataTable.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/AbilityOperations.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/live_ops/shared/LiveOpsEvents.h"
#include "game_logic/stage/server/RowReferences.h"
#include "game_logic/upgradeyard/shared/GraveDefinitions.h"

namespace Tarnwick {

struct LibraryRecordDefinition;

namespace {

/// Rows that no walk for what a battle fields enters: whole stages, which are battles of their own; the set-ups,
/// whose waves are read one by one, each with how often it sends its own; and the bestiary's pages, which name the
/// enemies that they show, not ones that they send.
bool IsEntered(const std::string& table) {
    return !HoldsStages(table) && table != TableOf<StageEnemiesDefinition>() &&
           table != TableOf<LibraryRecordDefinition>();
}

/// Every enemy that a definition names, anywhere in its tree and in the rows that it names, and theirs in turn, at
/// any depth: an enemy's archetype and its actions and reactions, a drop, an objective, an ability. Another enemy's
/// row is not entered: what that one brings is its own.
std::set<int64_t> EnemiesNamed(const IVersionContent& content, const Object& definition) {
    std::set<int64_t> enemies;
    std::set<RowId> entered;
    std::vector<RowId> open;
    const auto take = [&](const Object& object) {
        for (RowId& row : RowsNamedBy(object)) {
            if (row.first == TableOf<EnemyDefinition>()) {
                enemies.insert(row.second);
            } else if (IsEntered(row.first) && entered.insert(row).second) {
                open.push_back(std::move(row));
            }
        }
    };
    take(definition);
    while (!open.empty()) {
        const RowId row = std::move(open.back());
        open.pop_back();
        if (const auto found = content.FindRow(row.first, row.second)) take(*found);
    }
    return enemies;
}

void ForEachObject(const IVersionContent& content, const std::function<void(const Object&)>& visit) {
    DefinitionWalk walk(visit);
    for (const DefinitionType& type : AllowedDefinitionTypes()) {
        const auto table = content.FindTable(type.TableName());
        if (!table) continue;
        for (const auto& row : table->AllRows()) walk.Of(*row);
    }
}

/// Whether a path names the hero's stat `name`, as an ability operation writes it.
bool Names(std::string_view path, std::string_view name) {
    if (path.ends_with('?')) path.remove_suffix(1);
    return path == name || path.ends_with("/" + std::string(name));
}

/// What an operation adds to a stat whose base is `base`: its most, whatever the order of operations.
double Addition(const NumberAbilityOperation& operation, double base) {
    switch (operation.Operation) {
        case NumericCalculation::Add: return std::max(0.0, double{operation.Value});
        case NumericCalculation::AddDefaultPercent: return std::max(0.0, base * operation.Value / 100);
        default: return 0;
    }
}

/// The battle adds its gold up in single floats, thousands of times, and reports the whole part: a thousandth more
/// than the exact sum.
constexpr double FloatSumAllowance = 1.001;

/// The battle steps at a fixed 60 Hz; its clock may lag the frames a little where a frame ran late and was caught
/// up. The debug speeds of the pause window are a developer's alone.
constexpr double FramesPerSecond = 60 * 1.5;

int64_t Whole(double value) {
    if (!(value < 9e18)) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(std::floor(std::max(0.0, value)));
}

}  // namespace

StageBounds::StageBounds(const IVersionContent& content) : content(content) {}

const StageBounds::Bonuses& StageBounds::Gold() {
    if (gold) return *gold;
    Bonuses bonuses;
    const auto heroes = content.GetAll<PlayerDefinition>();
    double hero = heroes.empty() ? 1 : 0;
    for (const auto& player : heroes) hero = std::max(hero, double{player->GoldGainMultiplier});
    // Which grave bonus is the gold's only the battle's view knows: the largest share that any grave gives serves.
    double grave = 0;
    for (const auto& bonus : content.GetAll<GraveBonusDefinition>()) {
        if (bonus->RecalculateToPercent) grave = std::max(grave, double{bonus->ValuePerLevel} * bonus->MaxLevel);
    }
    // Every operation on the gold stats, of an ability, a gear, a rune, a skin or a building, given at once; one of
    // an ability that may be taken again and again counts with each pick.
    std::set<const Object*> repeatable;
    for (const auto& ability : content.GetAll<AbilityDefinition>()) {
        if (ability->TrackCapacity) continue;
        for (const auto& operation : ability->Operations) repeatable.insert(operation.GetObject());
    }
    double added = 0;
    double multiplied = 1;
    double set = 0;
    ForEachObject(content, [&](const Object& object) {
        if (const auto* rare = dynamic_cast<const EventEnemyRareSpawn*>(&object)) {
            bonuses.RareEnemies.emplace_back(rare->Enemy.DefinitionId,
                                             static_cast<double>(std::max(0, rare->MaxPerStage)));
            return;
        }
        const auto* operation = dynamic_cast<const NumberAbilityOperation*>(&object);
        if (!operation) return;
        const bool again = repeatable.contains(&object);
        if (Names(operation->Path, "GoldGainMultiplier")) {
            if (operation->Operation == NumericCalculation::Multiply)
                multiplied *= std::max(1.0, double{operation->Value});
            if (operation->Operation == NumericCalculation::Set) set = std::max(set, double{operation->Value});
            (again ? bonuses.GoldGainPerPick : added) += Addition(*operation, std::max(hero, 1.0));
        } else if (Names(operation->Path, "GoldToAdd")) {
            bonuses.GoldPerPick = std::max(bonuses.GoldPerPick, Addition(*operation, 0));
        }
    });
    bonuses.GoldGain = (std::max(hero, set) + grave + added) * multiplied;
    bonuses.GoldGainPerPick *= multiplied;
    return *(gold = bonuses);
}

void StageBounds::AddDrops(Waves& waves, int64_t enemyId, double count) const {
    const auto enemy = content.Find<EnemyDefinition>(enemyId);
    if (!enemy) return;
    for (const auto& item : enemy->DefaultDrops) {
        const auto drop = content.Find(item.Drop);
        if (!drop) continue;
        switch (drop->DropType) {
            case DropType::GoldDrop:
            case DropType::BossDrop: waves.GoldPastCaps += count * std::max(0, item.Value); break;
            case DropType::AbilityDrop:
            case DropType::CrateAbilityDrop: waves.AbilityPicks += count * std::max(1, item.Value); break;
            default: break;
        }
    }
}

StageBounds::Waves StageBounds::WavesOf(int64_t setupId) const {
    Waves waves;
    const auto setup = content.Find<StageEnemiesDefinition>(setupId);
    if (!setup) return waves;
    waves.Endless = setup->Endless;
    const int64_t objectives = std::ssize(content.GetAll<ObjectiveDefinition>());
    const auto counted = [&](const EnemyWaveSpawn& spawn) {
        const double count = std::ceil(std::max(0.0F, spawn.SpawnMultiplier));
        AddDrops(waves, spawn.Enemy.DefinitionId, count);
        waves.Counted[spawn.Enemy.DefinitionId] += count;
    };
    const auto endless = [&](const EnemyWaveSpawn& spawn) {
        Waves own;
        AddDrops(own, spawn.Enemy.DefinitionId, 1);
        if (own.GoldPastCaps > 0 || own.AbilityPicks > 0) waves.Unbounded = true;
        waves.Fielded.insert(spawn.Enemy.DefinitionId);
    };
    bool hasObjectives = false;
    for (const auto& wave : setup->StageWaves) {
        if (!wave) continue;
        waves.Count += 1;
        waves.Seconds += std::max(0.0F, wave->Duration);
        if (As<MinigameWaveDefinition>(wave)) waves.Minigames += 1;
        const auto spawning = As<ISpawningWave>(wave);
        if (!spawning) continue;
        std::ranges::for_each(spawning->Enemies, endless);
        for (const auto& elite : spawning->EliteEnemies) {
            if (elite) std::ranges::for_each(elite->Enemies, counted);
        }
        if (const auto boss = As<BossWaveDefinition>(wave)) {
            waves.Bosses += 1;
            AddDrops(waves, boss->Boss.Enemy.DefinitionId, 1);
            waves.Counted[boss->Boss.Enemy.DefinitionId] += 1;
            waves.UnclockedSeconds += std::max(0.0F, wave->Duration);
        }
        if (const auto killAll = As<KillAllWaveDefinition>(wave)) {
            waves.KillCounts +=
                static_cast<double>(std::max<int64_t>(0, killAll->KillAmount)) + std::max(0, setup->MaxEnemies);
            waves.UnclockedSeconds += std::max(0.0F, wave->Duration);
        }
        if (const auto objective = As<ObjectiveWaveDefinition>(wave)) {
            std::ranges::for_each(objective->GuardianEnemies, counted);
            // Each objective finished may leave a chest.
            waves.AbilityPicks += static_cast<double>(objectives);
            // What its actions spawn comes as the waves' batches do.
            for (const auto& actions : {&objective->SpawnObjectiveAction, &objective->TriggerAction}) {
                for (const auto& action : *actions) {
                    if (action) waves.Fielded.merge(EnemiesNamed(content, *action));
                }
            }
            hasObjectives = true;
        }
        if (const auto heist = As<HeistWaveDefinition>(wave)) {
            const auto safe = content.Find(heist->SafeDefinition);
            for (const auto& item : safe ? safe->Drops : std::vector<DropMappedItem>{}) {
                const auto drop = content.Find(item.Drop);
                if (drop && (drop->DropType == DropType::GoldDrop || drop->DropType == DropType::BossDrop))
                    waves.GoldPastCaps +=
                        static_cast<double>(std::max(0, heist->NumberOfSafes)) * std::max(0, item.Value);
            }
        }
    }
    AddSummons(waves, *setup, hasObjectives);
    return waves;
}

void StageBounds::AddSummons(Waves& waves, const StageEnemiesDefinition& setup, bool objectives) const {
    // What the waves name in a way that their reading above does not know comes as their batches do.
    for (const int64_t enemy : EnemiesNamed(content, setup)) {
        if (!waves.Counted.contains(enemy)) waves.Fielded.insert(enemy);
    }
    if (objectives) {
        for (const auto& objective : content.GetAll<ObjectiveDefinition>())
            waves.Fielded.merge(EnemiesNamed(content, *objective));
    }
    std::vector<int64_t> from(waves.Fielded.begin(), waves.Fielded.end());
    for (const auto& [enemy, count] : waves.Counted) from.push_back(enemy);
    AddSummoned(waves.Fielded, std::move(from));
}

void StageBounds::AddSummoned(std::set<int64_t>& fielded, std::vector<int64_t> from) const {
    std::set<int64_t> walked;
    while (!from.empty()) {
        const int64_t next = from.back();
        from.pop_back();
        if (!walked.insert(next).second) continue;
        const auto enemy = content.Find<EnemyDefinition>(next);
        if (!enemy) continue;
        // An enemy that calls its own kind brings it as a batch does, a boss's as well.
        for (const int64_t summoned : EnemiesNamed(content, *enemy)) {
            fielded.insert(summoned);
            from.push_back(summoned);
        }
    }
}

const std::set<int64_t>& StageBounds::FieldedByStage(const StageDefinition& stage) {
    const auto known = byStage.find(stage.Id);
    if (known != byStage.end()) return known->second;
    // The events' rare enemies come through the queue as well, and so do those that the stage's own rows name (its
    // scenes, its battle settings), with what they summon.
    std::set<int64_t> fielded = EnemiesNamed(content, stage);
    for (const auto& [enemy, most] : Gold().RareEnemies) fielded.insert(enemy);
    AddSummoned(fielded, {fielded.begin(), fielded.end()});
    return byStage.emplace(stage.Id, std::move(fielded)).first->second;
}

std::optional<double> StageBounds::Passes(const Waves& waves, double seconds) {
    if (!waves.Endless) return 1.0;
    if (!(waves.Seconds > 0) || !(seconds >= 0) || !std::isfinite(seconds)) return std::nullopt;
    return std::floor(seconds / waves.Seconds) + 1;
}

const StageBounds::Waves& StageBounds::WavesOfStage(const StageDefinition& stage) {
    return WavesOfSetup(stage.EnemySetup.DefinitionId);
}

const StageBounds::Waves& StageBounds::WavesOfSetup(int64_t setup) {
    const auto known = bySetup.find(setup);
    return known != bySetup.end() ? known->second : bySetup.emplace(setup, WavesOf(setup)).first->second;
}

std::optional<int64_t> StageBounds::MostGold(const StageDefinition& stage, double seconds) {
    const Waves& waves = WavesOfStage(stage);
    const auto passes = Passes(waves, seconds);
    if (waves.Unbounded || !passes) return std::nullopt;
    const auto global = content.Find(stage.Configuration);
    const double cap = std::max(0, stage.GoldCapPerWave);
    const double rush = global ? std::max(0.0F, global->GoldRush.GoldCapacityMultiplier) : 0;
    const auto xp = global ? content.Find(global->XpTable) : nullptr;

    // The cap is filled again at the start and after every pause, and a battle resumed after a wave starts afresh:
    // at most once a wave, and once more.
    const double windows = *passes * static_cast<double>(waves.Count) + 1;
    // A drop's coins count as many times over as the stage's drops do.
    const double drops = std::max(1.0, double{stage.GoldDropSettings.GlobalMultiplier});
    double collected = cap * windows + *passes * waves.GoldPastCaps * drops;
    if (stage.GoldRushOnEnd) collected += rush * cap;
    // The events' rare enemies come a few times a battle, and again in a resumed one.
    const Bonuses& bonuses = Gold();
    Waves rare;
    for (const auto& [enemy, most] : bonuses.RareEnemies) AddDrops(rare, enemy, most * windows);
    collected += rare.GoldPastCaps * drops;
    const double picks =
        static_cast<double>(xp ? std::max(0, xp->MaxLevel) : 0) + *passes * waves.AbilityPicks + rare.AbilityPicks;
    const double gain = bonuses.GoldGain + bonuses.GoldGainPerPick * picks;
    // The end minigame, and one within the waves, pay at most their limit each.
    const double minigames = (1 + *passes * static_cast<double>(waves.Minigames)) *
                             std::ceil(double{stage.GoldDropSettings.GlobalMultiplier} * cap * std::max(1.0, rush));
    return Whole((collected * gain + picks * bonuses.GoldPerPick) * FloatSumAllowance + minigames);
}

std::optional<StageBounds::Kills> StageBounds::MostKills(const StageDefinition& stage, double seconds) {
    const Waves& waves = WavesOfStage(stage);
    const auto passes = Passes(waves, seconds);
    if (!passes || !(seconds >= 0)) return std::nullopt;
    const auto setup = content.Find(stage.EnemySetup);
    // Every enemy comes through the battle's queue and counts against the main set-up's cap, but for the elites,
    // guardians and bosses; the end's gold rush fields its own waves, or the game's, once.
    const double cap = setup ? std::max(0, setup->MaxEnemies) : 0;
    std::vector<std::pair<const Waves*, double>> parts{{&waves, *passes}};
    const auto global = content.Find(stage.Configuration);
    const int64_t rushSetup = !stage.OptionalGoldRushSetup.IsEmpty() ? stage.OptionalGoldRushSetup.DefinitionId
                              : global && stage.GoldRushOnEnd        ? global->GoldRush.GlobalGoldRush.DefinitionId
                                                                     : 0;
    if (rushSetup != 0) parts.emplace_back(&WavesOfSetup(rushSetup), 1.0);
    double unclocked = 0;
    double killCounts = 0;
    std::map<int64_t, double> counted;
    std::set<int64_t> fielded;
    for (const auto& [part, times] : parts) {
        unclocked += times * part->UnclockedSeconds;
        killCounts += times * part->KillCounts;
        fielded.insert(part->Fielded.begin(), part->Fielded.end());
        for (const auto& [enemy, count] : part->Counted) counted[enemy] += times * count;
    }
    const std::set<int64_t>& ofStage = FieldedByStage(stage);
    fielded.insert(ofStage.begin(), ofStage.end());
    // The field is filled from the first frame on, and once more after the last.
    const double frames = std::ceil((seconds + unclocked) * FramesPerSecond) + 1;
    const double batches = frames * cap + killCounts;

    Kills kills;
    double total = batches;
    for (const auto& [enemy, count] : counted) total += count;
    kills.Total = Whole(total);
    for (const int64_t enemy : fielded) kills.OfKind[enemy] = Whole(batches);
    for (const auto& [enemy, count] : counted)
        kills.OfKind[enemy] = Whole(static_cast<double>(kills.OfKind[enemy]) + count);
    return kills;
}

std::optional<int64_t> StageBounds::MostBosses(const StageDefinition& stage, double seconds) {
    const Waves& waves = WavesOfStage(stage);
    const auto passes = Passes(waves, seconds);
    if (!passes) return std::nullopt;
    return Whole(*passes * static_cast<double>(waves.Bosses));
}

}  // namespace Tarnwick
