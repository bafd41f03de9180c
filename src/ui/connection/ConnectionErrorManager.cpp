/*
 * Follows the hub's state changes and keeps at most one error dialog of its own in step with them.
 * OnConnectionChanged records the change, updates the notification, then hides the dialog for a
 * state without trouble or does what the installed filter asks: first the internet check, then the
 * dialog action. ShowDialog and HideDialog share the active dialog and the grace flag. Initialize
 * must come first, since it fetches the dialog manager and the hub that the others use directly.
 */
#include "ui/connection/ConnectionErrorManager.h"

#include "communication/client/Managers.h"
#include "communication/logging/Logger.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/AnalyticsLog.h"
#include "platform/scene/FrameLoop.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "ui/connection/InternetReachability.h"

namespace Quorvel {
namespace {

constexpr float LostConnectionGraceSeconds = 4;

Logger GetLogger() {
    return LogManager::GetLogger<ConnectionErrorManager>();
}

// An absent duration counts as 0, and the division drops what is below a millisecond: 1.9 ms
// becomes 1.
int64_t WholeMilliseconds(const std::optional<TimeSpan>& duration) {
    return duration ? duration->Ticks() / TimeSpan::TicksPerMillisecond : 0;
}

// A connection that is up but has an issue is not healthy, so the filter still decides about it.
bool IsHealthy(const CommunicationState& state) {
    return state.IsConnected() && !state.Issue;
}

}  // namespace

void ConnectionErrorManager::Describe(TypeBuilder<ConnectionErrorManager> type) {
    type.Base<Component>().Fields(FIELD(triggerSlowNetworkMs), FIELD(triggerSuperSlowNetworkMs),
                                  FIELD(backgroundReconnectionNotification), FIELD(useLocalizedTexts));
}

Task<> ConnectionErrorManager::Initialize() {
    if (backgroundReconnectionNotification) backgroundReconnectionNotification->Hide();
    CommonLocator::Register<IConnectionErrorManager>(this);
    dialogManager = CommonLocator::Get<IDialogManager>();
    hub = CommonLocator::Get<ICommunicationHub>();
    hub->CommunicationStateChange.Add(this, &ConnectionErrorManager::OnConnectionChanged);
    // Comes after the hub is fetched, because the method writes to it. The default fields give 15
    // and 30 seconds.
    UpdateSlowNetworkTriggerTimes(TimeSpan::FromMilliseconds(triggerSlowNetworkMs),
                                  TimeSpan::FromMilliseconds(triggerSuperSlowNetworkMs));
    return CompletedTask();
}

void ConnectionErrorManager::UpdateSlowNetworkTriggerTimes(TimeSpan slow, TimeSpan superSlow) {
    hub->SlowNetworkTriggerTime = slow;
    hub->SuperSlowNetworkTriggerTime = superSlow;
}

Task<> ConnectionErrorManager::OnConnectionChanged(CommunicationState state) {
    GetLogger().Debug("Network state changed, current state: {State}", state);
    // The waiting count is zeroed before the comparison, so that going from 2 to 3 waiting
    // requests with all else equal sends no event. An event that is sent still carries the real
    // count.
    CommunicationState uncounted = state;
    uncounted.WaitingRequests = 0;
    if (std::exchange(lastCommunicationState, uncounted) != uncounted) CommunicationAnalyticsLog::StateChanged(state);

    HandleConnectionNotification(state);
    // These states never reach the filter: a healthy connection, one not connected, and one that
    // has ended.
    if (IsHealthy(state) || state.IsClosed(ClosedReason::NotConnected) || state.IsClosed(ClosedReason::Ended)) {
        co_return HideDialog();
    }

    // Empty when no filter is installed; a dialog that is already open then stays as it is.
    const auto filter = StateMonitoringFilter(state);
    if (!filter) co_return;
    // The check is awaited before the action below, so a dialog asked for by the same filter comes
    // after it. Each state that asks for no check stops the checking instead.
    if (filter->InternetCheckAction == CommunicationStateInternetCheckAction::CheckInternetConnection) {
        co_await CheckInternet();
    } else if (const auto reachability = CommonLocator::TryGet<IInternetReachabilityManager>()) {
        reachability->StopChecking();
    }

    if (filter->Action == CommunicationStateAction::ShowDialog) co_await ShowDialog(state);
    if (filter->Action == CommunicationStateAction::HideCurrentDialog) HideDialog();
}

// Runs ahead of the filter, so the notification follows the state even if the filter skips it.
void ConnectionErrorManager::HandleConnectionNotification(const CommunicationState& state) {
    const auto& notification = backgroundReconnectionNotification;
    if (!notification) return;
    if (state.IsConnecting()) return notification->ShowConnecting(true);
    if (state.IsConnected()) return notification->ShowConnectionOk(true);
    notification->Hide();
}

Task<> ConnectionErrorManager::CheckInternet() {
    // The in-process server needs no network, and without one the dialog would never close.
    const auto hubManager = CommonLocator::TryGet<ICommunicationHubManager>();
    if (hubManager && hubManager->UsesDevelopmentServices()) co_return;

    const auto reachability = CommonLocator::TryGet<IInternetReachabilityManager>();
    if (!reachability) {
        GetLogger().Warning("Internet check action disabled - register {InternetCheckerManager} to support this action",
                            "IInternetReachabilityManager");
        co_return;
    }
    // The error dialog makes way for the one that the check may show.
    HideDialog();
    co_await reachability->CheckInternetAndShowNoInternetDialog();
}

Task<> ConnectionErrorManager::ShowDialog(CommunicationState state) {
    if (FrameLoop::IsQuitting()) co_return HideDialog();
    // With no handler the result is empty and counts as false, so the dialog goes ahead.
    if (StateMonitoringCustomHandler(state).value_or(false)) co_return;

    // Only a lost connection waits. If HideDialog clears the flag during the wait, the exchange
    // reads false and no dialog follows; if not, it reads true and resets the flag for the next
    // loss.
    if (state.IsClosed(ClosedReason::LostConnection)) {
        isInGracePeriod = true;
        co_await ScaledDelaySeconds(LostConnectionGraceSeconds);
        if (!std::exchange(isInGracePeriod, false)) co_return;
    }
    const auto message = CommunicationHelperExtensions::ConvertStateToMessage(state, useLocalizedTexts);
    if (!message) co_return;

    Ref<AConnectionDialogData> data;
    // Under maintenance the button quits the game; otherwise it leads to a reload. The weak
    // binding keeps the dialog's data from holding this manager.
    if (state.MaintenanceInfo) {
        data = Make<MaintenanceErrorDialogData>();
        data->RestartButtonAction = FrameLoop::RequestQuit;
    } else {
        data = Make<ConnectionErrorDialogData>();
        data->RestartButtonAction = BindWeak(this, &ConnectionErrorManager::RestartServerAction);
    }
    data->StateMessage = *message;

    // An open dialog of the same kind is updated in place. The key is compared too, because both
    // kinds are one class: going from a connection error to maintenance needs the other template,
    // and so a new dialog.
    if (dialogManager->HasOpenThisDialog(activeErrorDialog) && activeErrorDialogKey == data->DialogAssetKey) {
        co_return activeErrorDialog->UpdateData(data);
    }
    // One of the other kind would stay on the screen beneath the new one, for good.
    HideDialog();
    activeErrorDialogKey = data->DialogAssetKey;
    activeErrorDialog = co_await dialogManager->Show<ConnectionErrorDialog>(data);
}

void ConnectionErrorManager::HideDialog() {
    // Cleared before the early return, because during the grace period there may be no open
    // dialog, and the wait has to be cancelled all the same.
    isInGracePeriod = false;
    // Hide is not told which dialog to close, so it is called only while the error dialog is known
    // to be open.
    if (!dialogManager->HasOpenThisDialog(activeErrorDialog)) return;
    dialogManager->Hide();
    activeErrorDialog = nullptr;
}

Task<> ConnectionErrorManager::RestartServerAction() {
    dialogManager->Hide();
    activeErrorDialog = nullptr;
    if (backgroundReconnectionNotification) backgroundReconnectionNotification->Hide();
    // The connection may have recovered while the dialog was open; closing it is then enough. The
    // stored state lacks only the waiting count, which IsHealthy does not read.
    if (lastCommunicationState && IsHealthy(*lastCommunicationState)) co_return;
    co_await CommonLocator::Get<IGameReloader>()->Reload();
}

// Maintenance takes the place of the phase in S1, while S2 holds the reason of a closed state and
// otherwise the issue. A lost connection without maintenance info thus sends its phase and the
// reason LostConnection.
void CommunicationAnalyticsLog::StateChanged(const CommunicationState& state) {
    AnalyticsLog::Event(0, "CommunicationState", Category,
                        {.V1 = state.WaitingRequests,
                         .V2 = state.Attempt,
                         .V3 = WholeMilliseconds(state.ConnectingDuration),
                         .V4 = WholeMilliseconds(state.IssueDuration),
                         .S1 = state.MaintenanceInfo ? "Maintenance" : ToText(state.Phase),
                         .S2 = state.IsClosed() ? ToText(state.Reason) : ToText(state.Issue)});
}

}  // namespace Quorvel
