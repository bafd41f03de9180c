// The data library: the records of the enemies and skills that a player discovers, what the game data says of each
// (its details, its unlock reward and its bounty levels) and what the server stores for each player (one record for
// each discovered definition, with its state, its kill counter and the bounty levels already paid).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class LibraryRecordState { Unknown = 0, Reward = 1, Unlocked = 2 };
ENUM_NAMES(LibraryRecordState, Unknown, Reward, Unlocked);

enum class LibraryRecordCategory { Hidden = 0, Skill = 1, Enemy = 2 };
ENUM_NAMES(LibraryRecordCategory, Hidden, Skill, Enemy);

enum class LibrarySkillType { Weapon = 0, Minion = 1, Evolution = 2, Passive = 3, Hex = 4 };
ENUM_NAMES(LibrarySkillType, Weapon, Minion, Evolution, Passive, Hex);

enum class LibraryEnemyType { Enemy = 0, Elite = 1, Boss = 2 };
ENUM_NAMES(LibraryEnemyType, Enemy, Elite, Boss);

struct BountyTableDefinition;
using IBountyTableDefinition = BountyTableDefinition;
struct LibraryAbilityUpgradeDefinition;
using ILibraryAbilityUpgradeDefinition = LibraryAbilityUpgradeDefinition;

/// The details of a record; the class name tells them apart in the data.
struct ALibraryRecordData : SerializableObject {
    /// The short name of the concrete class.
    std::string Kind() const;

    static void Describe(TypeBuilder<ALibraryRecordData> type);
};

using ILibraryRecordData = ALibraryRecordData;

struct LibraryRecordEnemy : ALibraryRecordData {
    LibraryEnemyType EnemyType = LibraryEnemyType::Enemy;
    Asset2DKeyDefinition EnemyIcon;
    /// The enemies the record covers. When absent, the kills of `Enemy` count.
    std::optional<std::vector<Selection<IEnemyDefinition>>> Enemies;
    Selection<IStatisticDefinition> RecordCounter;
    // The bars of the enemy detail screen.
    float AttackScale = 0;
    float HealthScale = 0;
    float SpeedScale = 0;
    std::string AttackType;             // Text key; empty hides the block.
    Selection<IEnemyDefinition> Enemy;  // The main enemy, whose name is the title without a display name.

    static void Describe(TypeBuilder<LibraryRecordEnemy> type);
};

struct LibraryRecordSkill : ALibraryRecordData {
    LibrarySkillType SkillType = LibrarySkillType::Weapon;
    Selection<IAbilityTreeDefinition> Ability;     // An evolution shares the tree of the skill it evolves from.
    Selection<IAbilityDefinition> PrimaryAbility;  // For an evolution, the ability whose gain discovers it.
    std::vector<Selection<ILibraryAbilityUpgradeDefinition>> AbilityUpgrades;
    std::string AttackType;
    std::string EvolutionHint;

    static void Describe(TypeBuilder<LibraryRecordSkill> type);
};

struct LibraryRecordMinion : LibraryRecordSkill {
    Selection<IMinionDefinition> Minion;

    static void Describe(TypeBuilder<LibraryRecordMinion> type);
};

struct LibraryRecordWeapon : LibraryRecordSkill {
    Selection<IPlayerWeaponDefinition> Weapon;

    static void Describe(TypeBuilder<LibraryRecordWeapon> type);
};

struct LibraryAbilityUpgradeDetail : SerializableObject {
    Selection<IAbilityDefinition> AbilityForIcon;
    std::string SummaryDescription;

    static void Describe(TypeBuilder<LibraryAbilityUpgradeDetail> type);
};

struct LibraryRecordDefinition : VersionContentDefinition {
    LibraryRecordCategory Category = LibraryRecordCategory::Hidden;
    bool Hide = false;                // Shown nowhere, like a hidden category.
    std::string OptionalDisplayName;  // Text key; empty: the name of the enemy or of the skill's first ability.
    std::string Description;
    Selection<IRewardTableDefinition> UnlockReward;  // Paid when the discovered record is collected.
    Selection<IBountyTableDefinition> BountyReward;
    Ref<ALibraryRecordData> Data;
    int32_t DisplayOrder = 0;

    static void Describe(TypeBuilder<LibraryRecordDefinition> type);
};

using ILibraryRecordDefinition = LibraryRecordDefinition;

struct LibraryAbilityUpgradeDefinition : VersionContentDefinition {
    Asset2DKeyDefinition Icon;
    std::string Description;

    static void Describe(TypeBuilder<LibraryAbilityUpgradeDefinition> type);
};

struct BountyDefinition : SerializableObject {
    int64_t RequiredCount = 0;  // The counter that collects the level.
    Selection<IRewardTableDefinition> RewardTableDefinition;
    float CumulativeDamageBonus = 0;  // In percent.

    static void Describe(TypeBuilder<BountyDefinition> type);
};

using IBountyDefinition = BountyDefinition;

struct BountyTableDefinition : VersionContentDefinition {
    std::vector<BountyDefinition> Levels;  // Level 0 first.

    static void Describe(TypeBuilder<BountyTableDefinition> type);
};

namespace BountyTableDefinitionExtensions {
/// The bonus of the first `levels` levels, as a fraction: 0.01 times the sum of their percentages.
float GetBonusDamage(const IBountyTableDefinition& table, int32_t levels);
}  // namespace BountyTableDefinitionExtensions

/// What a player has discovered of one definition; at most one for each.
struct LibraryRecord : SerializableObjectWithId {
    Selection<ILibraryRecordDefinition> Definition;
    LibraryRecordState RecordState = LibraryRecordState::Unknown;
    int32_t ClaimedBountyLevel = 0;  // The index of the next level to pay.
    int64_t UserId = 0;
    int64_t RecordCounter = 0;  // Kills, 0 to 99999999.

    static void Describe(TypeBuilder<LibraryRecord> type);
};

using ILibraryRecord = LibraryRecord;

void RegisterLibraryRecords();

}  // namespace Tarnwick
