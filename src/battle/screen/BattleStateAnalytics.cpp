#include "battle/screen/BattleStateAnalytics.h"

#include "framework/core/CommonLocator.h"
#include "framework/core/TimeExtensions.h"
#include "game_logic/player_profile/client/TmpUserProfile.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageRecords.h"

namespace Tarnwick {

namespace {

bool IsFirstTime(int32_t stageOrder) {
    const auto profiles = CommonLocator::TryGet<ITmpUserProfile>();
    const auto profile = profiles ? profiles->Profile() : nullptr;
    return !profile || profile->MaxLevelPlayed < stageOrder;
}

int32_t BossesKilledBefore() {
    const auto stages = CommonLocator::TryGet<IStageApi>();
    const auto active = stages ? stages->ActiveStage() : nullptr;
    return active ? active->BossesKilled : 0;
}

}  // namespace

BattleStateAnalytics::BattleStateAnalytics(int32_t chapterOrder, int32_t stageOrder, std::string stageName,
                                           Weak<BattleViewController> viewController)
    : UniqueBattleID(DateTimeExtensions::ToUnixTimeMs(DateTime::UtcNow())),
      ChapterOrder(chapterOrder),
      StageOrder(stageOrder),
      StageName(std::move(stageName)),
      FirstTimeInLevel(IsFirstTime(stageOrder)),
      BossKillCount(BossesKilledBefore()),
      viewController(std::move(viewController)) {}

void BattleStateAnalytics::LogBossKill(const std::string& bossName) {
    ++BossKillCount;
    LastBossKilled = bossName;
}

}  // namespace Tarnwick
