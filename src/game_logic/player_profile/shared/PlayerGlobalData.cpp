/*
 * Lists the fields of the profile's records for the runtime's type information, combines sets of
 * account flags and looks up a level in the table of levels. The Describe methods only name fields
 * and their limits, so a field left out of them is unknown to whatever works from the type
 * information. RegisterPlayerGlobalData hands the table, its rows and the stored profile to the
 * registry. ApplyFlags and FindLevel change nothing and leave it to the caller to keep what they
 * return.
 */
#include "game_logic/player_profile/shared/PlayerGlobalData.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/Errors.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void ChapterProgress::Describe(TypeBuilder<ChapterProgress> type) {
    type.Fields(FIELD(stageUnlocked), FIELD(chapterUnlocked), FIELD(mode));
}

void LevelInfo::Describe(TypeBuilder<LevelInfo> type) {
    type.Fields(FIELD(currentLevel), FIELD(currentXp), FIELD(currentMaxXp));
}

void BattleStats::Describe(TypeBuilder<BattleStats> type) {
    type.Fields(FIELD(attack), FIELD(health));
}

void UpgradePath::Describe(TypeBuilder<UpgradePath> type) {
    type.Fields(FIELD(graveLevel), FIELD(statueLevel));
}

void LevelDefinition::Describe(TypeBuilder<LevelDefinition> type) {
    type.Base<SerializableObject>().Fields(FIELD(Level), FIELD(XpNeeded), FIELD(Reward), FIELD(ListFeaturesUnlocked));
}

void PlayerLevelDefinition::Describe(TypeBuilder<PlayerLevelDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(LevelDefinitions));
}

// The figures for strength, level, experience and progress carry the NeverNegative mark; the id,
// the collections and the flags do not, and AccountFlags::All is indeed -1.
void PlayerGlobalData::Describe(TypeBuilder<PlayerGlobalData> type) {
    type.Base<SerializableObjectWithId>().Fields(
        FIELD(Attack).NeverNegative(), FIELD(Health).NeverNegative(), FIELD(Level).NeverNegative(),
        FIELD(CurrentXp).NeverNegative(), FIELD(CurrentMaxXp).NeverNegative(), FIELD(UpgradeLevel).NeverNegative(),
        FIELD(SecondUpgradeLevel).NeverNegative(), FIELD(StageUnlocked).NeverNegative(),
        FIELD(ChapterUnlocked).NeverNegative(), FIELD(StageHellModeUnlocked).NeverNegative(),
        FIELD(ChapterHellModeUnlocked).NeverNegative(), FIELD(UserId), FIELD(UnlockedFeatures), FIELD(LevelsToAdd),
        FIELD(AccountFlags));
}

// With held 5 and flags 6, OverwriteAll gives 6, SetFlags 7, UnsetFlags 1 and FlipFlags 3.
AccountFlags ApplyFlags(AccountFlags held, AccountFlags flags, AccountFlagSetMode mode) {
    switch (mode) {
        case AccountFlagSetMode::OverwriteAll: return flags;
        case AccountFlagSetMode::SetFlags: return held | flags;
        case AccountFlagSetMode::UnsetFlags: return held & ~flags;
        // The union without the overlap: 7 without 4 leaves 3 in the example above.
        case AccountFlagSetMode::FlipFlags: return (held | flags) & ~(held & flags);
    }
    // Reached only by a value outside the enum, since each case returns.
    throw ArgumentOutOfRangeException("mode");
}

// Scans by the Level field, so the rows need no order and the first match wins. Entries must not
// be null.
Ref<LevelDefinition> PlayerLevelDefinition::FindLevel(int32_t level) const {
    const auto found = std::ranges::find_if(LevelDefinitions, [&](const auto& entry) { return entry->Level == level; });
    return found == LevelDefinitions.end() ? nullptr : *found;
}

void RegisterPlayerGlobalData() {
    RegisterDefinitions<PlayerLevelDefinition>();
    RegisterTypes<LevelDefinition, PlayerGlobalData>();
}

}  // namespace Tarnwick
