// The battle's analytics events, as plain records, and the rows that they are sent as. The battle screen fills them
// at each moment that it reports; `BattleAnalyticsLog` sends them through the usage-event pipeline.
#pragma once

#include <cstdint>
#include <string>

#include "framework/logging/AnalyticsEvent.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "runtime/Enum.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// Where an advertisement was offered. The advertisement buttons fill it.
struct AdGameContext {
    std::string ReferenceType;
    std::string ReferenceSubType;
    std::string GameContext;

    static void Describe(TypeBuilder<AdGameContext> type);
};

/// Why a piece of gear or a rune changed hands.
enum class GearChangeCause : int32_t { Shop, Game_Ended, Reward, Merge, Equip, Unequip, Recycle };
ENUM_NAMES(GearChangeCause, Shop, Game_Ended, Reward, Merge, Equip, Unequip, Recycle);
enum class GearChangeType : int32_t { Buy, Earn, Consume, Convert, Equip, Unequip };
ENUM_NAMES(GearChangeType, Buy, Earn, Consume, Convert, Equip, Unequip);

/// Which battle an event belongs to. Built afresh for every event.
struct StageInfo {
    Tarnwick::ProgressMode ProgressMode = Tarnwick::ProgressMode::Base;
    int32_t ChapterCounter = 0;
    int32_t StageCounter = 0;
    std::string StageName;
    bool FirstTime = false;
    /// Milliseconds since 1970, in UTC, when the battle was set up.
    int64_t UniqueBattleId = 0;
};

struct WaveInfo {
    int32_t WaveIndex = 0;
    int32_t WaveTime = 0;  // Seconds.
    int32_t PlayerLevel = 0;
    float PlayerHealth = 0;  // A share of the maximum.
    int32_t Kills = 0;
    int32_t TimeLeftInLevel = 0;  // Seconds; below 0 once the stage's time is over.
};

struct GoldRushInfo {
    bool IsGoldRush = false;
    int32_t GoldQuantity = 0;
    float CompletionRate = 0;
};

/// What a finished battle earned.
struct StageEndStats {
    int32_t GoldCollected = 0;  // In the battle.
    int64_t TotalGold = 0;      // With the reward's.
    int64_t TotalGems = 0;
    int64_t TotalMaterials = 0;
    int32_t TotalXp = 0;
    /// Each ability tree's name with the level it reached.
    OrderedMap<std::string, int32_t> RosterSkills;
};

struct GameStartRecord {
    StageInfo Stage;
};

/// A wave's start, or a time mark within it.
struct WaveMilestoneRecord {
    StageInfo Stage;
    WaveInfo Wave;
    GoldRushInfo GoldRush;
};

/// A moment of play, such as "boss_defeated", with what it concerns.
struct GameActionRecord {
    StageInfo Stage;
    WaveInfo Wave;
    std::string Action;
    std::string Value;
};

struct BattleReviveRecord {
    StageInfo Stage;
    WaveInfo Wave;
    bool WithAd = false;
    int32_t Gems = 0;
};

struct WaveHealRecord {
    StageInfo Stage;
    WaveInfo Wave;
};

struct GameEndRecord {
    StageInfo Stage;
    WaveInfo Wave;
    StageEndStats Stats;
    GoldRushInfo GoldRush;
    int32_t TimePlayed = 0;  // Whole seconds.
    bool Success = false;
    float CompletionRate = 0;
};

/// One usage-event row: the category, the action and the values.
struct BattleAnalyticsRow {
    std::string Action;
    AnalyticsValues Values;
};

/// Sends the records as usage events of the category "Battle". Each row carries the battle's id, chapter and stage;
/// the rest of the record goes into the row's remaining places.
class BattleAnalyticsLog {
public:
    static constexpr const char* CATEGORY = "Battle";

    // These go to the analytics hub when one is registered, else straight to the usage-event pipeline.
    static void LogGameStart(const GameStartRecord& record);
    static void LogWaveMilestone(const WaveMilestoneRecord& record);
    /// Its texts go on to the record sent.
    static void LogGameAction(GameActionRecord record);
    static void LogBattleRevive(const BattleReviveRecord& record);
    static void LogWaveHeal(const WaveHealRecord& record);
    static void LogGameEnd(const GameEndRecord& record);

    static BattleAnalyticsRow ToRow(const GameStartRecord& record);
    static BattleAnalyticsRow ToRow(const WaveMilestoneRecord& record);
    static BattleAnalyticsRow ToRow(const GameActionRecord& record);
    static BattleAnalyticsRow ToRow(const BattleReviveRecord& record);
    static BattleAnalyticsRow ToRow(const WaveHealRecord& record);
    static BattleAnalyticsRow ToRow(const GameEndRecord& record);

private:
    static void Send(const BattleAnalyticsRow& row);
};

}  // namespace Tarnwick
