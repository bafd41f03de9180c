// The bonuses of the Shadow set. Their shared numbers are in ShadowSetDefinition.
#pragma once

#include <cstdint>
#include <string>

#include "game_logic/definitions/shared/GearBonus.h"
#include "game_logic/definitions/shared/GearSetDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// The one bonus here built on APassiveGearBonus, and the only one that is not an IGearBonusBattle.
// Like the rest it carries IGearBonusShadowSet, which marks it as part of this set.
struct ShadowStateBonus : APassiveGearBonus, IGearBonusShadowSet, IGearBonusBattleCore {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

// Has no field and so no Describe. Implements both battle interfaces, as do ShadowBonusOnCritical
// and ShadowGeneration.
struct ShadowDrop : AGearBonus, IGearBonusShadowSet, IGearBonusBattle, IGearBonusBattleCore {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

struct ShadowBonusAgainstCurse : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // A whole number of percent, so 15 means 15 percent. Compare DamageBonus below, which is a
    // fraction.
    int32_t BonusDamagePercent = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowBonusAgainstCurse> type);
};

struct ShadowBonusOnCritical : AGearBonus, IGearBonusShadowSet, IGearBonusBattle, IGearBonusBattleCore {
    int32_t EssenceAmount = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowBonusOnCritical> type);
};

struct ShadowDropBonusAmount : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // A whole amount that is added, not a percentage.
    int32_t BonusAmount = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowDropBonusAmount> type);
};

struct ShadowDropCurseMark : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // In percent but not limited to whole numbers, so 2.5 is possible.
    float BonusChancePercent = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowDropCurseMark> type);
};

struct ShadowFormDamageBoost : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // For example, 0.25 is 25 percent, and the description multiplies by 100 to show it. Entering
    // 25 here would be read as 2500 percent.
    float DamageBonus = 0;  // A fraction.

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowFormDamageBoost> type);
};

struct ShadowFormSpeedBoost : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // In percent, so the initial 10 is a tenth. The unit differs from DamageBonus above, and
    // values must not be copied between the two.
    float SpeedBonusPercents = 10;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowFormSpeedBoost> type);
};

struct ShadowFormStatusApply : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // Not mentioned in the description, whose text is fixed.
    Ref<IStatusDefinition> StatusDefinition;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowFormStatusApply> type);
};

struct ShadowGeneration : AGearBonus, IGearBonusShadowSet, IGearBonusBattle, IGearBonusBattleCore {
    // May be fractional, unlike the whole amounts of the drop and critical bonuses.
    float AmountPerSecond = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowGeneration> type);
};

// Kept so that older data loads. In battle these do nothing beyond any core or passive role.

struct ShadowFormCooldownProtection : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // The text is still built, so an old item that carries this bonus can be shown.
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

struct ShadowFormHitProtection : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // Starts at 1, which Describe repeats as the default.
    int32_t Hits = 1;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowFormHitProtection> type);
};

struct ShadowFormRegeneration : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // May be empty. GetDescription checks for that and then shows 0 percent.
    Ref<HealthRegenStatusDefinition> HealthRegen;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowFormRegeneration> type);
};

// Despite the similar name it does not derive from ShadowKillCountdownReduction, and it has no
// kill count of its own.
struct ShadowHellhoundKillCountdownReduction : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    float CooldownReduction = 0;
    Selection<IMinionFamilyDefinition> MinionFamily;
    Selection<IMinionDefinition> Minion;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowHellhoundKillCountdownReduction> type);
};

// Kills appears in the description, while CooldownReduction is data only.
struct ShadowKillCountdownReduction : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    int32_t Kills = 0;
    float CooldownReduction = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowKillCountdownReduction> type);
};

struct ShadowMinionImmunity : AGearBonus, IGearBonusShadowSet, IGearBonusBattle {
    // Supplies the name in the description. Minion below is stored beside it but is not used for
    // the text.
    Selection<IMinionFamilyDefinition> MinionFamily;
    Selection<IMinionDefinition> Minion;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ShadowMinionImmunity> type);
};

// Covers the bonuses kept for older data as well as the current ones.
void RegisterShadowBonuses();

}  // namespace Tarnwick
