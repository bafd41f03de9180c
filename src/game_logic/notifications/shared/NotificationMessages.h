// The kinds of badge, and the query that is reserved for asking a server which of them are due.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "runtime/Enum.h"
#include "runtime/OrderedMap.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

// The numbers are set by hand and have gaps, such as 7 to 9 and 12, so a kind's place in the list
// is not its value: LibrarySkill comes eighth but is 10. Giving a new kind an unused number leaves
// the existing values alone.
enum class InternalNotificationType {
    AlwaysNotify = 0,
    UpgradablePath = 1,
    MergeableGear = 2,
    FreebiesOnShop = 3,
    MaxIdle = 4,
    UpgradableEquipped = 5,
    CanBeEquipped = 6,
    LibrarySkill = 10,
    LibraryEnemy = 11,
    OfferRoadClaimable = 13,
    BattlePassRewardClaimable = 16,
    UnreadMessage = 17,
    UnclaimedMessage = 18,
    QuestClaimable = 19,
    ElementalDungeonPlayable = 20,
    MergeableRunes = 23,
    EquipableRunes = 24,
    OwnSilverKeys = 25,
    OwnGoldKeys = 26,
    XHoursIdle = 27,
    ShopTabPacks = 31,
    ShopTabEquipment = 32,
    ShopTabValue = 33,
    ShopTabRecharge = 34,
    DailyLogin = 35,
    DailyQuests = 36,
    WeeklyQuests = 37,
    Achievements = 38,
    CollectionUpgrades = 39,
    Joyride = 40,
    NeverNotify = 41
};
// Repeats the enumerators by name, so a kind added or renamed above must be changed here as well.
ENUM_NAMES(InternalNotificationType, AlwaysNotify, UpgradablePath, MergeableGear, FreebiesOnShop, MaxIdle,
           UpgradableEquipped, CanBeEquipped, LibrarySkill, LibraryEnemy, OfferRoadClaimable, BattlePassRewardClaimable,
           UnreadMessage, UnclaimedMessage, QuestClaimable, ElementalDungeonPlayable, MergeableRunes, EquipableRunes,
           OwnSilverKeys, OwnGoldKeys, XHoursIdle, ShopTabPacks, ShopTabEquipment, ShopTabValue, ShopTabRecharge,
           DailyLogin, DailyQuests, WeeklyQuests, Achievements, CollectionUpgrades, Joyride, NeverNotify);

struct GetNotificationRequest : Object {
    // The kinds to ask about. The dummy service adds one entry to its answer for each of them, so
    // an empty list gets an empty map.
    std::vector<InternalNotificationType> notificationTypes;

    static void Describe(TypeBuilder<GetNotificationRequest> type);
};

struct GetNotificationResult : Result {
    // Keyed by kind, so a reader looks up the badge it wants and need not rely on the order of the
    // request.
    OrderedMap<InternalNotificationType, bool> notifications;  // True where the badge is due.

    static void Describe(TypeBuilder<GetNotificationResult> type);
};

namespace NotificationServiceConstants {
inline constexpr uint8_t SERVICE_ID = 36;
// The two type arguments are the request and the result, and a handler registered for this action
// takes and returns those same types.
inline constexpr ServiceAction<GetNotificationRequest, GetNotificationResult> GET_NOTIFICATION{SERVICE_ID, 1};
}  // namespace NotificationServiceConstants

void RegisterNotificationMessages();

}  // namespace Tarnwick
