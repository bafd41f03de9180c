/*
 * Describes the badge query and its answer to the type system and registers both; the answer also
 * carries the fields of Result.
 */
#include "game_logic/notifications/shared/NotificationMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void GetNotificationRequest::Describe(TypeBuilder<GetNotificationRequest> type) {
    type.Fields(FIELD(notificationTypes));
}

void GetNotificationResult::Describe(TypeBuilder<GetNotificationResult> type) {
    type.Base<Result>().Fields(FIELD(notifications));
}

void RegisterNotificationMessages() {
    RegisterTypes<GetNotificationRequest, GetNotificationResult>();
}

}  // namespace Tarnwick
