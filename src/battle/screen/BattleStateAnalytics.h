// The battle's identity for the game's analytics, and its count of bosses killed, which the stage result and the
// wave-pause window carry. The battle screen's controller makes one for each battle; it turns the battle's moments
// into analytics events.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "battle/model/Fwd.h"
#include "game/analytics/BattleAnalyticsEvents.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "runtime/Object.h"

namespace Tarnwick {

class BattleViewController;
struct FinishStageResult;
struct GameOverEvent;
struct GameSettingsDefinition;

class BattleStateAnalytics final : public Object {
public:
    static constexpr const char* BOSS_DEFEATED = "boss_defeated";
    static constexpr const char* SKILL_UP = "skill_up";
    static constexpr const char* SKILL_UP_CHEST = "skill_up_chest";

    /// The battle is played for the first time when the stage lies beyond the furthest one played.
    BattleStateAnalytics(int32_t chapterOrder, int32_t stageOrder, std::string stageName,
                         Weak<BattleViewController> viewController);

    void LogGameStartAnalytics(Tarnwick::ProgressMode mode);
    void LogWaveStart(int32_t aggregatedWaveIndex, float playerHealth);
    void LogWaveMilestoneReached(int32_t secondsInWave);
    void LogBossKill(const std::string& bossName);
    /// A level-up choice: the tree's ability at that level.
    void LogSkillUp(const Ref<IAbilityTree>& tree, int32_t level);
    void LogSkillUp(const Ref<IAbilityDefinition>& ability);
    void LogSkillUpChest(const Ref<IAbilityTree>& tree, int32_t level);
    void LogAdvancedSkillUpChest(const std::string& abilityName);
    void LogBattleRevive(bool withAd, int32_t gems);
    void LogWaveHeal();
    void LogGameEndAnalytics(const GameOverEvent& event, const FinishStageResult& result);

    /// What LogGameEndAnalytics sends.
    GameEndRecord MakeGameEndRecord(const GameOverEvent& event, const FinishStageResult& result) const;

    StageInfo GetStageInfo() const;
    WaveInfo GetWaveInfo() const;
    GoldRushInfo GetGoldRushInfo() const;

    /// Sums the battle's gold with the reward's, and the reward's gems and gear materials. Without settings only the
    /// battle's gold counts.
    static StageEndStats BuildStageEndStats(const GameOverEvent& event, const FinishStageResult& result,
                                            const GameSettingsDefinition* settings,
                                            const std::set<int64_t>& materialCurrencies);

    /// Milliseconds since 1970 at the start, in UTC.
    const int64_t UniqueBattleID;
    const int32_t ChapterOrder;
    const int32_t StageOrder;
    const std::string StageName;
    const bool FirstTimeInLevel;
    /// Those of the stage's earlier runs too.
    int32_t BossKillCount = 0;
    Tarnwick::ProgressMode ProgressMode = Tarnwick::ProgressMode::Base;
    std::string LastBossKilled;

private:
    /// The name of the tree's ability at the level, or empty.
    static std::string AbilityNameAt(const Ref<IAbilityTree>& tree, int32_t level);
    static std::set<int64_t> MaterialCurrencies();

    Weak<BattleViewController> viewController;
};

}  // namespace Tarnwick
