/*
 * Reports battle moments by one of two routes, chosen anew on each call. If an analytics hub is
 * registered, a Log method passes it the record's parts and returns; otherwise ToRow flattens the
 * record into numbered and text values and Send passes the row to AnalyticsLog. An event therefore
 * never takes both routes, and a new record field has to be added to each of them. No state is
 * kept between calls.
 */
#include "game/analytics/BattleAnalyticsEvents.h"

#include "framework/core/CommonLocator.h"
#include "game/analytics/AnalyticsHubManager.h"

#include <fmt/format.h>

#include "framework/logging/AnalyticsLog.h"
#include "runtime/Enum.h"
#include "runtime/TypeBuilder.h"

namespace Tarnwick {

void AdGameContext::Describe(TypeBuilder<AdGameContext> type) {
    type.Fields(FIELD(ReferenceType), FIELD(ReferenceSubType), FIELD(GameContext));
}

namespace {

/// The places that every row shares: the battle's id, chapter, stage, name, mode and whether it is a first visit.
BattleAnalyticsRow Row(std::string action, const StageInfo& stage) {
    // V1 to V4, S1 and S2 are taken here for every row, which leaves S3 and S4 to the ToRow
    // overloads. Writing to the others there would overwrite the shared places.
    BattleAnalyticsRow row{std::move(action), {}};
    row.Values.V1 = stage.UniqueBattleId;
    row.Values.V2 = stage.ChapterCounter;
    row.Values.V3 = stage.StageCounter;
    row.Values.V4 = stage.FirstTime ? 1 : 0;
    row.Values.S1 = stage.StageName;
    row.Values.S2 = EnumName(stage.ProgressMode);
    return row;
}

// Gives space-separated pairs such as "wave=3 wave_time=40 level=5 health=0.75 kills=120
// time_left=-2". There is no space at either end, so callers add one when they join texts.
std::string Describe(const WaveInfo& wave) {
    return fmt::format("wave={} wave_time={} level={} health={:.2f} kills={} time_left={}", wave.WaveIndex,
                       wave.WaveTime, wave.PlayerLevel, wave.PlayerHealth, wave.Kills, wave.TimeLeftInLevel);
}

std::string Describe(const GoldRushInfo& goldRush) {
    return fmt::format("gold_rush={} gold={} gold_rush_completion={:.2f}", goldRush.IsGoldRush ? 1 : 0,
                       goldRush.GoldQuantity, goldRush.CompletionRate);
}

}  // namespace

BattleAnalyticsRow BattleAnalyticsLog::ToRow(const GameStartRecord& record) {
    return Row("GameStart", record.Stage);
}

BattleAnalyticsRow BattleAnalyticsLog::ToRow(const WaveMilestoneRecord& record) {
    auto row = Row("WaveMilestone", record.Stage);
    row.Values.S4 = Describe(record.Wave) + " " + Describe(record.GoldRush);
    return row;
}

BattleAnalyticsRow BattleAnalyticsLog::ToRow(const GameActionRecord& record) {
    auto row = Row(record.Action, record.Stage);
    row.Values.S3 = record.Value;
    row.Values.S4 = Describe(record.Wave);
    return row;
}

BattleAnalyticsRow BattleAnalyticsLog::ToRow(const BattleReviveRecord& record) {
    auto row = Row("BattleRevive", record.Stage);
    // An advertisement takes precedence: Gems is left out of the row when WithAd is set. Otherwise
    // 30 gems read as "gems=30".
    row.Values.S3 = record.WithAd ? "ad" : fmt::format("gems={}", record.Gems);
    row.Values.S4 = Describe(record.Wave);
    return row;
}

BattleAnalyticsRow BattleAnalyticsLog::ToRow(const WaveHealRecord& record) {
    auto row = Row("WaveHeal", record.Stage);
    row.Values.S4 = Describe(record.Wave);
    return row;
}

BattleAnalyticsRow BattleAnalyticsLog::ToRow(const GameEndRecord& record) {
    auto row = Row("GameEnd", record.Stage);
    const StageEndStats& stats = record.Stats;
    std::string skills;
    // Builds a list such as "Fire:3,Ice:1" in the map's own order. An empty map leaves nothing
    // after "skills=" at the end of S4.
    for (const auto& [tree, level] : stats.RosterSkills) {
        if (!skills.empty()) skills += ',';
        skills += fmt::format("{}:{}", tree, level);
    }
    // Arguments are matched to the keys by position, so both lists must change together. The space
    // that ends the first literal keeps total_gold and total_gems apart.
    row.Values.S3 = fmt::format(
        "success={} completion={:.2f} time_played={} gold_collected={} total_gold={} "
        "total_gems={} total_materials={} total_xp={}",
        record.Success ? 1 : 0, record.CompletionRate, record.TimePlayed, stats.GoldCollected, stats.TotalGold,
        stats.TotalGems, stats.TotalMaterials, stats.TotalXp);
    row.Values.S4 = Describe(record.Wave) + " " + Describe(record.GoldRush) + " skills=" + skills;
    return row;
}

void BattleAnalyticsLog::LogGameStart(const GameStartRecord& record) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) return hub->LogGameStart(record.Stage);
    Send(ToRow(record));
}

void BattleAnalyticsLog::LogWaveMilestone(const WaveMilestoneRecord& record) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        return hub->LogWaveMilestone(record.Stage, record.Wave, record.GoldRush);
    }
    Send(ToRow(record));
}

// Taken by value so that the hub's branch can move the texts out. That branch returns, so ToRow
// below still reads an intact record.
void BattleAnalyticsLog::LogGameAction(GameActionRecord record) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        return hub->LogGameAction(record.Stage, record.Wave, std::move(record.Action), std::move(record.Value));
    }
    Send(ToRow(record));
}

void BattleAnalyticsLog::LogBattleRevive(const BattleReviveRecord& record) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        return hub->LogBattleRevive(record.Stage, record.Wave, record.WithAd, record.Gems);
    }
    Send(ToRow(record));
}

void BattleAnalyticsLog::LogWaveHeal(const WaveHealRecord& record) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        return hub->LogWaveHeal(record.Stage, record.Wave);
    Send(ToRow(record));
}

void BattleAnalyticsLog::LogGameEnd(const GameEndRecord& record) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        // The order differs from the record's fields. The last three are a number, a bool and a
        // float, which convert to one another silently, so a swap could still compile.
        return hub->LogGameEnd(record.Stage, record.Wave, record.Stats, record.GoldRush, record.TimePlayed,
                               record.Success, record.CompletionRate);
    }
    Send(ToRow(record));
}

// Common exit of the route without a hub, which keeps the category the same for every row.
void BattleAnalyticsLog::Send(const BattleAnalyticsRow& row) {
    AnalyticsLog::Event(0, row.Action, CATEGORY, row.Values);
}

}  // namespace Tarnwick
