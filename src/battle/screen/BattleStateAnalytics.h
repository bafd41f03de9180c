// The battle's identity for the game's analytics, and its count of bosses killed, which the stage result and the
// wave-pause window carry. The battle screen's controller makes one for each battle.
#pragma once

#include <string>

#include "game_logic/player_profile/shared/ProgressMode.h"
#include "runtime/Object.h"

namespace Tarnwick {

class BattleViewController;

class BattleStateAnalytics final : public Object {
public:
    /// The battle is played for the first time when the stage lies beyond the furthest one played.
    BattleStateAnalytics(int32_t chapterOrder, int32_t stageOrder, std::string stageName,
                         Weak<BattleViewController> viewController);

    void LogGameStartAnalytics(ProgressMode mode) { ProgressMode = mode; }
    void LogBossKill(const std::string& bossName);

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
    Weak<BattleViewController> viewController;
};

}  // namespace Tarnwick
