/*
 * Describes the maintenance records to the type system field by field, and formats a log entry as
 * text.
 */
#include "ui/connection/MaintenanceRecords.h"

#include "runtime/TypeBuilder.h"

namespace Quorvel::MaintenanceGroup {

std::string MaintenanceLog::ToString() const {
    // The message follows a line break, so one entry takes at least two lines in a log.
    return "ID: " + std::to_string(Id) + " Author: " + Author + " Starting at: " + FromDate.ToString() +
           " Ending at: " + ToDate.ToString() + "\nMessage: " + Message;
}

void MaintenanceLog::Describe(TypeBuilder<MaintenanceLog> type) {
    // The list is kept by hand: a member added to the struct must be added here too in order to be
    // described.
    type.Fields(FIELD(Id), FIELD(FromDate), FIELD(ToDate), FIELD(Message), FIELD(Author));
}

void AddLogRequest::Describe(TypeBuilder<AddLogRequest> type) {
    type.Fields(FIELD(FromDate), FIELD(ToDate), FIELD(Message), FIELD(Author));
}

void AddLogResponse::Describe(TypeBuilder<AddLogResponse> type) {
    // Adds no field of its own to those of Result.
    type.Base<Result>();
}

void RemoveLogRequest::Describe(TypeBuilder<RemoveLogRequest> type) {
    type.Fields(FIELD(Id));
}

void RemoveLogResponse::Describe(TypeBuilder<RemoveLogResponse> type) {
    type.Base<Result>().Fields(FIELD(Answer));
}

void MaintenanceResponse::Describe(TypeBuilder<MaintenanceResponse> type) {
    type.Base<Result>().Fields(FIELD(Logs));
}

void IsActiveMaintenanceResponse::Describe(TypeBuilder<IsActiveMaintenanceResponse> type) {
    // Unlike the log responses above, this one derives from Object directly and so names no base.
    type.Fields(FIELD(IsActive));
}

void IsWarnedMaintenanceResponse::Describe(TypeBuilder<IsWarnedMaintenanceResponse> type) {
    type.Fields(FIELD(IsWarned));
}

}  // namespace Quorvel::MaintenanceGroup
