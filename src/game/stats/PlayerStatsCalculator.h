// The player's attack and health as the home and gear screens show them and as a battle puts them into the hero: the
// base values of the new player, raised by the upgrade yard's attack and health bonuses, the artifacts and the gear.
// Also the authored records that name which grave bonuses and currencies these come from.
#pragma once

#include <cstdint>
#include <utility>

#include "data/version_contents/Selection.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"
#include "platform/assets/Asset.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

/// Which grave bonus of the upgrade yard feeds each stat. The battle view, the gear screen and the power widget each
/// hold one.
class GraveBonusScriptable final : public Asset {
public:
    static void Describe(TypeBuilder<GraveBonusScriptable> type);

    Selection<IGraveBonusDefinition> Attack;
    Selection<IGraveBonusDefinition> Health;
    Selection<IGraveBonusDefinition> ToBossDamage;
    Selection<IGraveBonusDefinition> Regeneration;
    Selection<IGraveBonusDefinition> GoldMultiplier;
    Selection<IGraveBonusDefinition> XpMultiplier;
    Selection<IGraveBonusDefinition> MinionHealth;
    Selection<IGraveBonusDefinition> MinionAttack;
    Selection<IGraveBonusDefinition> Armor;
    Selection<IGraveBonusDefinition> ResurrectionSpeedMultiplier;
    Selection<IGraveBonusDefinition> CollectionRadiusMultiplier;
    Selection<IGraveBonusDefinition> MovementSpeedMultiplier;
    Selection<IGraveBonusDefinition> BonusHexDmg;
    Selection<IGraveBonusDefinition> HexCooldownMultiplier;
};

/// The currencies that the meta screens name; an unset one answers -1.
struct CurrencyDefinitions {
    Selection<ICurrencyDefinition> goldCurrency;
    Selection<ICurrencyDefinition> gemCurrency;
    Selection<ICurrencyDefinition> chestSilverKeyCurrency;
    Selection<ICurrencyDefinition> chestGoldKeyCurrency;

    int64_t GoldCurrencyId() const { return IdOr(goldCurrency); }
    int64_t GemCurrencyId() const { return IdOr(gemCurrency); }
    int64_t ChestSilverKeyCurrency() const { return IdOr(chestSilverKeyCurrency); }
    int64_t ChestGoldKeyCurrency() const { return IdOr(chestGoldKeyCurrency); }

    static void Describe(TypeBuilder<CurrencyDefinitions> type);

private:
    static int64_t IdOr(const Selection<ICurrencyDefinition>& field) {
        return field.IsEmpty() ? -1 : field.DefinitionId;
    }
};

/// What the stats are made of. Absent sources add nothing.
struct StatSources {
    struct Bonuses {
        int32_t Attack = 0;
        int32_t Health = 0;
        float AttackMultiplier = 0;
        float HealthMultiplier = 0;
    };

    int32_t BaseAttack = 0;
    int32_t BaseHealth = 0;
    /// The upgrade yard's values by grave-bonus definition id.
    OrderedMap<int64_t, UpgradeValueData> Upgrades;
    Bonuses Artifacts;
    Bonuses Gear;

    /// The new player's base values from the game data, and the caches of the upgrade yard, artifacts and gear.
    static StatSources Gather();
};

struct PlayerStatsCalculator {
    /// (attack, health): ((artifact multiplier + 1) + gear multiplier) x (base + upgrade + artifact + gear), each
    /// truncated toward zero; results beyond the 32-bit range stop at its ends.
    static std::pair<int32_t, int32_t> CalculateStats(const GraveBonusScriptable& graveBonuses,
                                                      const StatSources& sources);
    static std::pair<int32_t, int32_t> CalculateStats(const GraveBonusScriptable& graveBonuses) {
        return CalculateStats(graveBonuses, StatSources::Gather());
    }
};

void RegisterPlayerStats();

}  // namespace Tarnwick
