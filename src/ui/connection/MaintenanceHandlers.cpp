/*
 * Turns maintenance pushes into dialogs, through two handlers with a service id each. The first
 * shows its dialog for each push. The second parses the push, maps the time left to a bracket and
 * stays silent while that bracket equals the one notified last. Both switch to the main thread
 * before they build and show a dialog.
 */
#include "ui/connection/MaintenanceHandlers.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Json.h"
#include "runtime/TypeBuilder.h"
#include "ui/connection/ConnectionDialogs.h"

namespace Quorvel {

std::string MaintenanceWarningMessage::ToString() const {
    return "MaintenanceWarningMessage { StartsIn = " + StartsIn.ToString() + ", Message = " + Message + " }";
}

void MaintenanceWarningMessage::Describe(TypeBuilder<MaintenanceWarningMessage> type) {
    type.Fields(FIELD(StartsIn), FIELD(Message));
}

void MaintenanceMessageHandler::Describe(TypeBuilder<MaintenanceMessageHandler> type) {
    type.Base<Behaviour>();
}

Task<> MaintenanceMessageHandler::HandleMessage(std::string message) {
    Log::Warning(message);
    // Replaced only after logging, so the log shows the push as it came.
    if (message.empty()) message = DefaultText;
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    co_await SwitchToMainThread();
    const auto data = Make<MaintenanceErrorDialogData>();
    data->StateMessage = {message, true};
    data->RestartButtonAction = [dialogs] { dialogs->Hide(); };
    co_await dialogs->Show(data);
}

void StagedMaintenanceMessageHandler::Describe(TypeBuilder<StagedMaintenanceMessageHandler> type) {
    type.Base<Behaviour>().Fields(FIELD(notificationTimesInMinutes));
}

Task<> StagedMaintenanceMessageHandler::HandleMessage(std::string message) {
    Log::Warning(message);
    // Without brackets the staged warnings are off, and the push is not even parsed.
    if (notificationTimesInMinutes.empty()) co_return;
    const auto warning = message.empty() ? nullptr : FromJson<MaintenanceWarningMessage>(message);
    if (!warning) {
        Log::Error(Format("Unable to deserialize message for serviceId {0} as {1}:\n{2}", ServiceId(), "MaintenanceLog",
                          message));
        co_return;
    }
    const auto bracket = GetNotificationBracket(warning->StartsIn);
    // With no bracket the last one is forgotten, so a later push warns again even if it falls into
    // the same bracket as before.
    if (!bracket) currentNotificationBracket.reset();
    if (!ShouldNotifyBracket(bracket)) co_return;
    Log::Trace(Format("Notifying bracket {0}\n{1}", *bracket, message));
    // Stored before the dialog is awaited, so that a push arriving meanwhile does not warn twice
    // for one bracket.
    currentNotificationBracket = bracket;
    co_await NotifyBracket(*warning);
}

std::optional<int32_t> StagedMaintenanceMessageHandler::GetNotificationBracket(TimeSpan startsIn) const {
    // A negative time would otherwise fit under the smallest entry and warn of a start already
    // past.
    if (startsIn < TimeSpan()) return std::nullopt;
    const double minutes = startsIn.TotalMinutes();
    std::optional<int32_t> bracket;
    for (const int32_t entry : notificationTimesInMinutes) {
        // The list may be in any order. With 60, 5 and 15, a time of 12 minutes gives 15, exactly
        // 15 gives 15, 20 gives 60 and 90 gives none.
        if (entry >= minutes && (!bracket || entry < *bracket)) bracket = entry;
    }
    return bracket;
}

bool StagedMaintenanceMessageHandler::ShouldNotifyBracket(std::optional<int32_t> bracket) const {
    // Any change of bracket notifies, also to a larger one: a start put off from 4 to 12 minutes
    // away warns again.
    return bracket && bracket != currentNotificationBracket;
}

Task<> StagedMaintenanceMessageHandler::NotifyBracket(MaintenanceWarningMessage message) {
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    co_await SwitchToMainThread();
    const auto data = Make<MaintenanceWarningDialogData>();
    data->Message = message.Message;
    data->OnCancelAction = [dialogs] { dialogs->Hide(); };
    co_await dialogs->Show(data);
}

}  // namespace Quorvel
