// The server's pushes about maintenance: one that starts now shows the maintenance dialog, and warnings of one to come
// show the warning dialog once in each bracket of time left. The communication hub manager lists both.
#pragma once

#include <optional>
#include <vector>

#include "communication/client/hub/MessageHandlers.h"
#include "platform/scene/Behaviour.h"
#include "runtime/DateTime.h"

namespace Quorvel {

namespace MaintenanceConstants {
inline constexpr int32_t NOTIFICATION_SERVICE_ID = 33;
inline constexpr int32_t REPEATED_NOTIFICATION_SERVICE_ID = 34;
}  // namespace MaintenanceConstants

/// The text of a warning push, as JSON: {"StartsIn":"00:10:00","Message":"..."}.
struct MaintenanceWarningMessage final : Object {
    TimeSpan StartsIn;
    std::string Message;

    bool operator==(const MaintenanceWarningMessage& other) const {
        return StartsIn == other.StartsIn && Message == other.Message;
    }
    std::string ToString() const;
    static void Describe(TypeBuilder<MaintenanceWarningMessage> type);
};

/// The maintenance is starting; every push shows the dialog again.
class MaintenanceMessageHandler final : public Behaviour, public ASubMessageHandler {
public:
    static constexpr std::string_view DefaultText = "There is an upcoming maintenance. Hold on.";

    MaintenanceMessageHandler() : ASubMessageHandler(MaintenanceConstants::NOTIFICATION_SERVICE_ID) {}
    static void Describe(TypeBuilder<MaintenanceMessageHandler> type);

    Task<> HandleMessage(std::string message) override;
};

class StagedMaintenanceMessageHandler final : public Behaviour, public ASubMessageHandler {
public:
    StagedMaintenanceMessageHandler() : ASubMessageHandler(MaintenanceConstants::REPEATED_NOTIFICATION_SERVICE_ID) {}
    static void Describe(TypeBuilder<StagedMaintenanceMessageHandler> type);

    Task<> HandleMessage(std::string message) override;

    /// The smallest bracket that holds this much time left; none below zero or above every bracket.
    std::optional<int32_t> GetNotificationBracket(TimeSpan startsIn) const;
    bool ShouldNotifyBracket(std::optional<int32_t> bracket) const;
    Task<> NotifyBracket(MaintenanceWarningMessage message);

    /// Minutes before the start; set up with the component.
    std::vector<int32_t> notificationTimesInMinutes;
    /// The bracket notified last.
    std::optional<int32_t> currentNotificationBracket;
};

}  // namespace Quorvel
