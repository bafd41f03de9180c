// The most that a fair battle of a stage can bring home, by the game's definitions, so that a finish reporting more is
// known for forged. Each bound is the battle's own rules at their most generous: every wave's gold cap filled, every
// boss and elite felled with its drop, every level-up spent on gold, with every gold bonus that the hero, the graves,
// the abilities, gear, runes and buildings can give at once; the field filled to its cap again in every frame, and all
// of it felled. Where the data sets no bound (an enemy that comes without end and drops gold past the caps, an endless
// stage of no length), there is none.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "data/version_contents/Fwd.h"

namespace Tarnwick {

using namespace Quorvel;

struct StageDefinition;
struct StageEnemiesDefinition;

class StageBounds {
public:
    explicit StageBounds(const IVersionContent& content);

    /// The most gold that a battle of the stage can collect, the end minigame's included, when it ran `seconds` of
    /// its own clock (which counts only for an endless stage). None where the data sets no bound.
    std::optional<int64_t> MostGold(const StageDefinition& stage, double seconds);
    /// The most bosses that a battle of the stage can fell in `seconds` of its own clock.
    std::optional<int64_t> MostBosses(const StageDefinition& stage, double seconds);

    struct Kills {
        /// Each kind of enemy that the battle can meet; it meets no other.
        std::map<int64_t, int64_t> OfKind;
        int64_t Total = 0;
    };
    /// The most enemies that a battle of the stage can fell in `seconds`, of each kind and in all. The waves fill the
    /// field up to its cap in every frame, summons included, and their elites, guardians and bosses come besides;
    /// the time of the boss fights and of the kill counts, which the battle's clock does not count, is added as
    /// their waves give it. None where the data sets no bound.
    std::optional<Kills> MostKills(const StageDefinition& stage, double seconds);

private:
    /// What the waves of one pass through a stage's set-up bring.
    struct Waves {
        int64_t Count = 0;
        int64_t Bosses = 0;
        /// Felled enemies that come a known number of times: bosses, elites, guardians, safes.
        double GoldPastCaps = 0;
        double AbilityPicks = 0;
        int64_t Minigames = 0;
        double Seconds = 0;
        bool Endless = false;
        /// An enemy that comes without end drops gold or an ability past the caps.
        bool Unbounded = false;
        /// The kinds that come in batches, up to the field's cap, and the summons and spawns that they may bring.
        std::set<int64_t> Fielded;
        /// The enemies that come a known number of times past the cap: elites, guardians, bosses.
        std::map<int64_t, double> Counted;
        /// What the kill counts ask for in all, with the field that is felled at once as each of them ends.
        double KillCounts = 0;
        /// The seconds that the boss fights and the kill counts are meant to take, which the battle's clock leaves out.
        double UnclockedSeconds = 0;
    };
    struct Bonuses {
        double GoldGain = 1;
        /// Gold that one pick of an ability gives at once, the most of any.
        double GoldPerPick = 0;
        /// Gold gain that abilities which may be taken again and again add with each pick.
        double GoldGainPerPick = 0;
        /// The events' rare enemies, each with the most of it that a battle meets.
        std::vector<std::pair<int64_t, double>> RareEnemies;
    };

    Waves WavesOf(int64_t setupId) const;
    const Waves& WavesOfStage(const StageDefinition& stage);
    const Waves& WavesOfSetup(int64_t setupId);
    /// Adds what `count` of an enemy drop past the caps, and the abilities that they offer.
    void AddDrops(Waves& waves, int64_t enemyId, double count) const;
    /// Adds the enemies that those fielded may summon or spawn, and theirs in turn, and those of the objectives and
    /// of whatever else the set-up names.
    void AddSummons(Waves& waves, const StageEnemiesDefinition& setup, bool objectives) const;
    /// Adds to `fielded` every enemy that those `from` can bring in, through anything that their rows name, and theirs
    /// in turn.
    void AddSummoned(std::set<int64_t>& fielded, std::vector<int64_t> from) const;
    /// The kinds that any battle of the stage may field besides its set-ups': the events' rare enemies, those that the
    /// stage's own rows name, and what they summon.
    const std::set<int64_t>& FieldedByStage(const StageDefinition& stage);
    const Bonuses& Gold();
    /// How often the waves run in `seconds`: once, or for an endless stage as many times as fit and one more.
    static std::optional<double> Passes(const Waves& waves, double seconds);

    const IVersionContent& content;
    std::optional<Bonuses> gold;
    std::map<int64_t, Waves> bySetup;
    std::map<int64_t, std::set<int64_t>> byStage;
};

}  // namespace Tarnwick
