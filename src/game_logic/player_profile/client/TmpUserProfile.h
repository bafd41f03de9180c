// The small profile kept on the device: install and play-day counters, snoozed badges, and whatever a version from
// before the server left behind.
#pragma once

#include <cstdint>
#include <string>

#include "framework/core/ApplicationManager.h"
#include "game_logic/gear/shared/GearRecords.h"
#include "game_logic/player_profile/shared/PlayerGlobalData.h"
#include "runtime/DateTime.h"
#include "runtime/Object.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct NotificationData {
    bool Snoozed = false;   // The player dismissed the badge, and it has not come back yet.
    DateTime LastSnooze{};  // Local time.

    static void Describe(TypeBuilder<NotificationData> type);
};

/// Days are local calendar days.
struct TmpUserProfile : Object {
    DateTime InstallDay{};
    bool Attributed = false;
    std::string AdjustId;
    std::string MediaSource;
    int32_t DaysSinceInstall = 0;
    int32_t DaysPlayed = 0;
    bool Payer = false;
    int32_t TotalSpentUsd = 0;
    std::string AbGroup;
    int32_t MaxLevelCompleted = 0;  // The order number of the last stage won.
    DateTime LastDayPlayed{};
    int32_t MaxLevelPlayed = 0;                                  // The highest order number of a stage started.
    bool FirstStart = false;                                     // True only in the run that made the profile.
    Ref<PlayerGlobalData> PlayerData;                            // To be moved to the server, if present.
    OrderedMap<std::string, NotificationData> NotificationData;  // By badge id.

    // Carried along, but no longer used.
    int64_t UserId = 0;
    int64_t LastEquippedGearId = 0;
    Ref<EquippedGear> EquippedGear;
    int64_t LastGearItemId = 0;
    OrderedMap<int64_t, Ref<GearItem>> GearItems;

    static void Describe(TypeBuilder<TmpUserProfile> type);
};

class ITmpUserProfile : public virtual Object {
public:
    virtual Ref<TmpUserProfile> Profile() const = 0;
    /// Writes the whole profile; call it after every change.
    virtual void Save() = 0;
};

/// One of the root's managers. Initialize enters it in the common locator.
class TmpUserProfileManager final : public ITmpUserProfile, public IManager {
public:
    Task<> Initialize() override;
    Ref<TmpUserProfile> Profile() const override { return profile; }
    void Save() override;

private:
    Ref<TmpUserProfile> profile;
};

}  // namespace Tarnwick
