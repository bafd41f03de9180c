// The kinds of condition that game data can set. An absent requirement holds.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/version_contents/Selection.h"
#include "game_logic/ads/shared/AdType.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "game_logic/requirements/shared/IRequirement.h"
#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// Of a window from `start` to `end` that comes back every `everyYears` years (0: never), the running that `now` falls
/// in, else the latest that has begun, else the first.
std::pair<DateTime, DateTime> YearlyWindowAt(DateTime start, DateTime end, int32_t everyYears, DateTime now);

enum class ListConditionLogic { Any, All };
ENUM_NAMES(ListConditionLogic, Any, All);

/// Always holds.
struct Requirement : ARequirement {
    int32_t RequiredInt = 0;
    bool OneTimeEvent = false;

    static void Describe(TypeBuilder<Requirement> type);
};

struct AllRequirement : ARequirement {
    std::vector<Ref<IRequirement>> Requirements;

    static void Describe(TypeBuilder<AllRequirement> type);
};

struct AnyRequirement : ARequirement {
    std::vector<Ref<IRequirement>> Requirements;

    static void Describe(TypeBuilder<AnyRequirement> type);
};

struct ListRequirement : ARequirement {
    ListConditionLogic Logic{};
    std::vector<Ref<IRequirement>> Conditions;

    static void Describe(TypeBuilder<ListRequirement> type);
};

struct NotRequirement : ARequirement {
    Ref<IRequirement> Condition;

    static void Describe(TypeBuilder<NotRequirement> type);
};

/// Holds from `RequiredDate` until just before `EndDate`, and on the same dates every `RepeatEveryYears` years when
/// that is set, as a yearly event's own pass must.
struct RequirementDate : ARequirement {
    DateTime RequiredDate{};
    DateTime EndDate{};
    /// 0 holds once.
    int32_t RepeatEveryYears = 0;

    /// The window that `now` falls in, else the latest that has begun, else the first.
    std::pair<DateTime, DateTime> WindowAt(DateTime now) const {
        return YearlyWindowAt(RequiredDate, EndDate, RepeatEveryYears, now);
    }

    static void Describe(TypeBuilder<RequirementDate> type);
};

/// Asks the profile's own feature flags; on the server it always holds.
struct OldUnlockableRequirement : ARequirement {
    Unlockable Unlockable{};

    static void Describe(TypeBuilder<OldUnlockableRequirement> type);
};

struct HasPremiumAccountRequirement : ARequirement {};

struct IsPayerAccountRequirement : ARequirement {};

/// Holds once that stage, or any later one, is unlocked.
struct ProgressUnlockRequirement : ARequirement {
    ProgressMode ProgressMode{};
    int32_t Chapter = 0;
    int32_t Stage = 0;

    static void Describe(TypeBuilder<ProgressUnlockRequirement> type);
};

struct StoreItemAvailableRequirement : ARequirement {
    Selection<IStoreItemDefinition> StoreItem;

    static void Describe(TypeBuilder<StoreItemAvailableRequirement> type);
};

struct ChapterUnlockRequirement : ANumericUnlockRequirement {
    ProgressMode ProgressMode{};

    static void Describe(TypeBuilder<ChapterUnlockRequirement> type);
};

struct PlayerLevelRequirement : ANumericUnlockRequirement {};

struct HasCurrencyRequirement : ANumericUnlockRequirement {
    Selection<ICurrencyDefinition> CurrencySelection;

    static void Describe(TypeBuilder<HasCurrencyRequirement> type);
};

struct HoursSinceLastAdRequirement : ANumericUnlockRequirement {
    AdType AdType{};

    static void Describe(TypeBuilder<HoursSinceLastAdRequirement> type);
};

/// Unlocks one of the profile's feature flags.
struct CustomRequirement {
    Unlockable Unlockable{};
    Ref<IRequirement> Condition;

    static void Describe(TypeBuilder<CustomRequirement> type);
};

void RegisterRequirements();

}  // namespace Tarnwick
