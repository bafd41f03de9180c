/*
 * Gathers the numbers behind the player's attack and health from the services in the locator into
 * one StatSources value, then reduces each stat to an integer through one shared formula.
 * Gathering is kept apart from calculating, so CalculateStats works from its arguments alone and
 * gives the same result for the same sources. The field descriptions of the authored records, and
 * their registration, are here too.
 */
#include "game/stats/PlayerStatsCalculator.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/user/shared/UserInitialDefinition.h"
#include "runtime/Numeric.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

namespace {

// An id without an entry in the yard's map adds 0.
int32_t UpgradeOf(const StatSources& sources, const Selection<IGraveBonusDefinition>& bonus) {
    const auto* found = sources.Upgrades.Find(bonus.DefinitionId);
    return found ? Numeric::ToInt(found->value) : 0;
}

int32_t Scaled(int32_t base, int32_t upgrade, int32_t artifactFlat, float artifactMultiplier, int32_t gearFlat,
               float gearMultiplier) {
    // Plain signed addition would be undefined on overflow; these sums stop at the end of the
    // range instead.
    int32_t sum = Numeric::SaturatingAdd(base, upgrade);
    sum = Numeric::SaturatingAdd(sum, artifactFlat);
    sum = Numeric::SaturatingAdd(sum, gearFlat);
    // The multipliers are shares on top of 1, so two absent sources leave the sum unscaled.
    const float multiplier = (artifactMultiplier + 1.f) + gearMultiplier;
    // A float holds whole numbers exactly up to 16,777,216; a larger sum may be rounded before it
    // is multiplied.
    return Numeric::ToInt(multiplier * static_cast<float>(sum));
}

}  // namespace

void GraveBonusScriptable::Describe(TypeBuilder<GraveBonusScriptable> type) {
    type.Base<Asset>().Fields(FIELD(Attack), FIELD(Health), FIELD(ToBossDamage), FIELD(Regeneration),
                              FIELD(GoldMultiplier), FIELD(XpMultiplier), FIELD(MinionHealth), FIELD(MinionAttack),
                              FIELD(Armor), FIELD(ResurrectionSpeedMultiplier), FIELD(CollectionRadiusMultiplier),
                              FIELD(MovementSpeedMultiplier), FIELD(BonusHexDmg), FIELD(HexCooldownMultiplier));
}

void CurrencyDefinitions::Describe(TypeBuilder<CurrencyDefinitions> type) {
    type.Fields(FIELD(goldCurrency), FIELD(gemCurrency), FIELD(chestSilverKeyCurrency), FIELD(chestGoldKeyCurrency));
}

StatSources StatSources::Gather() {
    StatSources sources;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    // Without content or the definition both bases stay 0, and the stats rest on the bonuses
    // alone.
    if (const auto initial = content ? content->FirstOrDefault<UserInitialDefinition>() : nullptr) {
        sources.BaseAttack = initial->InitialPlayerProfile.BaseAttack;
        sources.BaseHealth = initial->InitialPlayerProfile.BaseHealth;
    }
    if (const auto yard = CommonLocator::TryGet<IUpgradeyardApi>()) sources.Upgrades = yard->UpgradeData();
    const auto artifacts = CommonLocator::TryGet<IArtifactManagementApi>();
    // The artifacts can be registered and still answer with no bonuses; both cases leave the zero
    // defaults.
    if (const auto bonuses = artifacts ? artifacts->StatBonuses() : std::nullopt) {
        sources.Artifacts = {.Attack = bonuses->Attack,
                             .Health = bonuses->Health,
                             .AttackMultiplier = bonuses->AttackMultiplier,
                             .HealthMultiplier = bonuses->HealthMultiplier};
    }
    if (const auto gear = CommonLocator::TryGet<IGearManagementApi>()) {
        sources.Gear = {.Attack = gear->AttackBonus(),
                        .Health = gear->HealthBonus(),
                        .AttackMultiplier = gear->AttackMultiplier(),
                        .HealthMultiplier = gear->HealthMultiplier()};
    }
    return sources;
}

std::pair<int32_t, int32_t> PlayerStatsCalculator::CalculateStats(const GraveBonusScriptable& graveBonuses,
                                                                  const StatSources& sources) {
    const auto& artifacts = sources.Artifacts;
    const auto& gear = sources.Gear;
    const int32_t attack = Scaled(sources.BaseAttack, UpgradeOf(sources, graveBonuses.Attack), artifacts.Attack,
                                  artifacts.AttackMultiplier, gear.Attack, gear.AttackMultiplier);
    const int32_t health = Scaled(sources.BaseHealth, UpgradeOf(sources, graveBonuses.Health), artifacts.Health,
                                  artifacts.HealthMultiplier, gear.Health, gear.HealthMultiplier);
    return {attack, health};
}

void RegisterPlayerStats() {
    RegisterTypes<GraveBonusScriptable, CurrencyDefinitions>();
}

}  // namespace Tarnwick
