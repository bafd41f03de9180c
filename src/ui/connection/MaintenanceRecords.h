// The records of the maintenance service: its log of maintenance windows, and its requests and answers. The server
// side shares them; this client only knows them. The connection's own notice of a maintenance is another record.
#pragma once

#include "communication/Result.h"
#include "runtime/DateTime.h"

namespace Quorvel::MaintenanceGroup {

/// One maintenance window.
struct MaintenanceLog final : Object {
    int64_t Id = 0;
    DateTime FromDate;
    DateTime ToDate;
    std::string Message;
    std::string Author;

    /// Within the window, both ends included.
    bool IsActive(DateTime time) const { return FromDate <= time && time <= ToDate; }
    /// Before the window, and no more than `warning` before it.
    bool IsWarned(DateTime time, TimeSpan warning) const { return time < FromDate && time >= FromDate - warning; }

    std::string ToString() const;
    static void Describe(TypeBuilder<MaintenanceLog> type);
};

using IMaintenanceLog = MaintenanceLog;

struct AddLogRequest final : Object {
    DateTime FromDate;
    DateTime ToDate;
    std::string Message;
    std::string Author;

    static void Describe(TypeBuilder<AddLogRequest> type);
};

struct AddLogResponse final : Result {
    static void Describe(TypeBuilder<AddLogResponse> type);
};

struct RemoveLogRequest final : Object {
    int64_t Id = 0;

    static void Describe(TypeBuilder<RemoveLogRequest> type);
};

struct RemoveLogResponse final : Result {
    std::string Answer;

    static void Describe(TypeBuilder<RemoveLogResponse> type);
};

struct MaintenanceResponse final : Result {
    std::vector<Ref<IMaintenanceLog>> Logs;

    static void Describe(TypeBuilder<MaintenanceResponse> type);
};

struct IsActiveMaintenanceResponse final : Object {
    bool IsActive = false;

    static void Describe(TypeBuilder<IsActiveMaintenanceResponse> type);
};

struct IsWarnedMaintenanceResponse final : Object {
    bool IsWarned = false;

    static void Describe(TypeBuilder<IsWarnedMaintenanceResponse> type);
};

}  // namespace Quorvel::MaintenanceGroup
