/*
 * Turns global definitions into the records that one battle then changes, rescaling some
 * percentages to fractions and keying each drop by its drop type. Fields that a constructor leaves
 * out keep their header defaults until bonuses or the fight's start fill them.
 */
#include "battle/model/SetConfigurations.h"

#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "runtime/Errors.h"

namespace Tarnwick {

DinoSetConfiguration::DinoSetConfiguration(const DinoSetDefinition& definition)
    : GreenHealthRegen(definition.GreenHealthRegen),
      MaxDrops(definition.MaxDrops),
      FirebombDefinition(definition.RedSnackAoe) {
    for (const auto& snack : definition.SnackDrops) {
        if (snack.SnackType != DinoSnackType::Red && snack.SnackType != DinoSnackType::Green) {
            throw ArgumentOutOfRangeException("SnackType");
        }
        // A drop chance of 25 percent is stored as 0.25. Snack drops start disabled, unlike the
        // power-up drops below.
        SnackDrops.Add(DinoSnacksUtils::ToDropType(snack.SnackType),
                       {false, snack.SnackType, snack.DropChancePercents / 100, snack.DropDefinition.Get()});
    }
}

LichLordSetConfiguration::LichLordSetConfiguration(const LichLordSetDefinition& definition)
    : LichGuardDefinition(definition.LichGuardMinion.GetOrDefault()),
      BoneDrop(definition.BoneDrop),
      MaxMinions(definition.MaxMinions),
      BonesPerMinion(definition.BonesPerMinion) {}

PowerUpsConfiguration::PowerUpsConfiguration(const PowerUpsDefinition& definition)
    : InvulnerabilityShield(definition.InvulnerabilityShield),
      StunStatus(definition.StunStatus),
      ChainStatus(definition.ChainStatus),
      BombBossDamagePercentage(definition.BombBossDamagePercentage * 0.01f),
      TimeStopRadius(definition.TimeStopRadius),
      DropValuePerEnemy(definition.DropValuePerEnemy) {
    for (const auto& drop : definition.PowerUpDrops) {
        // A power-up without a drop type is left out silently, where an unknown snack throws. The
        // threshold is copied without rescaling.
        if (const auto type = PowerUpsUtils::ToDropType(drop.PowerUpType)) {
            PowerUpDrops.Add(*type, {true, drop.PowerUpType, drop.DropThreshold, drop.DropDefinition.Get()});
        }
    }
}

}  // namespace Tarnwick
