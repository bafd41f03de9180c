// A player's level, progress, features and account flags, and the table of levels.
#pragma once

#include <cstdint>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

enum class AccountFlags : int64_t { None = 0, PermaSkipAds = 1, Payer = 2, AppReviewDone = 4, All = -1 };
ENUM_FLAGS(AccountFlags, None, PermaSkipAds, Payer, AppReviewDone, All);

enum class AccountFlagSetMode { OverwriteAll, SetFlags, UnsetFlags, FlipFlags };
ENUM_NAMES(AccountFlagSetMode, OverwriteAll, SetFlags, UnsetFlags, FlipFlags);

AccountFlags ApplyFlags(AccountFlags held, AccountFlags flags, AccountFlagSetMode mode);

/// The highest unlocked chapter of a mode and the highest stage within it, both counted from 1.
struct ChapterProgress {
    int32_t stageUnlocked = 0;
    int32_t chapterUnlocked = 0;
    ProgressMode mode{};

    static void Describe(TypeBuilder<ChapterProgress> type);
};

struct LevelInfo {
    int32_t currentLevel = 0;
    int32_t currentXp = 0;     // Gathered within the level.
    int32_t currentMaxXp = 0;  // Needed to leave it.

    bool operator==(const LevelInfo&) const = default;

    static void Describe(TypeBuilder<LevelInfo> type);
};

struct BattleStats {
    int32_t attack = 0;
    int32_t health = 0;

    static void Describe(TypeBuilder<BattleStats> type);
};

struct UpgradePath {
    int32_t graveLevel = 0;
    int32_t statueLevel = 0;

    static void Describe(TypeBuilder<UpgradePath> type);
};

struct LevelDefinition : SerializableObject {
    int32_t Level = 0;
    int32_t XpNeeded = 0;  // To be gathered at the level below.
    Selection<IRewardTableDefinition> Reward;
    std::vector<Unlockable> ListFeaturesUnlocked;

    static void Describe(TypeBuilder<LevelDefinition> type);
};

/// The table has one row.
struct PlayerLevelDefinition : VersionContentDefinition {
    std::vector<Ref<LevelDefinition>> LevelDefinitions;

    /// None beyond the highest level.
    Ref<LevelDefinition> FindLevel(int32_t level) const;

    static void Describe(TypeBuilder<PlayerLevelDefinition> type);
};

using IPlayerLevelDefinition = PlayerLevelDefinition;
using FeatureFlags = OrderedMap<Unlockable, bool>;

struct PlayerGlobalData : SerializableObjectWithId {
    int32_t Attack = 0;
    int32_t Health = 0;
    int32_t Level = 0;
    int32_t CurrentXp = 0;
    int32_t CurrentMaxXp = 0;
    int32_t UpgradeLevel = 0;
    int32_t SecondUpgradeLevel = 0;
    int32_t StageUnlocked = 0;
    int32_t ChapterUnlocked = 0;
    int32_t StageHellModeUnlocked = 0;
    int32_t ChapterHellModeUnlocked = 0;
    int64_t UserId = 0;
    FeatureFlags UnlockedFeatures{};
    std::vector<Ref<LevelDefinition>> LevelsToAdd;  // Reached, but their rewards and features not yet collected.
    AccountFlags AccountFlags{};

    LevelInfo GetLevelInfo() const { return {Level, CurrentXp, CurrentMaxXp}; }
    ChapterProgress BaseProgress() const { return {StageUnlocked, ChapterUnlocked, ProgressMode::Base}; }
    ChapterProgress HellProgress() const {
        return {StageHellModeUnlocked, ChapterHellModeUnlocked, ProgressMode::Hell};
    }

    static void Describe(TypeBuilder<PlayerGlobalData> type);
};

using IPlayerGlobalData = PlayerGlobalData;

void RegisterPlayerGlobalData();

}  // namespace Tarnwick
