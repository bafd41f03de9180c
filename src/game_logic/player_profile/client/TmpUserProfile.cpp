/*
 * Keeps one small profile on the device, stored as JSON text under a single preference key.
 * Initialize either brings a stored profile up to date for this run or makes and saves a new one.
 * The manager then shares that same object through Profile, so callers change it in place and Save
 * writes it out whole.
 */
#include "game_logic/player_profile/client/TmpUserProfile.h"

#include "framework/core/CommonLocator.h"
#include "platform/device/Preferences.h"
#include "runtime/Json.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

void NotificationData::Describe(TypeBuilder<NotificationData> type) {
    type.Fields(FIELD(Snoozed), FIELD(LastSnooze));
}

void TmpUserProfile::Describe(TypeBuilder<TmpUserProfile> type) {
    type.Fields(FIELD(InstallDay), FIELD(Attributed), FIELD(AdjustId), FIELD(MediaSource), FIELD(DaysSinceInstall),
                FIELD(DaysPlayed), FIELD(Payer), FIELD(TotalSpentUsd), FIELD(AbGroup), FIELD(MaxLevelCompleted),
                FIELD(LastDayPlayed), FIELD(MaxLevelPlayed), FIELD(FirstStart), FIELD(PlayerData),
                FIELD(NotificationData), FIELD(UserId), FIELD(LastEquippedGearId), FIELD(EquippedGear),
                FIELD(LastGearItemId), FIELD(GearItems));
}

namespace {

constexpr auto PreferenceKey = "tmpUserProfile";

/// None where none is stored, or where the stored one was damaged and is set aside.
Ref<TmpUserProfile> ReadStoredProfile() {
    return Preferences::Parse<Ref<TmpUserProfile>>(
               PreferenceKey, [](const std::string& text) { return FromJson<TmpUserProfile>(text); })
        .value_or(nullptr);
}

// The day of installation counts as the first day played, so DaysPlayed starts at 1 while
// DaysSinceInstall stays 0.
Ref<TmpUserProfile> NewProfile(DateTime today) {
    const auto profile = Make<TmpUserProfile>();
    profile->InstallDay = today;
    profile->LastDayPlayed = today;
    profile->DaysPlayed = 1;
    profile->MediaSource = "n/a";
    profile->FirstStart = true;
    profile->EquippedGear = Make<EquippedGear>();
    return profile;
}

// DaysPlayed counts distinct days with a start, not starts: installed on the 1st and next started
// twice on the 4th, the profile has DaysPlayed 2 and DaysSinceInstall 3.
void NoteStart(TmpUserProfile& profile, DateTime today) {
    profile.FirstStart = false;
    profile.Attributed = false;
    if (profile.LastDayPlayed != today) {
        profile.LastDayPlayed = today;
        ++profile.DaysPlayed;
    }
    // A stored profile may lack this object, and a new one has it from the beginning.
    if (!profile.EquippedGear) profile.EquippedGear = Make<EquippedGear>();
    profile.DaysSinceInstall = static_cast<int32_t>((today - profile.InstallDay).TotalDays());
}

}  // namespace

Task<> TmpUserProfileManager::Initialize() {
    CommonLocator::Register<ITmpUserProfile>(this);

    profile = ReadStoredProfile();
    if (profile) {
        NoteStart(*profile, DateTime::Today());
    } else {
        profile = NewProfile(DateTime::Today());
        Save();
    }
    return CompletedTask();
}

void TmpUserProfileManager::Save() {
    // Before Initialize has set the profile there is nothing to write, and the stored text stays
    // as it is.
    if (!profile) return;
    Preferences::SetString(PreferenceKey, ToJson(profile));
    Preferences::Save();
}

}  // namespace Tarnwick
