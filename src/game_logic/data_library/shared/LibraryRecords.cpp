/*
 * Describes the library's definitions, the details they hold and the stored player records to the
 * type system, and registers them. The details form a hierarchy in which each class names its base
 * and adds only its own fields. The one calculation here turns the paid levels of a bounty table
 * into a damage bonus.
 */
#include "game_logic/data_library/shared/LibraryRecords.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

std::string ALibraryRecordData::Kind() const {
    return TypeOf(*this).Name();
}

// A definition holds its details through a reference to this base, so the data must name the
// concrete class for the right one to be made.
void ALibraryRecordData::Describe(TypeBuilder<ALibraryRecordData> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void LibraryRecordEnemy::Describe(TypeBuilder<LibraryRecordEnemy> type) {
    type.Base<ALibraryRecordData>().Fields(FIELD(EnemyType), FIELD(EnemyIcon), FIELD(Enemies), FIELD(RecordCounter),
                                           FIELD(AttackScale), FIELD(HealthScale), FIELD(SpeedScale), FIELD(AttackType),
                                           FIELD(Enemy));
}

void LibraryRecordSkill::Describe(TypeBuilder<LibraryRecordSkill> type) {
    type.Base<ALibraryRecordData>().Fields(FIELD(SkillType), FIELD(Ability), FIELD(PrimaryAbility),
                                           FIELD(AbilityUpgrades), FIELD(AttackType), FIELD(EvolutionHint));
}

// Builds on the skill's description, so a minion record has all the skill's fields as well, and
// code that asks for a LibraryRecordSkill accepts it.
void LibraryRecordMinion::Describe(TypeBuilder<LibraryRecordMinion> type) {
    type.Base<LibraryRecordSkill>().Fields(FIELD(Minion));
}

void LibraryRecordWeapon::Describe(TypeBuilder<LibraryRecordWeapon> type) {
    type.Base<LibraryRecordSkill>().Fields(FIELD(Weapon));
}

void LibraryAbilityUpgradeDetail::Describe(TypeBuilder<LibraryAbilityUpgradeDetail> type) {
    type.Fields(FIELD(AbilityForIcon), FIELD(SummaryDescription));
}

void LibraryRecordDefinition::Describe(TypeBuilder<LibraryRecordDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Category), FIELD(Hide), FIELD(OptionalDisplayName),
                                                 FIELD(Description), FIELD(UnlockReward), FIELD(BountyReward),
                                                 FIELD(Data), FIELD(DisplayOrder));
}

void LibraryAbilityUpgradeDefinition::Describe(TypeBuilder<LibraryAbilityUpgradeDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Icon), FIELD(Description));
}

void BountyDefinition::Describe(TypeBuilder<BountyDefinition> type) {
    type.Fields(FIELD(RequiredCount), FIELD(RewardTableDefinition), FIELD(CumulativeDamageBonus));
}

void BountyTableDefinition::Describe(TypeBuilder<BountyTableDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(Levels));
}

// State, claimed level and counter are marked as never negative: the claimed level serves as an
// index into the bounty levels, and the counter holds kills.
void LibraryRecord::Describe(TypeBuilder<LibraryRecord> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(Definition), FIELD(RecordState).NeverNegative(),
                                                 FIELD(ClaimedBountyLevel).NeverNegative(), FIELD(UserId),
                                                 FIELD(RecordCounter).NeverNegative());
}

// Adds up the percentages level by level, so each entry must hold only its own level's share. With
// 5, 10 and 15 in the table and levels = 2, the sum is 15 and the result 0.15. Zero or a negative
// count gives 0, and a count beyond the table gives the sum of the whole table.
float BountyTableDefinitionExtensions::GetBonusDamage(const IBountyTableDefinition& table, int32_t levels) {
    float sum = 0;
    for (size_t index = 0; index < table.Levels.size(); ++index) {
        // The index is cast to a signed type because in an unsigned comparison a levels of -1
        // would become a huge number and count every level.
        if (static_cast<int64_t>(index) < levels) sum += table.Levels[index].CumulativeDamageBonus;
    }
    return sum * 0.01f;
}

void RegisterLibraryRecords() {
    RegisterDefinitions<LibraryRecordDefinition, LibraryAbilityUpgradeDefinition, BountyTableDefinition>();
    // Lists the concrete kinds of details and not their base, next to the bounty level and the
    // player's record, which are no definitions with a table of their own.
    RegisterTypes<LibraryRecordEnemy, LibraryRecordSkill, LibraryRecordMinion, LibraryRecordWeapon,
                  LibraryAbilityUpgradeDetail, BountyDefinition, LibraryRecord>();
}

}  // namespace Tarnwick
