// A bonus changes a battle's rules or the hero's passive strength. Gear, runes, artifacts and buildings unlock them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// Turns a bonus's key and values into its description. The screens and the battle each supply one.
class IGearBonusLocalizer : public virtual Object {
public:
    using Values = std::vector<std::pair<std::string, std::string>>;

    /// Applied to every value, to colour it for instance.
    std::function<std::string(const std::string&)> VarWrapper = [](const std::string& value) { return value; };

    /// The text of "GearBonus/" + key, with its placeholders filled.
    virtual std::string GetLocalizedDescription(const std::string& key, const Values& values) = 0;
    virtual std::string FormatNum(float num, bool plus, bool percentage) = 0;
    virtual std::string WithAChanceLocalized(float chancePercents) = 0;
    virtual std::string GetBonus(float attackPercents, float healthPercents) = 0;
};

struct AGearBonus : SerializableObject {
    /// One localized line.
    virtual std::string GetDescription(IGearBonusLocalizer& localizer) const = 0;

    static void Describe(TypeBuilder<AGearBonus> type);
};

// The roles by which the battle routes a bonus. A bonus belongs to at most one set.
struct IGearBonusBattle : virtual Object {};
/// Switches on its set's core mechanic.
struct IGearBonusBattleCore : virtual Object {};
struct IGearBonusDinoSet : virtual Object {};
struct IGearBonusLichLordSet : virtual Object {};
struct IGearBonusShadowSet : virtual Object {};
struct IGearBonusShamanSet : virtual Object {};
struct IGearBonusVampireSet : virtual Object {};
struct IGearBonusWinterSet : virtual Object {};

struct IGearBonusUserPassive : virtual Object {
    /// The percents added to attack and to health.
    virtual std::pair<float, float> GetAttackHealthBonus() const = 0;
};

struct APassiveGearBonus : AGearBonus, IGearBonusUserPassive {
    float AttackPercents = 0;
    float HealthPercents = 0;

    std::pair<float, float> GetAttackHealthBonus() const override { return {AttackPercents, HealthPercents}; }

    static void Describe(TypeBuilder<APassiveGearBonus> type);
};

struct AttackBonus : AGearBonus, IGearBonusUserPassive {
    float BonusPercents = 0;
    std::pair<float, float> GetAttackHealthBonus() const override { return {BonusPercents, 0}; }

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<AttackBonus> type);
};

struct HealthBonus : AGearBonus, IGearBonusUserPassive {
    float BonusPercents = 0;
    std::pair<float, float> GetAttackHealthBonus() const override { return {0, BonusPercents}; }

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<HealthBonus> type);
};

struct ElementalBonus : AGearBonus {
    EntityElement Element{};
    float BonusPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<ElementalBonus> type);
};

struct MinionFamilyBonusDamage : AGearBonus, IGearBonusBattle {
    Selection<IMinionFamilyDefinition> MinionFamily;
    float BonusPercents = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<MinionFamilyBonusDamage> type);
};

struct PlayerDamageReductionBonus : AGearBonus, IGearBonusBattle {
    float BonusReduction = 0;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<PlayerDamageReductionBonus> type);
};

/// Its operations are applied when a battle is set up.
struct OperationBonus : AGearBonus, IGearBonusBattle {
    std::string CustomDescriptionTextId;  // What stands in {{double braces}} is shown as a value.
    std::vector<Ref<IAbilityOperation>> Operations;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<OperationBonus> type);
};

struct AStatusChanceBonus : AGearBonus, IGearBonusBattle {
    Ref<IStatusDefinition> Status;
    float ChancePercents = 100;

    static void Describe(TypeBuilder<AStatusChanceBonus> type);
};

struct MinionStatusOnAttack : AStatusChanceBonus {
    Selection<IMinionDefinition> Minion;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<MinionStatusOnAttack> type);
};

struct MinionFamilyStatusOnAttack : AStatusChanceBonus {
    Selection<IMinionFamilyDefinition> MinionFamily;

    std::string GetDescription(IGearBonusLocalizer& localizer) const override;

    static void Describe(TypeBuilder<MinionFamilyStatusOnAttack> type);
};

/// The status goes to the unit that the hero hits.
struct PlayerStatusOnHit : AStatusChanceBonus {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

/// The status goes to the hero.
struct PlayerStatusOnBeingHit : AStatusChanceBonus {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

/// The status goes to the attacker.
struct PlayerReflectStatusOnBeingHit : AStatusChanceBonus {
    std::string GetDescription(IGearBonusLocalizer& localizer) const override;
};

void RegisterGearBonus();

}  // namespace Tarnwick
