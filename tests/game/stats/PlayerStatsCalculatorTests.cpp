/*
 * Checks how base values, upgrades, artifacts and gear combine into an attack and health pair, and
 * what currency ids answer when unset. The flat parts are summed first, one plus the sum of the
 * multipliers scales them, and the product is cut to a whole number within the int32 range.
 */
#include <gtest/gtest.h>

#include "game/stats/PlayerStatsCalculator.h"

namespace Tarnwick {
namespace {

// These ids tie the two sides together: the bonus table names them as attack and health, and an
// upgrade entry under the same id feeds that stat.
constexpr int64_t AttackBonus = 11;
constexpr int64_t HealthBonus = 12;

GraveBonusScriptable Bonuses() {
    GraveBonusScriptable bonuses;
    bonuses.Attack = AttackBonus;
    bonuses.Health = HealthBonus;
    return bonuses;
}

// Artifacts and gear stay at their defaults, which add nothing and scale nothing.
StatSources Sources(int32_t baseAttack, int32_t baseHealth) {
    StatSources sources;
    sources.BaseAttack = baseAttack;
    sources.BaseHealth = baseHealth;
    return sources;
}

void AddUpgrade(StatSources& sources, int64_t bonus, float value) {
    UpgradeValueData data;
    data.definition = bonus;
    data.value = value;
    sources.Upgrades.Add(bonus, data);
}

TEST(PlayerStats, UpgradeYardValuesAreTruncatedTowardZero) {
    struct Case {
        float attackUpgrade;
        float healthUpgrade;
        int32_t attack;
        int32_t health;
    };
    // The upgrade is truncated on its own before it is added: -2.9 becomes -2 and gives 100 - 2 =
    // 98, whereas truncating the sum 97.1 would give 97. Likewise -0.5 becomes 0 and leaves 10,
    // where rounding down would give 9.
    for (const Case& test : {Case{2.9f, -2.9f, 12, 98}, Case{0.99f, 0.f, 10, 100}, Case{-0.5f, 7.2f, 10, 107}}) {
        StatSources sources = Sources(10, 100);
        AddUpgrade(sources, AttackBonus, test.attackUpgrade);
        AddUpgrade(sources, HealthBonus, test.healthUpgrade);
        EXPECT_EQ(PlayerStatsCalculator::CalculateStats(Bonuses(), sources), std::pair(test.attack, test.health))
            << test.attackUpgrade << " " << test.healthUpgrade;
    }
    EXPECT_EQ(PlayerStatsCalculator::CalculateStats(Bonuses(), Sources(10, 100)), std::pair(10, 100))
        << "without an entry the base stands";
}

TEST(PlayerStats, FlatBonusesAddAndTheMultipliersScaleTheirSum) {
    StatSources sources = Sources(60, 1000);
    AddUpgrade(sources, AttackBonus, 10);
    sources.Artifacts = {.Attack = 20, .Health = 0, .AttackMultiplier = 0.1f, .HealthMultiplier = 0};
    sources.Gear = {.Attack = 10, .Health = 50, .AttackMultiplier = 0.2f, .HealthMultiplier = 0};
    // Attack is (60 + 10 + 20 + 10) * (1 + 0.1 + 0.2) = 100 * 1.3 = 130. The multipliers are added
    // to each other, not applied in turn, which would give 132. Health is 1000 + 50 with no
    // scaling.
    EXPECT_EQ(PlayerStatsCalculator::CalculateStats(Bonuses(), sources), std::pair(130, 1050));
    sources.Gear.Attack = 11;
    EXPECT_EQ(PlayerStatsCalculator::CalculateStats(Bonuses(), sources).first, 131) << "131.3 truncated";
}

// The flat sum already passes INT32_MAX by 5 before the factor 1 + 3 is applied. The result is
// held at the limit and does not wrap to a negative number.
TEST(PlayerStats, ProductsBeyondTheRangeStopAtItsEnd) {
    StatSources sources = Sources(INT32_MAX, 1);
    sources.Gear = {.Attack = 5, .Health = 0, .AttackMultiplier = 3, .HealthMultiplier = 0};
    EXPECT_EQ(PlayerStatsCalculator::CalculateStats(Bonuses(), sources).first, INT32_MAX);
}

TEST(CurrencyDefinitions, AnUnsetCurrencyAnswersMinusOne) {
    CurrencyDefinitions currencies;
    currencies.goldCurrency = 1;
    EXPECT_EQ(currencies.GoldCurrencyId(), 1);
    EXPECT_EQ(currencies.GemCurrencyId(), -1);
    EXPECT_EQ(currencies.ChestGoldKeyCurrency(), -1);
}

}  // namespace
}  // namespace Tarnwick
