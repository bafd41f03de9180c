/*
 * Describes the dungeon records for the type system and holds the arithmetic for attempt prices
 * and the day schedule. Today's dungeons, the next change and the next opening all rest on
 * CurrentScheduleIndex, which turns the clock into an entry of the repeating schedule; the two
 * searches then walk forward from that entry for at most one round. The functions keep no state,
 * so the answer depends only on the definitions, the progress and the time passed in.
 */
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"

#include <algorithm>
#include <set>

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void ElementalDungeonAttemptPurchase::Describe(TypeBuilder<ElementalDungeonAttemptPurchase> type) {
    type.Base<SerializableObject>().Fields(FIELD(AdCost), FIELD(CurrencyCost), FIELD(AttemptsReward));
}

void ElementalDungeonDefinition::Describe(TypeBuilder<ElementalDungeonDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(DisplayName), FIELD(ChapterProgressDefinitionId),
                                                 FIELD(MaxDailyAttempts), FIELD(AttemptPurchases), FIELD(ElementImage),
                                                 FIELD(Element), FIELD(UnlockPrice));
}

void ElementalDungeonEvent::Describe(TypeBuilder<ElementalDungeonEvent> type) {
    type.Base<SerializableObject>().Fields(FIELD(ActiveDungeons));
}

void ElementalDungeonScheduleDefinition::Describe(TypeBuilder<ElementalDungeonScheduleDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(StartDate), FIELD(Schedule));
}

void ElementalDungeonProgress::Describe(TypeBuilder<ElementalDungeonProgress> type) {
    type.Base<SerializableObjectWithId>().Fields(
        FIELD(Definition), FIELD(ChapterUnlocked).NeverNegative(), FIELD(StageUnlocked).NeverNegative(),
        FIELD(DailyAttemptsRemaining).NeverNegative(), FIELD(DailyAttemptPurchases).NeverNegative(), FIELD(UserId),
        FIELD(LastReset), FIELD(IsUnlocked));
}

namespace ElementalDungeonDefinitionExtensions {

Ref<ElementalDungeonAttemptPurchase> GetAttemptCost(const IElementalDungeonDefinition& definition,
                                                    const IElementalDungeonProgress& progress) {
    const auto& ladder = definition.AttemptPurchases;
    // Without this, last would be -1 and std::clamp would get an upper bound below its lower one,
    // which it does not allow.
    if (ladder.empty()) return nullptr;
    const auto last = static_cast<int32_t>(ladder.size()) - 1;
    // With three rungs, 0, 1 and 2 purchases pick rungs 0, 1 and 2, and 5 purchases still pick
    // rung 2.
    return ladder[std::clamp(progress.DailyAttemptPurchases, 0, last)];
}

bool CanBuyAttempt(const IElementalDungeonDefinition& definition, const IElementalDungeonProgress& progress) {
    // With a maximum of 3, a player with 2 attempts left may buy and one with 3 may not. The rung
    // itself is not looked at, so its cost has to be checked through GetAttemptCost.
    return !definition.AttemptPurchases.empty() && progress.DailyAttemptsRemaining < definition.MaxDailyAttempts;
}

}  // namespace ElementalDungeonDefinitionExtensions

namespace ElementalDungeonScheduleDefinitionExtensions {

namespace {

std::set<int64_t> IdsOf(const ElementalDungeonEvent& day) {
    std::set<int64_t> ids;
    for (const auto& dungeon : day.ActiveDungeons) ids.insert(dungeon.DefinitionId);
    return ids;
}

}  // namespace

std::optional<int32_t> CurrentScheduleIndex(const IElementalDungeonScheduleDefinition* schedule, DateTime now) {
    if (!schedule || schedule->Schedule.empty()) return std::nullopt;
    // Both times are cut to midnight first, so the day turns at midnight whatever hour the start
    // carries: from the 1st at 18:00 to the 2nd at 01:00 counts as 1. It also makes the division
    // exact, so a start tomorrow gives -1 and is not rounded to 0.
    const int64_t days = (now.Date().Ticks() - schedule->StartDate.Date().Ticks()) / TimeSpan::TicksPerDay;
    // A schedule that has not started yet has no day to serve.
    if (days < 0) return std::nullopt;
    // With seven entries, day 9 uses entry 2.
    return static_cast<int32_t>(days % static_cast<int64_t>(schedule->Schedule.size()));
}

const std::vector<Selection<IElementalDungeonDefinition>>* DungeonsToUnlock(
    const IElementalDungeonScheduleDefinition* schedule, DateTime now) {
    const auto index = CurrentScheduleIndex(schedule, now);
    if (!index) return nullptr;
    // Points into the schedule itself, so the result must not outlive the definition.
    return &schedule->Schedule[*index]->ActiveDungeons;
}

DateTime NextSwitchDate(const IElementalDungeonScheduleDefinition* schedule, DateTime now) {
    const auto index = CurrentScheduleIndex(schedule, now);
    if (!index) return DateTime::MaxValue;
    const auto count = static_cast<int32_t>(schedule->Schedule.size());
    const std::set<int64_t> current = IdsOf(*schedule->Schedule[*index]);
    // One round is enough, as the entries repeat after count days. With seven entries and index 5,
    // the days read entries 5, 6, 0, 1, 2, 3 and 4.
    for (int32_t day = 0; day < count; ++day) {
        const auto& entry = *schedule->Schedule[(*index + day) % count];
        const bool same = entry.ActiveDungeons.size() == current.size() &&
                          std::ranges::all_of(entry.ActiveDungeons, [&](const auto& dungeon) {
                              return current.contains(dungeon.DefinitionId);
                          });
        // If today and tomorrow list dungeon A and the day after lists B, day 2 is the first to
        // differ, and the result is the midnight that starts it.
        if (!same) return now.Date().AddDays(day);
    }
    return DateTime::MaxValue;
}

DateTime NextActivationTime(const IElementalDungeonScheduleDefinition* schedule,
                            const IElementalDungeonDefinition& dungeon, DateTime now) {
    const auto index = CurrentScheduleIndex(schedule, now);
    if (!index) return DateTime::MaxValue;
    const auto count = static_cast<int32_t>(schedule->Schedule.size());
    // Day 0 is today, so a dungeon that is open now gives a midnight that is not later than now.
    // Only a result after now means that the player has to wait.
    for (int32_t day = 0; day < count; ++day) {
        const auto& entry = *schedule->Schedule[(*index + day) % count];
        const bool open = std::ranges::any_of(entry.ActiveDungeons,
                                              [&](const auto& listed) { return listed.DefinitionId == dungeon.Id; });
        if (open) return now.Date().AddDays(day);
    }
    return DateTime::MaxValue;
}

// Rests on the clock alone, so it gives a date even with a null schedule. At exactly midnight it
// gives the following midnight.
DateTime NextResetDate(const IElementalDungeonScheduleDefinition*, DateTime now) {
    return now.Date().AddDays(1);
}

}  // namespace ElementalDungeonScheduleDefinitionExtensions

void RegisterElementalDungeonRecords() {
    RegisterDefinitions<ElementalDungeonDefinition>();
    RegisterDefinitions<ElementalDungeonScheduleDefinition>();
    RegisterTypes<ElementalDungeonAttemptPurchase, ElementalDungeonEvent, ElementalDungeonProgress>();
}

}  // namespace Tarnwick
