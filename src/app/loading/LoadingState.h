// The first screen of every start. Its transition in runs the start-up: texts and language, the advertising consent,
// the login, the game data, the user and the player's profile, the preloads of every feature side by side, and the
// unlocked features; then the post-loading flow opens the first battle or the home screen. Every step is counted
// on the loading overlay. A failure that the start cannot get past ends in the error dialog, whose button quits.
#pragma once

#include <exception>

#include <optional>

#include "app/loading/LoadingView.h"
#include "data/version_contents/api/VersionContentApi.h"
#include "runtime/Cancellation.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/TextsGetter.h"
#include "ui/connection/ConnectionErrorManager.h"
#include "ui/extension/ExtendedDisplayable.h"

namespace Quorvel {
class ITransitionLayer;
class IAssetManager;
class ILoadingOverlayComponent;
class ILocalizationComponentsManager;
class IAudioManager;
class ITestManager;
}  // namespace Quorvel

namespace Tarnwick {

class GameContext;
class IUserApi;
class ITmpUserProfile;
class IPlayerProfileManager;
class IPlayerProfileApi;
struct AnalyticsUserParams;

class LoadingState final : public ExtendedDisplayable<LoadingViewController> {
public:
    /// One of the preloads, started when called.
    using LoadFunction = std::function<Task<>()>;

    LoadingState();

    /// Every preload of the features that this build has, in their fixed order; nothing runs yet.
    std::vector<LoadFunction> LoadFuncs() const;
    /// Which connection trouble the player is shown, and whether the internet is checked first.
    static CommunicationStateFilter FilterConnectionState(const CommunicationState& state);
    /// The baked hashes with the variant's tables in place of their base tables; records which asset holds each.
    static Ref<SerializableHashesTable> RekeyForVariant(const SerializableHashesTable& baked,
                                                        const std::string& underlined,
                                                        OrderedMap<std::string, std::string>& variantAssets);

protected:
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusLost(Ref<TransitionInfo> /*info*/) override { return CompletedTask(); }

private:
    Task<> RunStartUp();
    /// Lets store purchases reach the client's caches and analytics.
    static void LinkStoreApiWithAnalytics();
    /// The first of the payment service being ready and 0.2 s.
    static Task<> WaitForProducts();
    void Bootstrap();
    Task<VersionState> GetContent();
    /// A development hook for choosing a data variant; it does nothing.
    static Task<> SetDevelopmentCustomVariant(Ref<GameContext> /*context*/) { return CompletedTask(); }
    Task<> ShowOldVersionDialog();
    /// False when the flow must end.
    Task<bool> LoadUser();
    Task<> LoadProgressionUnlock();
    void ApplySlowNetworkThresholds();
    Task<> PostTransitionInFlow(CancellationToken token);
    /// The tutorial battle on a first start, else the home screen.
    Task<> OpenFirstScreen(bool firstStart, Ref<BattleLaunchParameters> launch);
    /// Ends the start-up's timing.
    static void LogStartUpTime();
    /// What analytics is told of the player: the stored profile's facts and the level.
    AnalyticsUserParams GenerateAnalyticsUserParams() const;
    static Task<> UncoverWhenShown(Ref<ViewVortexManager> navigation, Ref<ITransitionLayer> cover, std::string screen);
    /// Says that the disk is full, naming the data folder, when `error` is a write that found no room.
    void ShowGameBorkedDialog(const std::exception_ptr& error = nullptr);

    Ref<IVersionContentApi> versionContentApi;
    Ref<IAssetManager> assetManager;
    Ref<IConnectionErrorManager> connectionErrorManager;
    Ref<ILoadingOverlayComponent> loadingOverlay;
    Ref<IDialogManager> dialogManager;
    Ref<IUserApi> userApi;
    Ref<ILocalizationComponentsManager> localizationComponentsManager;
    Ref<ITmpUserProfile> tmpUserProfile;
    Ref<IPlayerProfileManager> playerProfileManager;
    Ref<IPlayerProfileApi> playerProfileApi;
    Ref<ITestManager> testManager;
    Ref<ITextsApi> textsApi;
    Ref<IAudioManager> audioManager;
    Ref<IVersionContent> versionContent;
    Ref<ITextsGetter> textsGetter;

    std::optional<CancellationTokenSource> cts;
    int64_t languageId = 1;
    bool isSettingInitialLanguage = false;
};

void RegisterLoading();

}  // namespace Tarnwick
