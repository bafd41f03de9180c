// Offers a newer version of the game from the store while it runs: asked once a start, the store's priority decides
// between a download in the background and the store's own full-screen update; once a background download is done,
// the home screen asks the player whether to restart now. Each step is reported to analytics. Off Android both
// operations do nothing. One of the root's managers.
#pragma once

#include "framework/core/IManager.h"
#include "platform/scene/Behaviour.h"
#include "platform/services/PlatformServices.h"
#include "ui/extension/IDisplayableSwitcher.h"

namespace Tarnwick {

using namespace Quorvel;

class IApkUpdateManager : public virtual Object {
public:
    virtual Task<> StartUpdate() { return CompletedTask(); }
    /// Asks the player to restart into a downloaded update, once a run.
    virtual Task<> CheckForAppUpdate(Ref<IDisplayableSwitcher>) { return CompletedTask(); }
};

/// The rows of the three analytics events, category "ApkUpdateManager".
struct StartApkUpdateAnalyticsEvent {
    static constexpr std::string_view EventName = "StartApkUpdate";
    int32_t Priority = 0;
    int32_t AvailableVersionCode = 0;
};
struct ConfirmApkUpdateAnalyticsEvent {
    static constexpr std::string_view EventName = "ConfirmApkUpdate";
    int32_t Priority = 0;
    int32_t AvailableVersionCode = 0;
    std::string AppUpdateStatus;
};
struct ConfirmRestartApkUpdateAnalyticsEvent {
    static constexpr std::string_view EventName = "ConfirmRestartApkUpdate";
    int64_t BytesDownloaded = 0;
    bool PermissionGranted = false;
    std::string AppUpdateStatus;
    std::string Error;
};

class ApkUpdateManager final : public Behaviour, public IApkUpdateManager, public IManager {
public:
    using Updates = Platform::IAppUpdates;

    static void Describe(TypeBuilder<ApkUpdateManager> type);

    Task<> Initialize() override;
    Task<> StartUpdate() override;
    Task<> CheckForAppUpdate(Ref<IDisplayableSwitcher> switcher) override;

    static std::string NameOf(Updates::Status status);
    static std::string NameOf(Updates::Error error);

private:
    Task<> StartAndroidUpdate();
    Task<> CheckAndroidApkDownloaded(Ref<IDisplayableSwitcher> switcher);

    Ref<Updates> appUpdateManager;
    std::optional<Task<Updates::InfoResult>> playAsyncOperationReference;
    Ref<Updates::Request> appUpdateRequest;
    bool checkWasAsked = false;
};

}  // namespace Tarnwick
