/*
 * Builds the connection states and renders them as text. Each factory names only the fields that
 * its state needs and leaves the rest at their defaults. WaitingRequests is among those left at
 * zero, since the hub fills it in later.
 */
#include "communication/CommunicationState.h"

#include "runtime/Format.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {

std::string MaintenanceLog::ToString() const {
    return Format("From {0:g} To {1:g} Message: {2}", FromDate, ToDate, Message.value_or("NULL"));
}

void MaintenanceLog::Describe(TypeBuilder<MaintenanceLog> type) {
    type.Fields(FIELD(FromDate), FIELD(ToDate), FIELD(Message));
}

CommunicationState CommunicationState::Connecting(int32_t attempt, std::string failureReason) {
    return {.Phase = CommunicationPhase::Connecting, .Attempt = attempt, .FailureReason = std::move(failureReason)};
}

CommunicationState CommunicationState::Connected(TimeSpan connectingDuration) {
    return {.Phase = CommunicationPhase::Connected, .ConnectingDuration = connectingDuration};
}

CommunicationState CommunicationState::ConnectedIssueStart(ConnectionIssue issue, TimeSpan issueDuration) {
    return {.Phase = CommunicationPhase::Connected, .Issue = issue, .IssueDuration = issueDuration};
}

// Issue stays none while IssueDuration is set, which is what tells a resolved issue from one that
// is starting.
CommunicationState CommunicationState::ConnectedIssueResolved(TimeSpan issueDuration) {
    return {.Phase = CommunicationPhase::Connected, .IssueDuration = issueDuration};
}

CommunicationState CommunicationState::Stopping() {
    return {.Phase = CommunicationPhase::Stopping};
}

// Phase is not named here or in the two factories below, because its default is already Closed.
// Changing that default would break all three.
CommunicationState CommunicationState::Closed(ClosedReason reason) {
    return {.Reason = reason};
}

// An empty reason still gives a closed state, but IsRefused is then false.
CommunicationState CommunicationState::ConnectingFailed(std::string failureReason) {
    return {.Reason = ClosedReason::ConnectingFailed, .FailureReason = std::move(failureReason)};
}

CommunicationState CommunicationState::Maintenance(MaintenanceLog maintenanceInfo) {
    return {.Reason = ClosedReason::Maintenance, .MaintenanceInfo = std::move(maintenanceInfo)};
}

// Fields that do not apply are left out: Connecting(2) with no reason gives "Connecting {
// WaitingRequests = 0, Attempt = 2 }".
std::string CommunicationState::ToString() const {
    std::string fields = Format("WaitingRequests = {0}", WaitingRequests);
    if (IsConnecting()) fields += Format(", Attempt = {0}", Attempt);
    if (IsConnected()) {
        fields += Format(", ConnectingDuration = {0}, Issue = {1}, IssueDuration = {2}", ConnectingDuration, Issue,
                         IssueDuration);
    }
    if (IsClosed()) fields += Format(", Reason = {0}", Reason);
    if (MaintenanceInfo) fields += Format(", MaintenanceInfo = {0}", MaintenanceInfo);
    if (!FailureReason.empty()) fields += Format(", FailureReason = {0}", FailureReason);
    // Maintenance has no phase of its own, so the presence of its info picks the label in place of
    // Closed. The doubled braces print as single ones.
    return Format("{0} {{ {1} }}", MaintenanceInfo ? "Maintenance" : ToText(Phase), fields);
}

}  // namespace Quorvel
