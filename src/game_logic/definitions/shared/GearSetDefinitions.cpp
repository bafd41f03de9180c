/*
 * Tells the type system which fields the shared settings of each gear set carry, and turns a Dino
 * snack type into a colour, a drop type and a display name. Each Describe hands its fields to a
 * TypeBuilder, and a number that starts at something other than zero in the header gets the same
 * value here through Default. The snack helpers keep no state, so they can be called in any order.
 */
#include "game_logic/definitions/shared/GearSetDefinitions.h"

#include "runtime/Errors.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "services/texts/LocalizationExtensions.h"

namespace Tarnwick {

void ShieldRegenerationSettings::Describe(TypeBuilder<ShieldRegenerationSettings> type) {
    type.Fields(FIELD(HealthPercentAmount), FIELD(RechargeCooldown), FIELD(PercentOfShieldPerSecond));
}

void SnackDropDefinition::Describe(TypeBuilder<SnackDropDefinition> type) {
    type.Fields(FIELD(SnackType), FIELD(DropCooldown), FIELD(DropDefinition), FIELD(DropChancePercents));
}

// GreenHealthRegen and BlueShield are the two fields that the header fills with a ready-made
// object, and the same two carry KeepsInitial. Keep the two places in step.
void DinoSetDefinition::Describe(TypeBuilder<DinoSetDefinition> type) {
    type.Fields(FIELD(SnackDrops), FIELD(MaxDrops), FIELD(GreenHealthRegen).KeepsInitial(), FIELD(RedSnackAoe),
                FIELD(GiantFamilyDefinition), FIELD(RedAttackSpeedDuration), FIELD(RedAttackSpeedBoost),
                FIELD(BlueShield).KeepsInitial(), FIELD(GiantDefinition));
}

// The result mixes hex codes with a plain colour name: Red gives "#C0532C" but Green gives
// "green". Callers can put it in rich text but can't parse it as hex.
std::string DinoSnacksUtils::GetColor(DinoSnackType snackType) {
    switch (snackType) {
        case DinoSnackType::Red: return "#C0532C";
        case DinoSnackType::Green: return "green";
        case DinoSnackType::Yellow: return "#DBC666";
        case DinoSnackType::Blue: return "#7DA0EE";
    }
    // Reached only by a value outside the four names, such as a number cast to the enum.
    throw ArgumentOutOfRangeException("snackType");
}

// Maps by name rather than by a numeric cast, so the two enums may order their members
// differently. A new snack type needs a case here and in GetColor, or both throw for it.
DropType DinoSnacksUtils::ToDropType(DinoSnackType snackType) {
    switch (snackType) {
        case DinoSnackType::Red: return DropType::DinoRedSnackDrop;
        case DinoSnackType::Green: return DropType::DinoGreenSnackDrop;
        case DinoSnackType::Yellow: return DropType::DinoYellowSnackDrop;
        case DinoSnackType::Blue: return DropType::DinoBlueSnackDrop;
    }
    throw ArgumentOutOfRangeException("snackType");
}

std::string DinoSnacksUtils::GetLocalizedName(DinoSnackType snackType) {
    return LocalizationExtensions::ToLocalized(Format("DinoSnackType/{0}", snackType));
}

void LichLordSetDefinition::Describe(TypeBuilder<LichLordSetDefinition> type) {
    type.Fields(FIELD(LichGuardMinion), FIELD(BoneDrop), FIELD(MaxMinions), FIELD(BonesPerMinion),
                FIELD(RequiredBonesPerStack), FIELD(BasicDropChance).Default(0.1f));
}

// The 10, 20 and 100 repeat the initial values in the header; change both together.
void ShadowSetDefinition::Describe(TypeBuilder<ShadowSetDefinition> type) {
    type.Fields(FIELD(ShadowStateDuration).Default(10), FIELD(ShadowStateCooldown).Default(20),
                FIELD(ShadowStatePointsRequirement).Default(100), FIELD(BonusSpeed), FIELD(BonusArmor),
                FIELD(DropDefinition));
}

void ShamanSetDefinition::Describe(TypeBuilder<ShamanSetDefinition> type) {
    type.Fields(FIELD(AuraDefinition), FIELD(HexDefinition), FIELD(PoisonerRange).Default(5));
}

void VampireSetDefinition::Describe(TypeBuilder<VampireSetDefinition> type) {
    type.Fields(FIELD(RegenPercentPerSecond), FIELD(MaxStacks), FIELD(DropDefinition), FIELD(PoolDuration),
                FIELD(PoolRadius), FIELD(PoolSpawnCooldown), FIELD(MinimumSpawnDistance), FIELD(PoolPrefab),
                FIELD(DamageMultiplier));
}

void WinterSetDefinition::Describe(TypeBuilder<WinterSetDefinition> type) {
    type.Fields(FIELD(SlowPercentAmount), FIELD(MinimumBlizzardRadius), FIELD(StatusTickInterval).Default(0.2f),
                FIELD(Slow), FIELD(BlizzardPrefab), FIELD(AuraDefinition));
}

}  // namespace Tarnwick
