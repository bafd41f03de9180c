// What the hub says of its connection, and the outcome of starting or stopping it.
#pragma once

#include <exception>
#include <optional>
#include <string>

#include "runtime/DateTime.h"
#include "runtime/Enum.h"
#include "runtime/TypeFwd.h"

namespace Quorvel {

enum class ClosedReason : int32_t { NotConnected, Ended, ConnectingFailed, LostConnection, Maintenance };
ENUM_NAMES(ClosedReason, NotConnected, Ended, ConnectingFailed, LostConnection, Maintenance);

enum class ConnectionIssue : int32_t { Slow, SuperSlow };
ENUM_NAMES(ConnectionIssue, Slow, SuperSlow);

/// A time during which the server is down on purpose.
struct MaintenanceLog {
    std::string ToString() const;
    bool operator==(const MaintenanceLog&) const = default;

    DateTime FromDate;
    DateTime ToDate;
    std::optional<std::string> Message;

    static void Describe(TypeBuilder<MaintenanceLog> type);
};

enum class CommunicationPhase : uint8_t { Connecting, Connected, Stopping, Closed };
ENUM_NAMES(CommunicationPhase, Connecting, Connected, Stopping, Closed);

/// A field that does not belong to the phase is zero or none. Maintenance is a kind of Closed.
struct CommunicationState {
    /// The reason is that of the attempt before, when its server said why it failed.
    static CommunicationState Connecting(int32_t attempt, std::string failureReason = {});
    static CommunicationState Connected(TimeSpan connectingDuration);
    static CommunicationState ConnectedIssueStart(ConnectionIssue issue, TimeSpan issueDuration);
    static CommunicationState ConnectedIssueResolved(TimeSpan issueDuration);
    static CommunicationState Stopping();
    static CommunicationState Closed(ClosedReason reason);
    /// A start that failed for a reason that the player can act on, given in `FailureReason`.
    static CommunicationState ConnectingFailed(std::string failureReason);
    static CommunicationState Maintenance(MaintenanceLog maintenanceInfo);

    bool IsConnecting() const { return Phase == CommunicationPhase::Connecting; }
    bool IsConnected() const { return Phase == CommunicationPhase::Connected; }
    bool IsStopping() const { return Phase == CommunicationPhase::Stopping; }
    bool IsClosed() const { return Phase == CommunicationPhase::Closed; }
    bool IsClosed(ClosedReason reason) const { return IsClosed() && Reason == reason; }
    /// Nothing but the player's restart starts the hub again.
    bool IsRefused() const { return IsClosed(ClosedReason::ConnectingFailed) && !FailureReason.empty(); }

    std::string ToString() const;
    bool operator==(const CommunicationState&) const = default;

    CommunicationPhase Phase = CommunicationPhase::Closed;
    /// Stamped by the hub as it applies the state.
    int32_t WaitingRequests = 0;
    /// From 1 within one start.
    int32_t Attempt = 0;
    std::optional<TimeSpan> ConnectingDuration;
    std::optional<ConnectionIssue> Issue;
    /// How long the issue has lasted, or lasted once it is resolved.
    std::optional<TimeSpan> IssueDuration;
    ClosedReason Reason = ClosedReason::NotConnected;
    std::optional<MaintenanceLog> MaintenanceInfo;
    /// Why the server refused to connect, or why the last attempt failed; empty otherwise.
    std::string FailureReason;
};

struct CommunicationReturnStatus {
    static CommunicationReturnStatus Ok(std::string message = {}) { return {true, std::move(message), nullptr}; }
    static CommunicationReturnStatus Error(std::string message) { return {false, std::move(message), nullptr}; }
    static CommunicationReturnStatus Error(std::exception_ptr error, std::string message) {
        return {false, std::move(message), std::move(error)};
    }
    /// A failure that passes by itself, such as a folder that another game still holds: worth trying again.
    static CommunicationReturnStatus Busy(std::exception_ptr error, std::string message) {
        return {false, std::move(message), std::move(error), true};
    }

    bool isOk = false;
    std::string message;
    std::exception_ptr error;
    bool isTransient = false;
};

}  // namespace Quorvel
