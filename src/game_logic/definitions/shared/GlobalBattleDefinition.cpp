/*
 * Describes the battle-wide settings to the type system, registers them, and looks up how much
 * experience a level needs. GlobalBattleDefinition gathers the others: it holds the gold rush
 * settings and the elemental table by value, the boost definition through a Ref, and the
 * experience table through a Selection. The lookup is the only code here that computes anything,
 * and it works on whichever table the caller passes in.
 */
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"

#include "data/version_contents/DefinitionTypes.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void StageXpDefinition::Describe(TypeBuilder<StageXpDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(MaxLevel), FIELD(XpToNextLevel));
}

// The level counts from zero: 0 reads the cost of going from level 1 to level 2. MaxLevel isn't
// consulted, so a caller that wants a cap must apply it.
int32_t StageXpDefinitionExtensions::XpToNextLevel(const IStageXpDefinition& table, int32_t level) {
    // Both checks guard the next line. A negative level would turn into a huge size_t and quietly
    // pick the last entry, and an empty table would make size() - 1 wrap around and index out of
    // bounds.
    if (level < 0 || table.XpToNextLevel.empty()) throw ArgumentOutOfRangeException("level");
    // With three entries, level 1 reads index 1, while level 7 becomes min(7, 2) and reads index
    // 2.
    return table.XpToNextLevel[std::min<size_t>(level, table.XpToNextLevel.size() - 1)];
}

void GoldRushSettings::Describe(TypeBuilder<GoldRushSettings> type) {
    type.Fields(FIELD(GlobalGoldRush), FIELD(GoldCapacityMultiplier), FIELD(DropRangeMultiplier),
                FIELD(DropCollectionDuration), FIELD(GoldDropSettings));
}

void ElementalTable::Describe(TypeBuilder<ElementalTable> type) {
    type.Fields(FIELD(Modifiers));
}

void CameraDefinition::Describe(TypeBuilder<CameraDefinition> type) {
    type.Fields(FIELD(Position), FIELD(EulerRotation));
}

void PreBattleBoostDefinition::Describe(TypeBuilder<PreBattleBoostDefinition> type) {
    type.Base<SerializableObject>().Fields(FIELD(Requirement), FIELD(AdActivity), FIELD(AbilityPools));
}

// Each Default repeats the initial value in the header, so change them in pairs. Both tree weight
// multipliers default to 1, which leaves a weight as it is when multiplied.
void GlobalBattleDefinition::Describe(TypeBuilder<GlobalBattleDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(
        FIELD(XpTable), FIELD(DyingTime), FIELD(DropCollectionDuration), FIELD(WavePauseCollectionDuration),
        FIELD(PlayerHpMercyBorder), FIELD(PlayerHpMercyMultiplier), FIELD(Abilities), FIELD(SpecialAbilityPools),
        FIELD(EliteChestPool), FIELD(CratePool), FIELD(DoNotEvolve), FIELD(XpDropSettings), FIELD(GoldRush),
        FIELD(BossWarningPeriod), FIELD(MaxEnemyDistance), FIELD(GracePeriodReteleport), FIELD(DestructibleHealthBar),
        FIELD(BossDeathEffect), FIELD(DamageFadeOut), FIELD(HealFadeOut), FIELD(DemonDeathParticle),
        FIELD(MinionDeathParticle), FIELD(SkipPlayerCreation), FIELD(InBattleAdActivities),
        FIELD(ShadowSetConfiguration), FIELD(VampireSetDefinition), FIELD(LichLordSetDefinition),
        FIELD(WinterSetDefinition), FIELD(ShamanSetDefinition), FIELD(DinoSetDefinition), FIELD(PowerUpsDefinition),
        FIELD(PoisonerRange).Default(5), FIELD(PoisonTickInterval).Default(1),
        FIELD(PoisonPowerMultiplier).Default(0.2f), FIELD(HealthRegenTickInterval).Default(1),
        FIELD(BerserkAttackMultiplier).Default(2), FIELD(BerserkAttackSpeedMultiplier).Default(2),
        FIELD(ElementModifiers), FIELD(Lootsplosions), FIELD(ReviveGemCosts), FIELD(NewSkillSystem),
        FIELD(RaritySettingsList), FIELD(WeightToOwnedTreesMultiplicator).Default(1),
        FIELD(WeightToUnownedTreesMultiplier).Default(1), FIELD(ObjectiveDropsCarryCapacity),
        FIELD(PreBattleBoostDefinition));
}

// The two types that derive from VersionContentDefinition are registered as definitions.
// PreBattleBoostDefinition derives from SerializableObject instead, so it goes through
// RegisterTypes.
void RegisterGlobalBattleDefinition() {
    RegisterDefinitions<StageXpDefinition, GlobalBattleDefinition>();
    RegisterTypes<PreBattleBoostDefinition>();
}

}  // namespace Tarnwick
