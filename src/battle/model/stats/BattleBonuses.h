// What the hero brings into a battle from outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct ActiveStage;
using IActiveStage = ActiveStage;

/// From the upgrade yard. Each is an added fraction: 0.2 means +20 percent.
struct BattleBonuses {
    float BonusBossDmg = 0;
    float RegenPerMinute = 0;
    float BonusGoldMultiplier = 0;
    float BonusXpMultiplier = 0;
    float BonusMinionHp = 0;
    float BonusMinionDmg = 0;
    float Armor = 0;
    float ResurrectionSpeedMultiplier = 0;
    float CollectionRadiusMultiplier = 0;
    float MovementSpeedMultiplier = 0;
    float BonusHexDmg = 0;
    float HexCooldownMultiplier = 0;
};

/// What an interrupted battle restores, from the active stage's record.
struct InitialStats {
    /// The run as the stage service last saved it; with no record, a fresh run.
    static InitialStats From(const IActiveStage* run);

    OrderedMap<int64_t, int32_t> InitialUnlockedAbilities;  // Tree id to the number taken.
    std::optional<int32_t> InitialHealth;                   // Present only when a battle is resumed.
    int32_t InitialGold = 0;
    int32_t InitialReviveCount = 0;
    OrderedMap<int64_t, int32_t> EnemyKills;
    OrderedMap<int64_t, int32_t> CurrencyCollected;
    OrderedMap<int64_t, std::vector<int32_t>> AdvancedUnlocks;  // Tree id to ability ids.
    int64_t PreBattleBoostAbility = 0;

    static void Describe(TypeBuilder<InitialStats> type);
};

}  // namespace Tarnwick
