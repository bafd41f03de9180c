// The dungeons of the data, their day schedule, the player's progress in each, and the price and schedule arithmetic
// that the server, the client and the dungeon screens share. Days are UTC calendar days of the clock passed in.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/version_contents/Selection.h"
#include "data/version_contents/ValueTypes.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/EntityElement.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "runtime/DateTime.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// One rung of the ladder of bought attempts.
struct ElementalDungeonAttemptPurchase : SerializableObject {
    Selection<IAdActivityDefinition> AdCost;   // Set: the rung is paid by watching this advertisement.
    std::optional<Transactions> CurrencyCost;  // None: the rung cannot be bought.
    int32_t AttemptsReward = 0;

    static void Describe(TypeBuilder<ElementalDungeonAttemptPurchase> type);
};

struct ElementalDungeonDefinition : VersionContentDefinition {
    std::string DisplayName;
    int64_t ChapterProgressDefinitionId = 0;  // The dungeon's chapters.
    int32_t MaxDailyAttempts = 0;
    std::vector<Ref<ElementalDungeonAttemptPurchase>> AttemptPurchases;  // By attempts bought today.
    Asset2DKeyDefinition ElementImage;
    EntityElement Element{};
    std::optional<Transactions> UnlockPrice;  // Opens it on a day that the schedule does not.

    static void Describe(TypeBuilder<ElementalDungeonDefinition> type);
};

using IElementalDungeonDefinition = ElementalDungeonDefinition;

/// The dungeons open on one day.
struct ElementalDungeonEvent : SerializableObject {
    std::vector<Selection<IElementalDungeonDefinition>> ActiveDungeons;

    static void Describe(TypeBuilder<ElementalDungeonEvent> type);
};

/// Only the first row counts. Day d after the start uses entry d modulo the count.
struct ElementalDungeonScheduleDefinition : VersionContentDefinition {
    DateTime StartDate{};  // Its time of day is ignored.
    std::vector<Ref<ElementalDungeonEvent>> Schedule;

    static void Describe(TypeBuilder<ElementalDungeonScheduleDefinition> type);
};

using IElementalDungeonScheduleDefinition = ElementalDungeonScheduleDefinition;

/// The player's state in one dungeon. Chapter and stage count from 1.
struct ElementalDungeonProgress : SerializableObjectWithId {
    Selection<IElementalDungeonDefinition> Definition;
    int32_t ChapterUnlocked = 1;
    int32_t StageUnlocked = 1;  // One past the last stage once the last chapter is done.
    int32_t DailyAttemptsRemaining = 0;
    int32_t DailyAttemptPurchases = 0;  // Since the last daily reset.
    int64_t UserId = 0;
    DateTime LastReset{};
    bool IsUnlocked = false;  // May be played today.

    static void Describe(TypeBuilder<ElementalDungeonProgress> type);
};

using IElementalDungeonProgress = ElementalDungeonProgress;

namespace ElementalDungeonDefinitionExtensions {
/// What the next bought attempt costs; past the ladder, its last rung. None without a ladder.
Ref<ElementalDungeonAttemptPurchase> GetAttemptCost(const IElementalDungeonDefinition& definition,
                                                    const IElementalDungeonProgress& progress);
/// Below the daily maximum, with a ladder; neither the open state nor the wallet is looked at.
bool CanBuyAttempt(const IElementalDungeonDefinition& definition, const IElementalDungeonProgress& progress);
}  // namespace ElementalDungeonDefinitionExtensions

namespace ElementalDungeonScheduleDefinitionExtensions {
/// The day's entry, or none: without a schedule, without days, or before the schedule starts.
std::optional<int32_t> CurrentScheduleIndex(const IElementalDungeonScheduleDefinition* schedule, DateTime now);
/// The dungeons open today, or none.
const std::vector<Selection<IElementalDungeonDefinition>>* DungeonsToUnlock(
    const IElementalDungeonScheduleDefinition* schedule, DateTime now);
/// The midnight at which the set of open dungeons next changes; MaxValue when it never does.
DateTime NextSwitchDate(const IElementalDungeonScheduleDefinition* schedule, DateTime now);
/// The midnight of the next day on which the dungeon is open, today's when it is open today; MaxValue for never.
DateTime NextActivationTime(const IElementalDungeonScheduleDefinition* schedule,
                            const IElementalDungeonDefinition& dungeon, DateTime now);
/// The coming midnight.
DateTime NextResetDate(const IElementalDungeonScheduleDefinition* schedule, DateTime now);
}  // namespace ElementalDungeonScheduleDefinitionExtensions

void RegisterElementalDungeonRecords();

}  // namespace Tarnwick
