/*
 * Offers app updates on Android through the platform's update service, in three stages. Initialize
 * starts the query for update information, StartUpdate awaits its answer and starts an update
 * according to the priority, and CheckForAppUpdate asks the player to finish once the request is
 * done. The query and the request are held in fields that link the stages, so a stage whose
 * forerunner left nothing returns without effect. On other platforms nothing happens beyond
 * registering the manager.
 */
#include "game/version/ApkUpdateManager.h"
#include "runtime/TypeInfo.h"

#include "framework/core/ApplicationManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/extension/StateExtensions.h"

namespace Tarnwick {

namespace {

constexpr std::string_view Category = "ApkUpdateManager";

using Updates = ApkUpdateManager::Updates;

void Send(const StartApkUpdateAnalyticsEvent& event) {
    AnalyticsLog::Event(0, event.EventName, Category, {.V1 = event.Priority, .V2 = event.AvailableVersionCode});
}

void Send(const ConfirmApkUpdateAnalyticsEvent& event) {
    AnalyticsLog::Event(0, event.EventName, Category,
                        {.V1 = event.Priority, .V2 = event.AvailableVersionCode, .S1 = event.AppUpdateStatus});
}

void Send(const ConfirmRestartApkUpdateAnalyticsEvent& event) {
    AnalyticsLog::Event(0, event.EventName, Category,
                        {.V1 = event.BytesDownloaded,
                         .S1 = event.PermissionGranted ? "True" : "False",
                         .S2 = event.AppUpdateStatus,
                         .S3 = event.Error});
}

}  // namespace

void ApkUpdateManager::Describe(TypeBuilder<ApkUpdateManager> type) {
    type.Base<Behaviour>();
}

std::string ApkUpdateManager::NameOf(Updates::Status status) {
    static constexpr std::string_view names[] = {"Unknown",    "Pending",   "Downloading", "Downloaded",
                                                 "Installing", "Installed", "Failed",      "Canceled"};
    // The table is indexed by the Status value, so its order must follow that enum. A value past
    // the end comes out as its number: 8 gives "8".
    const auto index = static_cast<size_t>(status);
    return index < std::size(names) ? std::string(names[index]) : std::to_string(index);
}

std::string ApkUpdateManager::NameOf(Updates::Error error) {
    switch (error) {
        case Updates::Error::NoError: return "NoError";
        case Updates::Error::NoErrorPartiallyAllowed: return "NoErrorPartiallyAllowed";
        case Updates::Error::ErrorAppNotOwned: return "ErrorAppNotOwned";
        // Errors without a name here keep their number, so a code of -6 would read "Error-6".
        default: return "Error" + std::to_string(static_cast<int32_t>(error));
    }
}

Task<> ApkUpdateManager::Initialize() {
    CommonLocator::Register<IApkUpdateManager>(this);
    if (!ApplicationManager::IsAndroid()) return CompletedTask();
    appUpdateManager = Platform::Services().Updates;
    if (!appUpdateManager) {
        Log::Error("appUpdateInfoOperation is null");
        return CompletedTask();
    }
    // The query is kept, not awaited, so Initialize does not wait for its answer;
    // StartAndroidUpdate does.
    playAsyncOperationReference = appUpdateManager->GetUpdateInfo();
    return CompletedTask();
}

Task<> ApkUpdateManager::StartUpdate() {
    if (!ApplicationManager::IsAndroid()) return CompletedTask();
    return StartAndroidUpdate();
}

Task<> ApkUpdateManager::CheckForAppUpdate(Ref<IDisplayableSwitcher> switcher) {
    if (!ApplicationManager::IsAndroid()) return CompletedTask();
    return CheckAndroidApkDownloaded(std::move(switcher));
}

Task<> ApkUpdateManager::StartAndroidUpdate() {
    // Holds a reference to the manager while the coroutine may be suspended, so that its fields
    // are still there after an await.
    const Ref<ApkUpdateManager> self(this);
    if (!playAsyncOperationReference || !appUpdateManager) co_return;
    const Updates::InfoResult result = co_await *playAsyncOperationReference;
    if (result.Failure) {
        // ErrorAppNotOwned ends the update quietly; other failures are logged as errors first.
        if (*result.Failure != Updates::Error::ErrorAppNotOwned) {
            Log::Error(Format("appUpdateInfoOperation failed! Error Type:{0}", NameOf(*result.Failure)));
        }
        co_return;
    }
    if (!result.Information || result.Information->UpdateAvailability != Updates::Availability::UpdateAvailable) {
        Log::Trace("No update available");
        co_return;
    }
    const Updates::Info& info = *result.Information;
    const int32_t priority = info.UpdatePriority;
    Send(StartApkUpdateAnalyticsEvent{priority, info.AvailableVersionCode});
    // Priorities 2 and 3 start a flexible update, 4 and 5 an immediate one. Others, such as 0 or
    // 1, start nothing, although the start event above has already been sent for them.
    const bool flexible = priority == 2 || priority == 3;
    const bool immediate = priority == 4 || priority == 5;
    if (!flexible && !immediate) co_return;
    Log::Trace(flexible ? "AppUpdateManager StartUpdate: Flexible" : "AppUpdateManager StartUpdate: Immediate");
    // The request stays in a field because CheckAndroidApkDownloaded reads its state later. The
    // wait below captures its own copy, so it does not depend on that field.
    appUpdateRequest = appUpdateManager->StartUpdate(immediate);
    Send(ConfirmApkUpdateAnalyticsEvent{priority, info.AvailableVersionCode, NameOf(info.UpdateStatus)});
    // The store's full-screen flow takes over; a flexible download goes on while the player plays.
    if (immediate && appUpdateRequest) co_await WaitUntil([request = appUpdateRequest] { return request->IsDone(); });
}

Task<> ApkUpdateManager::CheckAndroidApkDownloaded(Ref<IDisplayableSwitcher> switcher) {
    const Ref<ApkUpdateManager> self(this);
    // There is nothing to ask while no update was started, while the request is still running, or
    // once the player has answered.
    if (!appUpdateRequest || !appUpdateRequest->IsDone() || checkWasAsked) co_return;
    const Updates::Error error = appUpdateRequest->GetError();
    if (error != Updates::Error::NoError && error != Updates::Error::NoErrorPartiallyAllowed) {
        if (error != Updates::Error::ErrorAppNotOwned) {
            Log::Error(Format("AppUpdateRequest failed! Error Type:{0}", NameOf(error)));
        }
        co_return;
    }
    const auto question = Make<NotificationPermissionParameters>();
    question->HeadlineText = LocalizationExtensions::ToLocalized("UI/States/Notifications/UpdateApkHeadline");
    question->HeaderText = LocalizationExtensions::ToLocalized("UI/States/Notifications/UpdateApkHeader");
    question->BodyText = LocalizationExtensions::ToLocalized("UI/States/Notifications/UpdateApkBody");
    question->IsViewInFrontLayer = false;
    const bool granted = co_await StateExtensions::ShowNotificationPermission(switcher, question);
    Log::Trace(Format("AppUpdateRequest permission granted: {0}", granted));
    Send(ConfirmRestartApkUpdateAnalyticsEvent{appUpdateRequest->BytesDownloaded(), granted,
                                               NameOf(appUpdateRequest->GetStatus()), NameOf(error)});
    // Set for a yes and a no alike, so later calls return at the top.
    checkWasAsked = true;
    if (granted) {
        co_await appUpdateManager->CompleteUpdate();
    } else {
        // A refusal lets go of the request without completing the update.
        appUpdateRequest = nullptr;
    }
}

}  // namespace Tarnwick
