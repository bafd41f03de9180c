/*
 * Builds the analytics records of one battle and keeps the few values that must last for its whole
 * length. Identity is fixed at construction, the mode is set at game start, and wave and gold rush
 * data are read from the live session at the moment of each log call. The controller is held
 * weakly, so the object can outlive the screen, as it does when a minigame ends the battle;
 * session data then falls back to defaults. At the end, the event and the service's answer are
 * combined into one record, followed by an entry for each piece of gear earned.
 */
#include "battle/screen/BattleStateAnalytics.h"

#include <algorithm>

#include "battle/model/GameOverEvent.h"
#include "battle/model/stats/AbilityTree.h"
#include "battle/screen/BattleViewController.h"
#include "battle/session/BattleSession.h"
#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/TimeExtensions.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/gear/shared/GearDefinitions.h"
#include "game_logic/player_profile/client/TmpUserProfile.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "runtime/Numeric.h"

namespace Tarnwick {

namespace {

// Without a profile every stage counts as new. With 5 as the furthest stage played, stage 6 is a
// first time and stage 5 is not.
bool IsFirstTime(int32_t stageOrder) {
    const auto profiles = CommonLocator::TryGet<ITmpUserProfile>();
    const auto profile = profiles ? profiles->Profile() : nullptr;
    return !profile || profile->MaxLevelPlayed < stageOrder;
}

// Starts the count from the active stage's stored kills, so that a resumed stage reports its
// total; with no active stage it starts at 0.
int32_t BossesKilledBefore() {
    const auto stages = CommonLocator::TryGet<IStageApi>();
    const auto active = stages ? stages->ActiveStage() : nullptr;
    return active ? active->BossesKilled : 0;
}

}  // namespace

// FirstTimeInLevel is worked out once and kept, because BattleState::GameStarted raises
// MaxLevelPlayed, after which the same question would be answered with no.
BattleStateAnalytics::BattleStateAnalytics(int32_t chapterOrder, int32_t stageOrder, std::string stageName,
                                           Weak<BattleViewController> viewController)
    : UniqueBattleID(DateTimeExtensions::ToUnixTimeMs(DateTime::UtcNow())),
      ChapterOrder(chapterOrder),
      StageOrder(stageOrder),
      StageName(std::move(stageName)),
      FirstTimeInLevel(IsFirstTime(stageOrder)),
      BossKillCount(BossesKilledBefore()),
      viewController(std::move(viewController)) {}

// Prefers the controller's current stage name and falls back to the one given at construction once
// the controller is gone. The other values come from this object.
StageInfo BattleStateAnalytics::GetStageInfo() const {
    const auto controller = viewController.Lock();
    return {ProgressMode,     ChapterOrder,  StageOrder, controller ? controller->StageName : StageName,
            FirstTimeInLevel, UniqueBattleID};
}

// Returns an empty WaveInfo when the controller or its session is gone, so a log call made after
// the battle has closed still works.
WaveInfo BattleStateAnalytics::GetWaveInfo() const {
    const auto controller = viewController.Lock();
    return controller && controller->BattleSession ? controller->BattleSession->GetCurrentWaveInfo() : WaveInfo{};
}

GoldRushInfo BattleStateAnalytics::GetGoldRushInfo() const {
    const auto controller = viewController.Lock();
    return controller && controller->BattleSession ? controller->BattleSession->GetCurrentGoldRushInfo()
                                                   : GoldRushInfo{};
}

void BattleStateAnalytics::LogGameStartAnalytics(Tarnwick::ProgressMode mode) {
    // Must be set before the record is built, since GetStageInfo reads it; until this call the
    // mode is Base.
    ProgressMode = mode;
    BattleAnalyticsLog::LogGameStart({GetStageInfo()});
}

void BattleStateAnalytics::LogWaveStart(int32_t, float) {
    BattleAnalyticsLog::LogWaveMilestone({GetStageInfo(), GetWaveInfo(), GetGoldRushInfo()});
}

void BattleStateAnalytics::LogWaveMilestoneReached(int32_t) {
    BattleAnalyticsLog::LogWaveMilestone({GetStageInfo(), GetWaveInfo(), GetGoldRushInfo()});
}

void BattleStateAnalytics::LogBossKill(const std::string& bossName) {
    // BattleState::MakeStageResult sends this count with the stage result, so each kill must be
    // logged exactly once. If the stage began with 2 earlier kills, the first one here makes it 3.
    ++BossKillCount;
    LastBossKilled = bossName;
    BattleAnalyticsLog::LogGameAction({GetStageInfo(), GetWaveInfo(), BOSS_DEFEATED, bossName});
}

std::string BattleStateAnalytics::AbilityNameAt(const Ref<IAbilityTree>& tree, int32_t level) {
    // The level is a zero-based index: for a tree of three abilities, 0 to 2 are valid, while -1
    // and 3 give an empty name. Negatives are refused before the cast to size_t, which would turn
    // them into huge indexes.
    if (!tree || level < 0 || level >= static_cast<int32_t>(tree->Abilities.size())) return {};
    const auto& ability = tree->Abilities[static_cast<size_t>(level)];
    return ability ? ability->Name : std::string{};
}

// A level outside the tree is still logged, with an empty ability name.
void BattleStateAnalytics::LogSkillUp(const Ref<IAbilityTree>& tree, int32_t level) {
    BattleAnalyticsLog::LogGameAction({GetStageInfo(), GetWaveInfo(), SKILL_UP, AbilityNameAt(tree, level)});
}

void BattleStateAnalytics::LogSkillUp(const Ref<IAbilityDefinition>& ability) {
    BattleAnalyticsLog::LogGameAction({GetStageInfo(), GetWaveInfo(), SKILL_UP, ability ? ability->Name : ""});
}

void BattleStateAnalytics::LogSkillUpChest(const Ref<IAbilityTree>& tree, int32_t level) {
    BattleAnalyticsLog::LogGameAction({GetStageInfo(), GetWaveInfo(), SKILL_UP_CHEST, AbilityNameAt(tree, level)});
}

// Takes a ready name instead of looking one up in a tree, and shares its action with
// LogSkillUpChest, so the two differ in the log by the name alone.
void BattleStateAnalytics::LogAdvancedSkillUpChest(const std::string& abilityName) {
    BattleAnalyticsLog::LogGameAction({GetStageInfo(), GetWaveInfo(), SKILL_UP_CHEST, abilityName});
}

void BattleStateAnalytics::LogBattleRevive(bool withAd, int32_t gems) {
    BattleAnalyticsLog::LogBattleRevive({GetStageInfo(), GetWaveInfo(), withAd, gems});
}

void BattleStateAnalytics::LogWaveHeal() {
    BattleAnalyticsLog::LogWaveHeal({GetStageInfo(), GetWaveInfo()});
}

// A set, so a material shared by several slots is listed once. Without the gear service it is
// empty, and BuildStageEndStats then counts no materials.
std::set<int64_t> BattleStateAnalytics::MaterialCurrencies() {
    // Each gear slot's upgrade material.
    std::set<int64_t> materials;
    const auto gear = CommonLocator::TryGet<IGearManagementApi>();
    if (!gear) return materials;
    for (const ItemSlot slot : {ItemSlot::Weapon, ItemSlot::Gloves, ItemSlot::Necklace, ItemSlot::Headgear,
                                ItemSlot::Armor, ItemSlot::Boots}) {
        const auto scaling = gear->GetStatsScaling(slot);
        // A slot without scaling data or without a material adds nothing.
        if (scaling && !scaling->MaterialCurrency.IsEmpty()) materials.insert(scaling->MaterialCurrency.DefinitionId);
    }
    return materials;
}

// Works from its arguments alone, with no service lookups. With 100 gold from the battle and a
// reward of 50 gold and 5 gems, GoldCollected is 100, TotalGold 150 and TotalGems 5.
StageEndStats BattleStateAnalytics::BuildStageEndStats(const GameOverEvent& event, const FinishStageResult& result,
                                                       const GameSettingsDefinition* settings,
                                                       const std::set<int64_t>& materialCurrencies) {
    StageEndStats stats;
    stats.GoldCollected = event.GoldCollected;
    stats.TotalGold = event.GoldCollected;
    const auto& reward = result.StageReward;
    if (settings && reward) {
        for (const auto& transaction : reward->Currencies) {
            if (!transaction) continue;
            const int64_t currency = transaction->DefinitionId();
            // Each transaction goes into one total at most: gold is tested first, then gems, then
            // materials. Any other currency is left out.
            if (currency == settings->GoldCurrency.DefinitionId) {
                stats.TotalGold += transaction->Amount;
            } else if (currency == settings->GemsCurrency.DefinitionId) {
                stats.TotalGems += transaction->Amount;
            } else if (materialCurrencies.contains(currency)) {
                stats.TotalMaterials += transaction->Amount;
            }
        }
    }
    // Stands outside the settings test, because XP needs no currency id to be recognised.
    stats.TotalXp = reward ? static_cast<int32_t>(reward->Xp) : 0;
    for (const auto& [tree, level] : event.AbilityLevels) {
        // Keyed by the tree's name, unlike the stage result, which uses its Id; two trees with the
        // same name would leave only the later level.
        if (tree) stats.RosterSkills[tree->Name] = level;
    }
    return stats;
}

void BattleStateAnalytics::LogGameEndAnalytics(const GameOverEvent& event, const FinishStageResult& result) {
    BattleAnalyticsLog::LogGameEnd(MakeGameEndRecord(event, result));
    // The gear that the battle paid out.
    const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
    const auto& reward = result.StageReward;
    // The battle record has already been sent, so a missing hub or reward skips just the gear
    // entries.
    if (!hub || !reward) return;
    for (const auto& item : reward->GearItems) {
        // Every entry carries the reward's transaction id, which ties the gear to the same payout.
        hub->LogGearChange(item, 1, GearChangeCause::Game_Ended, GearChangeType::Earn, reward->TransactionId);
    }
}

GameEndRecord BattleStateAnalytics::MakeGameEndRecord(const GameOverEvent& event,
                                                      const FinishStageResult& result) const {
    const auto content = CommonLocator::TryGet<IVersionContent>();
    // Settings may be null; the stats then hold the battle's own gold without the reward's
    // currencies. The local Ref keeps the object alive while its raw pointer is in use below.
    const auto settings = content ? content->FirstOrDefault<GameSettingsDefinition>() : nullptr;
    GameEndRecord record;
    record.Stage = GetStageInfo();
    record.Wave = GetWaveInfo();
    record.Stats = BuildStageEndStats(event, result, settings.Get(), MaterialCurrencies());
    record.GoldRush = GetGoldRushInfo();
    record.TimePlayed = Numeric::ToInt(static_cast<double>(event.TimeElapsed));
    record.Success = event.Victory;
    record.CompletionRate = event.Completion;
    return record;
}

}  // namespace Tarnwick
