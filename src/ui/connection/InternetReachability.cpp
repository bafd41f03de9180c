/*
 * Probes one address to tell whether the device is online, and reports the result both to the
 * caller and through an event. The checker can repeat the probe in a loop, while the manager
 * probes on demand and opens a dialog when the answer is false. The manager then waits until that
 * dialog is no longer the open one or `stop` is set. Retry and StopChecking act on this wait from
 * outside, through the shared `openDialog` and `stop`.
 */
#include "ui/connection/InternetReachability.h"

#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "runtime/Settings.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "runtime/network/Http.h"

namespace Quorvel {
namespace {

constexpr int ProbeTimeoutSeconds = 3;

}  // namespace

void InternetReachabilityChecker::Describe(TypeBuilder<InternetReachabilityChecker> type) {
    type.Base<Behaviour>().Fields(FIELD(checkPeriodically), FIELD(checkIntervalInSeconds));
}

void InternetReachabilityChecker::OnStart() {
    if (checkPeriodically) StartCheckingInternetConnection(checkIntervalInSeconds);
}

Task<bool> InternetReachabilityChecker::CheckInternetConnection() {
    bool isOnline = false;
    try {
        const HttpResponse response = co_await Http::Send({.Method = "HEAD",
                                                           .Address = Uri(Settings::Get("server.reachability_address")),
                                                           .Timeout = TimeSpan::FromSeconds(ProbeTimeoutSeconds)});
        // A status such as 204 or 302 counts as online, 404 or 503 as offline.
        isOnline = response.Status < 400;
        Log::Debug(isOnline ? "Internet connection is available" : "No internet connection");
    } catch (const HttpRequestException& error) {
        Log::Warning("Failed to check internet connection: " + error.Message);
    }
    InternetReachabilityChanged(isOnline);
    co_return isOnline;
}

void InternetReachabilityChecker::StartCheckingInternetConnection(int32_t intervalInSeconds) {
    checkIntervalInSeconds = intervalInSeconds;
    CheckPeriodically(cancellationTokenSource.Restart());
}

// The loop has no exit of its own. Only the delay gets the token, so a probe in flight when
// checking is stopped still finishes and raises its event.
Task<> InternetReachabilityChecker::CheckPeriodically(CancellationToken token) {
    while (true) {
        co_await CheckInternetConnection();
        co_await ScaledDelay(TimeSpan::FromSeconds(checkIntervalInSeconds), token);
    }
}

void AInternetReachabilityManager::Describe(TypeBuilder<AInternetReachabilityManager> type) {
    type.Base<Component>().Fields(FIELD(internetReachabilityChecker));
}

Task<> AInternetReachabilityManager::Initialize() {
    CommonLocator::Register<IInternetReachabilityManager>(this);
    CommonLocator::Register<IInternetReachabilityChecker>(internetReachabilityChecker);
    return CompletedTask();
}

Task<bool> AInternetReachabilityManager::CheckInternet() {
    // Held in a named local, the guard stays taken until the probe has ended.
    const auto probing = checking.TryEnter();
    co_return probing&& co_await internetReachabilityChecker->CheckInternetConnection();
}

Task<> AInternetReachabilityManager::CheckInternetAndShowNoInternetDialog() {
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    // Cleared before the probe, so that an earlier StopChecking does not end this call, while one
    // made during the probe still counts.
    stop = false;
    // Stopped during the probe, nobody would be left to take the dialog down.
    if (co_await CheckInternet() || stop) co_return;

    const auto data = NewDialogData();
    data->RetryCheckInternetAction = BindWeak(this, &AInternetReachabilityManager::Retry);
    openDialog = co_await dialogs->Show(data);
    // Show gives null while another dialog is loading. Null is never the open dialog, so the wait
    // then ends at once.
    co_await WaitUntil([this, dialogs] { return stop || !dialogs->HasOpenThisDialog(openDialog); });
}

Task<> AInternetReachabilityManager::Retry() {
    try {
        // Hiding the dialog is what lets the wait in CheckInternetAndShowNoInternetDialog end. On
        // false the dialog stays for another try.
        if (co_await CheckInternet()) HideOwnDialog();
    } catch (const std::exception& error) {
        Log::Error(error, "Error checking internet");
    }
}

void AInternetReachabilityManager::StopChecking() {
    HideOwnDialog();
    stop = true;
}

void AInternetReachabilityManager::HideOwnDialog() const {
    const auto dialogs = CommonLocator::Get<IDialogManager>();
    // Hide closes whichever dialog is open, so first make sure that it is this one.
    if (dialogs->HasOpenThisDialog(openDialog)) dialogs->Hide();
}

}  // namespace Quorvel
