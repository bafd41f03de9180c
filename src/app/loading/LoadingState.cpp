/*
 * Takes the game from the first frame of the loading cover to its first playable screen.
 * OnTransitionIn guards RunStartUp, which runs consent, login, content, bundles and user strictly
 * one after another, because the later steps use what the earlier ones fetched, and then starts
 * the feature preloads together. PostTransitionInFlow follows without being awaited and chooses
 * between the tutorial battle and the main screen. Progress goes to the overlay in counted units,
 * while the Phase and Process helpers report the same steps to analytics. A failure that stops the
 * start is logged, reported as a failed phase and shown in a dialog.
 */
#include "app/loading/LoadingState.h"

#include <algorithm>
#include <ctime>

#include "app/application/BuildConfig.h"
#include "app/application/TarnApplication.h"
#include "app/loading/ConsentManager.h"
#include "app/loading/IntroPlayer.h"
#include "app/loading/LoadingOverlay.h"
#include "communication/ICommunicationHub.h"
#include "data/assets/IAssetManager.h"
#include "data/assets/ILoadingOverlayComponent.h"
#include "data/assets/IPoolManager.h"
#include "framework/core/ExceptionExtensions.h"
#include "framework/core/Principal.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "game/account/LoginProcess.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/analytics/AnalyticsLoadingTimeTracker.h"
#include "game/dialogs/GameDialogs.h"
#include "game/downloads/RemoteBundlesDownloader.h"
#include "game/elemental/ElementalManager.h"
#include "game/formatting/FormattingManager.h"
#include "game/notifications/NotificationManager.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/idle/client/IdleEarningsApi.h"
#include "game_logic/inbox/client/InboxApi.h"
#include "game_logic/joyride/client/JoyrideApi.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/player_profile/client/TmpUserProfile.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "game_logic/progression_unlock/shared/ProgressionUnlock.h"
#include "game_logic/quests/client/AchievementApi.h"
#include "game_logic/quests/client/DailyLoginApi.h"
#include "game_logic/quests/client/PersonalQuestApi.h"
#include "game_logic/rewards/client/PityApi.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/runes/shared/RuneRecords.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/shop/client/PurchaseContextData.h"
#include "game_logic/shop/client/ShopOfferPoolManager.h"
#include "game_logic/shop/client/ShopOffersManager.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/statistics/client/StatisticsApi.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/user/client/UserApi.h"
#include "platform/assets/Asset.h"
#include "platform/assets/Assets.h"
#include "platform/device/Device.h"
#include "platform/render/Module.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PlatformServices.h"
#include "runtime/Files.h"
#include "runtime/JsonValue.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"
#include "runtime/Waits.h"
#include "services/audio/IAudioManager.h"
#include "services/test_lab/TestManager.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponents.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/texts/TextsGetter.h"
#include "ui/navigation/IViewVortexManager.h"
#include "ui/navigation/ViewVortexManager.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {

namespace {

constexpr std::string_view Operation = "OnTransitionIn";
constexpr std::string_view LocalNotificationsPath =
    "======WORLD INITIALIZATION======/Managers/LocalNotificationsManager";

std::string Localized(std::string_view key) {
    return LocalizationExtensions::ToLocalized(key);
}

/// Whether the start stopped at a write that found no room on the disk, which only the player can mend.
bool IsDiskFull(const std::exception_ptr& error) {
    // The dialog is also shown without an exception, after a failed user request, and that is no
    // full disk.
    if (!error) return false;
    try {
        // An exception pointer cannot be inspected directly, so it is thrown again here and the
        // handlers sort it by type. The specific handler has to stay ahead of the general one.
        std::rethrow_exception(error);
    } catch (const Files::DiskFullException&) {
        return true;
    } catch (const std::exception& other) {
        // Where only the text of the failure travels.
        return std::string_view(other.what()).find(Files::DiskFullMessage) != std::string_view::npos;
    } catch (...) {
        return false;
    }
}

/// Any preload, whatever it answers, counts once it has ended.
template <class T>
Task<> Ended(Task<T> task) {
    // The answer is dropped, but an exception still passes through, which lets the overlay's
    // watcher log the preload as failed.
    co_await task;
}

template <class TApi, class Call>
LoadingState::LoadFunction Preload(Call call) {
    // The service is looked up when the function runs, not when the list is built, because
    // RunStartUp builds the list early just to count it. A service that is not registered gives a
    // finished task, so its unit is still counted and the bar can reach its end.
    return [call] {
        const auto api = CommonLocator::TryGet<TApi>();
        if (!api) return CompletedTask();
        return Ended(call(*api));
    };
}

/// The calendar waits for the quests, whose load is forced at every start.
Task<> LoadQuestsThenDailyLogin(Ref<IPersonalQuestApi> quests) {
    // If the quests fail to load, the exception leaves here and the calendar is not loaded either;
    // the pair counts as one unit.
    co_await quests->Load(true);
    if (const auto dailyLogin = CommonLocator::TryGet<IDailyLoginApi>()) co_await dailyLogin->Load();
}

// Formatting starts after the texts have ended, so both share one entry of the preload list; as
// two entries they would run side by side.
Task<> LoadTextsThenFormatting(Ref<ITextsApi> texts) {
    co_await texts->Load();
    if (const auto formatting = CommonLocator::TryGet<IFormattingManager>()) co_await formatting->Load();
}

}  // namespace

// The profile manager and the test manager are looked up with TryGet and may be null, so their
// uses test them first. Without a profile manager the player's level is taken as 1.
LoadingState::LoadingState()
    : versionContentApi(ResolveDependency<IVersionContentApi>()),
      assetManager(ResolveDependency<IAssetManager>()),
      connectionErrorManager(ResolveDependency<IConnectionErrorManager>()),
      loadingOverlay(ResolveDependency<ILoadingOverlayComponent>()),
      dialogManager(ResolveDependency<IDialogManager>()),
      userApi(ResolveDependency<IUserApi>()),
      localizationComponentsManager(ResolveDependency<ILocalizationComponentsManager>()),
      tmpUserProfile(ResolveDependency<ITmpUserProfile>()),
      playerProfileManager(CommonLocator::TryGet<IPlayerProfileManager>()),
      playerProfileApi(ResolveDependency<IPlayerProfileApi>()),
      testManager(CommonLocator::TryGet<ITestManager>()),
      textsApi(ResolveDependency<ITextsApi>()),
      audioManager(ResolveDependency<IAudioManager>()),
      versionContent(ResolveDependency<IVersionContent>()),
      textsGetter(ResolveDependency<ITextsGetter>()) {}

// Each entry is one unit of the progress bar. The entries are started in a row without waiting, so
// none may rely on an earlier one having ended; work that depends on other work is chained inside
// a single entry, as with the quests and the calendar. Each task must end, with or without an
// error, since the start waits for a full bar. A new entry needs no change elsewhere, as
// RunStartUp counts the list by its size.
std::vector<LoadingState::LoadFunction> LoadingState::LoadFuncs() const {
    return {
        Preload<ICurrencyApi>([](ICurrencyApi& api) { return api.Load(); }),
        Preload<IStatisticsApi>([](IStatisticsApi& api) { return api.GetStatistics(); }),
        Preload<IEnergyManagementApi>([](IEnergyManagementApi& api) { return api.Load(); }),
        Preload<IStageApi>([](IStageApi& api) { return api.Load(); }),
        Preload<IStoreApi>([](IStoreApi& api) { return api.Load(); }),
        Preload<IPlayerProfileApi>([](IPlayerProfileApi& api) { return api.Load(); }),
        Preload<IPoolManager>([](IPoolManager& api) { return api.Preload(); }),
        // The world's shaders, which a screen would otherwise build when it first shows a world.
        [] {
            // Runs at once inside the call that starts the preload, so the unit is already
            // finished when the overlay begins to watch it.
            PrepareWorldPass();
            return CompletedTask();
        },
        [] {
            const auto texts = CommonLocator::TryGet<ITextsApi>();
            return texts ? LoadTextsThenFormatting(texts) : CompletedTask();
        },
        Preload<IPlayerOnboardingApi>([](IPlayerOnboardingApi& api) { return api.Load(); }),
        Preload<IPityApi>([](IPityApi& api) { return api.Load(); }),
        Preload<IBuildingApi>([](IBuildingApi& api) { return api.Load(); }),
        Preload<INotificationManager>([](INotificationManager& manager) { return manager.Load(); }),
        Preload<IInboxApi>([](IInboxApi& api) { return api.LoadInbox(); }),
        Preload<IIdleEarningsApi>([](IIdleEarningsApi& api) { return api.CheckOrCreateProfile(); }),
        Preload<IDataLibraryApi>([](IDataLibraryApi& api) { return api.Load(); }),
        Preload<IElementalDungeonsApi>([](IElementalDungeonsApi& api) { return api.Load(); }),
        Preload<IJoyrideApi>([](IJoyrideApi& api) { return api.Load(); }),
        Preload<IUpgradeyardApi>([](IUpgradeyardApi& api) { return api.Load(); }),
        Preload<IBattlePassApi>([](IBattlePassApi& api) { return api.Load(); }),
        [] {
            const auto quests = CommonLocator::TryGet<IPersonalQuestApi>();
            return quests ? LoadQuestsThenDailyLogin(quests) : CompletedTask();
        },
        Preload<IAchievementApi>([](IAchievementApi& api) { return api.Load(); }),
        Preload<IShopOffersManager>([](IShopOffersManager& manager) { return manager.Load(); }),
        Preload<IAdActivityApi>([](IAdActivityApi& api) { return api.Load(); }),
        Preload<IGearManagementApi>([](IGearManagementApi& api) { return api.Load(); }),
        Preload<IRuneManagementApi>([](IRuneManagementApi& api) { return api.Load(); }),
        Preload<ISkinWardrobeApi>([](ISkinWardrobeApi& api) { return api.Load(); }),
        Preload<IArtifactManagementApi>([](IArtifactManagementApi& api) { return api.Load(); }),
        Preload<IElementalManager>([](IElementalManager& manager) { return manager.Load(); }),
    };
}

// Decides whether a change of the connection deserves a dialog during the start. The guiding rule
// is that trouble is shown when requests are waiting on it: a fourth connecting attempt with one
// waiting request opens the dialog, while the third attempt, or a tenth with nothing waiting, is
// passed over.
CommunicationStateFilter LoadingState::FilterConnectionState(const CommunicationState& state) {
    using Check = CommunicationStateInternetCheckAction;
    using Action = CommunicationStateAction;
    if (state.IsConnecting()) {
        if (state.Attempt >= 4 && state.WaitingRequests > 0)
            return {Check::CheckInternetConnection, Action::ShowDialog};
        return {Check::Nothing, Action::Skip};
    }
    if (state.IsClosed()) {
        // A lost connection that nobody waits for falls through to the tests below, so it can
        // still show a dialog when maintenance information came with it.
        if (state.Reason == ClosedReason::LostConnection && state.WaitingRequests > 0) {
            return {Check::CheckInternetConnection, Action::ShowDialog};
        }
        if (state.Reason == ClosedReason::ConnectingFailed) return {Check::CheckInternetConnection, Action::ShowDialog};
        if (state.MaintenanceInfo) return {Check::Nothing, Action::ShowDialog};
        return {Check::Nothing, Action::Skip};
    }
    if (state.IsConnected()) {
        // Connected with an issue still shows the dialog; a connection without one is what takes
        // an open dialog away again.
        if (state.Issue) return {Check::CheckInternetConnection, Action::ShowDialog};
        return {Check::Nothing, Action::HideCurrentDialog};
    }
    return {Check::Nothing, Action::Skip};
}

// Ties the store to the rewards and to analytics. The handlers look up their services when a
// purchase happens, not now, so services registered later in the start are found and missing ones
// are skipped.
void LoadingState::LinkStoreApiWithAnalytics() {
    const auto store = CommonLocator::TryGet<IStoreApi>();
    if (!store) return;
    store->OnRewardReceived = [](const Ref<Reward>& reward, const Ref<IStoreItemModel>&) {
        if (const auto rewards = CommonLocator::TryGet<IRewardApi>()) rewards->DistributeReward(reward);
    };
    store->OnItemPurchased.Add(
        [](const Ref<IStoreItemModel>& model, const Ref<Reward>& reward, const Ref<Object>& customData) {
            const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
            if (!hub || !model) return;
            // One transaction id links the purchase record to the gear and rune records that
            // follow from it. Without a reward the id is a default Guid, and the item records
            // below are not written.
            const Guid transaction = reward ? reward->TransactionId : Guid();
            if (model->Definition()->IsIAP()) {
                // The store's own order id stays with the payment service.
                hub->LogShopIAPPurchase(model, {}, transaction);
            } else {
                // Custom data of another type, or none, leaves the context null, and the purchase
                // is logged as made without an advertisement.
                const auto context = As<PurchaseContextData>(customData);
                hub->LogShopPurchase(model, context && context->WatchedAd, transaction);
            }
            if (!reward) return;
            // Gear is logged item by item with an amount of 1, whereas a rune entry carries its
            // own amount: three gear items give three records, and a stack of five runes gives
            // one.
            for (const auto& item : reward->GearItems) {
                hub->LogGearChange(item, 1, GearChangeCause::Shop, GearChangeType::Buy, transaction);
            }
            for (const auto& runes : reward->Runes) {
                hub->LogRuneChange(Selection<IRuneDefinition>(runes.RuneDefinitionId).Get(), runes.Tier, runes.Amount,
                                   GearChangeCause::Shop, GearChangeType::Buy, transaction);
            }
        });
}

// Gives the store's products a last chance to arrive before the main screen opens, for 0.2 s at
// the most. It ends early once they are available; without a store the full time passes. Running
// out of time is not an error.
Task<> LoadingState::WaitForProducts() {
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const Task<> timeout = ScaledDelaySeconds(0.2f);
    while (!timeout.IsCompleted() && !(store && store->AreProductsAvailable())) co_await NextFrame();
}

namespace {

/// The start-up's loading-time tracker, or none without an analytics hub.
Ref<AnalyticsLoadingTimeTracker> StartUpTracker() {
    const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
    return hub ? hub->LoadingTimesTracker() : nullptr;
}

// Without a tracker the phase is dropped, so callers may report from anywhere in the start without
// testing for analytics first.
void Phase(std::string name, std::string explanation = {}) {
    if (const auto tracker = StartUpTracker()) tracker->LogPhaseEnd(std::move(name), std::move(explanation));
}

void Process(std::string name) {
    if (const auto tracker = StartUpTracker()) tracker->StartProcess(std::move(name));
}

/// The milliseconds of the steps of one stretch of the start, each since the one before: they travel with the phase
/// that ends the stretch.
class StepTimes {
public:
    void Add(std::string step) {
        const double now = Clock::Elapsed().TotalMilliseconds();
        // The fraction of a millisecond is cut off: a step from 1000.0 to 1350.7 is reported as
        // 350.
        const auto milliseconds = static_cast<int64_t>(now - last);
        // Moved on even when nothing is reported below, so that the next step is not charged with
        // this one's time.
        last = now;
        // Once the start has been reported, a reload's phases are not, and their times would pile up.
        const auto tracker = StartUpTracker();
        if (tracker && !tracker->Done()) tracker->WithPhaseParams(std::move(step), JsonValue(milliseconds));
    }

private:
    // The clock starts with the object, so the first step is measured from its construction; make
    // it right before the work to be timed.
    double last = Clock::Elapsed().TotalMilliseconds();
};

/// The phase that ends a start-up which went wrong, naming the step and, for an exception, its header.
void Failed(std::string step, const std::exception_ptr& error = nullptr) {
    const auto tracker = StartUpTracker();
    if (!tracker) return;
    // Left empty for failures that come as an answer and not as an exception, such as a user
    // request with an error.
    std::optional<JsonValue> details;
    if (error) {
        details = JsonValue::NewObject();
        details->Set("exception", JsonValue(ExceptionExtensions::ToHeader(error)));
    }
    tracker->LogPhaseEnd("failed", std::move(step), std::move(details));
}

}  // namespace

Task<> LoadingState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    // A new source for each entry, so that a token cancelled by an earlier failed start does not
    // stop this one.
    cts.emplace();
    LinkStoreApiWithAnalytics();
    Phase("loading_state_transition_in");
    try {
        co_await RunStartUp();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A cancelled start is no failure: it goes on to the caller without a log entry, a failed
        // phase or a dialog.
        if (IsCancellation(error)) throw;
        Log::Error(LoggedError(error), "", Operation);
        Failed("transition_in", error);
        // Cancelled before the dialog appears, so that work still holding this start's token is
        // told to stop. The exception is thrown again afterwards, and the transition itself fails
        // too.
        cts->Cancel();
        ShowGameBorkedDialog(error);
        throw;
    }
}

// Without a temporary profile the install fields keep their defaults. The level comes from the
// profile manager and not from that profile, which is why RunStartUp calls this after the
// preloads, with the player's profile among them, have ended.
AnalyticsUserParams LoadingState::GenerateAnalyticsUserParams() const {
    AnalyticsUserParams params;
    if (const auto profile = tmpUserProfile->Profile()) {
        params.AdjustId = profile->AdjustId;
        params.InstallDay = profile->InstallDay;
        params.MediaSource = profile->MediaSource;
        params.DaysSinceInstall = profile->DaysSinceInstall;
        params.DaysPlayed = profile->DaysPlayed;
        params.MaxLevelCompleted = profile->MaxLevelCompleted;
    }
    params.PlayerLevel = playerProfileManager ? playerProfileManager->GetLevelInfo().currentLevel : 1;
    return params;
}

Task<> LoadingState::RunStartUp() {
    // Without a fade the cover is opaque at once, so there is nothing to wait for.
    loadingOverlay->Show(false).Forget();
    languageId = LanguageInitializer().LanguageId;
    Phase("load_startup_localizer");

    const auto profile = tmpUserProfile->Profile();
    // The language is chosen for the player on a first start alone. It is cached for the start-up
    // texts here, and selected for the user near the end, once a user has been loaded; on later
    // starts both steps are skipped.
    isSettingInitialLanguage = profile && profile->FirstStart;
    if (isSettingInitialLanguage && textsGetter->StartupTextLocalizer()) {
        textsGetter->StartupTextLocalizer()->CacheLanguageId(languageId);
    }
    Phase("cache_language_id", isSettingInitialLanguage ? "" : "skipped");
    Bootstrap();
    Phase("bootstrap");

    const std::vector<LoadFunction> loadFuncs = LoadFuncs();
    // The five units are consent, login, content, bundles and user, the tasks tracked one by one
    // below. They are added together with the preloads before the first of them runs, so the bar's
    // divisor stays fixed: with 29 preloads the total is 34, and the consent step moves the bar to
    // 1/34. Another tracked step needs another unit here; with too few or too many the fraction
    // does not end at 1, and IsProgressBarDone waits for 1.
    loadingOverlay->AddToTotalTasks(5);
    loadingOverlay->AddToTotalTasks(static_cast<int32_t>(loadFuncs.size()));

    co_await loadingOverlay->TrackOnCompleted(
        ConsentManager::RunAdMediationConsentFlow(Settings::Get("ads.sdk_key"), Settings::Get("ads.rewarded_unit_id"),
                                                  Settings::Get("ads.interstitial_unit_id")),
        Localized("UI/LoadingState/Progress/Other"));
    Phase("consent_flow", "user_interaction");
    co_await loadingOverlay->TrackOnCompleted(LoginProcess::LoginOrCreateGuestAccount(cts->Token()),
                                              Localized("UI/LoadingState/Progress/Other"));
    Phase("platform_login", "user_interaction");

    // The managers are started but not waited for, so a slow one does not hold up the start;
    // without the scene object the step does nothing.
    if (const auto notifications = SceneObject::Find(LocalNotificationsPath)) {
        for (const auto& manager : notifications->GetComponents<IManager>()) manager->Initialize().Forget();
    }
    Phase("local_notifications_manager");

    Process("game_data_download");
    const VersionState state =
        co_await loadingOverlay->TrackOnCompleted(GetContent(), Localized("UI/LoadingState/Progress/User"), 4);
    // Ends the start by returning, not by throwing, so OnTransitionIn does not put a second dialog
    // over this one. No user is loaded and the cover stays up.
    if (state == VersionState::Unsupported) {
        co_await ShowOldVersionDialog();
        co_return;
    }
    RemoteBundlesDownloader::StopReportDownloadingAsError();
    co_await loadingOverlay->TrackOnCompleted(RemoteBundlesDownloader::Initialize(),
                                              Localized("UI/LoadingState/Progress/Statistic"));
    Phase("remote_bundles_downloader");

    Process("user_data_download");
    // A false answer means that LoadUser has already reported the failure and shown the dialog.
    if (!co_await LoadUser()) co_return;

    std::vector<Task<>> preloads;
    // Started after the user is loaded, although the list was built before the consent step. The
    // loop does not wait between entries, so the loads overlap.
    for (const LoadFunction& load : loadFuncs) preloads.push_back(load());
    loadingOverlay->TrackOnCompleted(
        preloads, {Localized("UI/LoadingState/Progress/Store"), Localized("UI/LoadingState/Progress/Pooling"),
                   Localized("UI/LoadingState/Progress/Idle")});
    // The overload for preloads returns nothing to wait for, so the full bar is the signal that
    // the last one has ended. Failed preloads count as well, which means the code below cannot
    // take a feature's data for granted.
    co_await loadingOverlay->IsProgressBarDone();

    // Reads the player's profile and the data library, both loaded by the preloads, so it has to
    // come after the wait above.
    co_await LoadProgressionUnlock();
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) {
        hub->InitUserSpecificAnalytics(GenerateAnalyticsUserParams());
    }
    ApplySlowNetworkThresholds();
    if (isSettingInitialLanguage) textsApi->SelectUserLanguage(languageId).Forget();
    Phase("user_downloaded");
    // Not awaited, so this transition can finish while the flow that opens the next screen goes
    // on. The catch in OnTransitionIn no longer covers that flow, which therefore handles its own
    // errors.
    PostTransitionInFlow(cts->Token()).Forget();
}

void LoadingState::Bootstrap() {
    if (localizationComponentsManager) textsGetter->SetFontLoader(localizationComponentsManager->FallbackFontLoader());
    if (connectionErrorManager) connectionErrorManager->StateMonitoringFilter.Add(&LoadingState::FilterConnectionState);
    // TryRegister is handed a way to make the layer: the transition layer is built new, whereas
    // the blocking layer is taken from the scene and is null when its object is not there.
    CommonLocator::TryRegister<ITransitionLayer>([] { return Ref<Object>(Make<TransitionLayer>()); });
    CommonLocator::TryRegister<IBlockingLayer>([] {
        const auto object = SceneObject::Find("BlockingLayer");
        return Ref<Object>(object ? object->GetComponent<BlockingLayer>() : nullptr);
    });
    // A volume above zero is raised to full, for example 0.4 to 1, but a player muted at 0 stays
    // muted.
    if (audioManager && audioManager->MusicPlayer() && audioManager->MusicPlayer()->GetVolume() > 0) {
        audioManager->MusicPlayer()->SetVolume(1);
    }
}

namespace {

/// A baked asset's text; none when there is no such asset.
Task<std::optional<std::string>> LoadBaked(Ref<IAssetManager> assets, std::string name) {
    // Testing first makes a missing asset an ordinary empty answer, which lets LoadBakedOrFail try
    // the next name.
    if (name.empty() || !Assets::Exists(name)) co_return std::nullopt;
    const auto asset = co_await assets->LoadAssetAsync<TextAsset>(name);
    if (!asset) co_return std::nullopt;
    co_return asset->Text;
}

// Tries the variant's asset first and the base asset second. Callers without a variant pass an
// empty preferred name, which counts as not found; if the fallback is missing as well, the start
// cannot go on and this throws.
Task<std::string> LoadBakedOrFail(Ref<IAssetManager> assets, std::string preferred, std::string fallback) {
    if (auto text = co_await LoadBaked(assets, preferred)) co_return *std::move(text);
    if (auto text = co_await LoadBaked(assets, fallback)) co_return *std::move(text);
    throw InvalidOperationException("There is no baked asset \"" + fallback + "\".");
}

}  // namespace

// Brings the game's tables up to date: it settles the player's data variant with the server,
// gathers the hashes of the local data, asks for the differences and applies them. The order
// matters, as the variant decides which baked assets are read and the hashes decide what has to be
// fetched. An unsupported version is a normal answer; content that cannot be loaded is an
// exception.
Task<VersionState> LoadingState::GetContent() {
    StepTimes times;
    // The remote configuration settles the player's segment first, or clears it when it cannot be had.
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>()) co_await hub->SetDataVariant();
    loadingOverlay->SetVariant();
    const auto context = As<GameContext>(CommonLocator::TryGet<IGameContext>());
    co_await SetDevelopmentCustomVariant(context);

    // A player without a segment is asked for with an empty variant, and the comparison below
    // treats none and empty as the same, so that case gives no warning.
    const std::optional<std::string> requested = context ? context->SegmentValue() : std::nullopt;
    VariantInfo variant{.Variant = requested.value_or("")};
    if (context && context->SegmentExperiment()) variant.Experiment = *context->SegmentExperiment();
    const CheckedVersion checked = co_await versionContentApi->CheckVersionRequest(variant);
    // A segment not yet settled is asked for as none, so an empty answer to it keeps what was asked.
    if (requested.value_or("") != checked.DataVariant) {
        Log::Warning("Detected DataVariant change - client requested '" + requested.value_or("") +
                     "', server responded with override '" + checked.DataVariant + "'");
    }
    // The server's variant replaces the requested one from here on, while the experiment is kept.
    // The suffix for asset names is derived from the context further down, so this has to come
    // first.
    if (context) context->SetSegment(checked.DataVariant, context->SegmentExperiment());
    // Called a second time because the server may have changed the variant since the first call.
    loadingOverlay->SetVariant();
    times.Add("check_version_request");
    // Leaves before any local data is prepared, so an unsupported version downloads and applies
    // nothing.
    if (checked.State == VersionState::Unsupported) co_return VersionState::Unsupported;

    const std::string underlined = context ? GameContextHelper::GetUnderlinedSegmentOrEmpty(*context) : "";
    const Ref<IAssetManager> assets = assetManager;
    // With a suffix of "_b", a request for "hashes" reads "hashes_b" if that asset exists and
    // "hashes" otherwise. The lambda holds its own copies, as it is handed to another service.
    const BakedDataLoader hashesLoader = [assets, underlined](std::string assetName) {
        return LoadBakedOrFail(assets, underlined.empty() ? "" : assetName + underlined, assetName);
    };
    LocalDataHashes hashes = co_await versionContentApi->PrepareLocalData(hashesLoader);
    times.Add("prepare_local_data");

    // Tables named for the variant take the place of the base tables, and are read from the variant's assets.
    const auto variantAssets = std::make_shared<OrderedMap<std::string, std::string>>();
    // The test for an empty suffix is needed: an empty string is found in every table name, so
    // each table would be taken for a variant.
    if (hashes.Baked && !underlined.empty()) hashes.Baked = RekeyForVariant(*hashes.Baked, underlined, *variantAssets);
    const BakedDataLoader dataLoader = [assets, variantAssets](std::string assetName) {
        // Tables without a variant are not in the map and are read under their own name.
        const std::string* mapped = variantAssets->Find(assetName);
        return LoadBakedOrFail(assets, mapped ? *mapped : "", assetName);
    };
    Phase("cached_data");

    const auto differences = co_await versionContentApi->LoadVersionContent(hashes);
    if (!differences) throw InvalidOperationException("Failed to load local data!");
    times.Add("download_version_content");
    // The count of applied differences matters for the report alone: with none, the phase is
    // marked as skipped and the start goes on with the local content.
    const int32_t applied = co_await versionContentApi->ApplyVersionContentDifferences(*differences, dataLoader);
    times.Add("save_load_local_data");
    Phase("remote_data", applied < 1 ? "skipped" : "");
    // Having no differences is fine just when local content was there already. This catches the
    // case where neither source gave any.
    if (versionContent->IsEmpty()) throw InvalidOperationException("No version content was loaded!");
    co_return VersionState::Current;
}

// Lists variant tables under their base names, so that hashes can be compared by base name while
// the data still comes from the variant's asset. With the suffix "_b", an entry "Stage_b" becomes
// "Stage" with the same hash, and variantAssets maps "Stages" to "Stages_b", because assets are
// named with an added "s". Tables without the suffix are left unchanged.
Ref<SerializableHashesTable> LoadingState::RekeyForVariant(const SerializableHashesTable& baked,
                                                           const std::string& underlined,
                                                           OrderedMap<std::string, std::string>& variantAssets) {
    // Changes go to a copy, while the loop walks the list as it was baked.
    OrderedMap<std::string, std::string> rekeyed = baked.Hashes();
    for (const auto& [table, hash] : baked.Hashes()) {
        if (table.find(underlined) == std::string::npos) continue;
        const std::string base = Text::Replace(table, underlined, "");
        variantAssets.Add(base + "s", base + "s" + underlined);
        rekeyed.Remove(table);
        // A base table listed beside its variant is a broken bundle: adding it fails the download.
        rekeyed.Add(base, hash);
    }
    return SerializableHashesTable::FromList(std::move(rekeyed));
}

Task<> LoadingState::ShowOldVersionDialog() {
    Log::Error("Server doesn't support this game version: " + std::string(Device::AppVersion), Operation);
    Failed("unsupported_version");
    const auto data = Make<BaseErrorDialogData>();
    data->HeaderText = Localized("Errors/OldVersion");
    data->Message = Localized("Errors/Messages/UpdateYourGame");
    // Awaited, unlike the general error dialog, so RunStartUp returns after this call has ended.
    co_await dialogManager->Show(data);
}

// Loads the user and makes sure a player profile exists on the server. False is returned just for
// a failed user request, which ends the start. A failed existence check or creation is logged and
// reported, yet the answer is still true and the start goes on.
Task<bool> LoadingState::LoadUser() {
    const auto user =
        co_await loadingOverlay->TrackOnCompleted(userApi->GetUser(), Localized("UI/LoadingState/Progress/Stage"), 1);
    if (user->HasError()) {
        Log::Error("Failed to get user: " + user->Error, Operation);
        Failed("get_user_error");
        ShowGameBorkedDialog();
        co_return false;
    }
    const auto profile = tmpUserProfile->Profile();
    // Without player data there is nothing to create a profile from, so the existence check would
    // serve no purpose.
    if (!profile || !profile->PlayerData || !playerProfileApi) co_return true;
    const auto existence = co_await playerProfileApi->CheckUserExistence();
    if (existence->HasError()) {
        Log::Error("Something went wrong with check user existence: " + existence->Error, Operation);
        Failed("check_user_existence");
        co_return true;
    }
    // An existing profile is left alone; the temporary data is sent for players the server does
    // not know yet.
    if (existence->userExist) co_return true;
    const auto created = co_await playerProfileApi->CreateUserFromData(profile->PlayerData);
    if (created->HasError()) {
        Log::Error("Something went wrong create user profile: " + created->Error, Operation);
        Failed("create_user_profile");
    }
    co_return true;
}

// Works out which unlockables the player already owns and hands their definition ids to the
// progression service. It first lists the definitions named by the progression table, then
// collects matches from two sources: the custom requirements of the game settings and the skills
// in the data library. An unlockable outside the progression table is ignored in both.
Task<> LoadingState::LoadProgressionUnlock() {
    const auto progression = CommonLocator::TryGet<IProgressionUnlockApi>();
    if (!progression) co_return;
    // Unlockables are compared by value through Equals, so they sit in a plain list that find
    // walks from the front.
    std::vector<std::pair<Ref<IUnlockable>, Ref<IUnlockableDefinition>>> byUnlockable;
    const auto find = [&byUnlockable](const IUnlockable& unlockable) -> Ref<IUnlockableDefinition> {
        for (const auto& [key, definition] : byUnlockable) {
            if (key->Equals(unlockable)) return definition;
        }
        return nullptr;
    };
    for (const auto& unlock : versionContent->GetAll<IProgressionUnlockDefinition>()) {
        for (const auto& feature : unlock->Features) {
            const auto definition = versionContent->Find(feature);
            if (!definition || !definition->Unlockable) continue;
            // The first definition of an unlockable stays and later ones are logged and passed
            // over, so one key leads to one id.
            if (find(*definition->Unlockable)) {
                Log::Error("Failed to add unlockable definition to progression unlock list: " + definition->Name);
                continue;
            }
            byUnlockable.emplace_back(definition->Unlockable, definition);
        }
    }
    std::vector<int64_t> unlocked;
    const auto settings = versionContent->GetAll<IGameSettingsDefinition>();
    if (!settings.empty() && playerProfileManager) {
        // Just the first settings entry is read, as in ApplySlowNetworkThresholds.
        for (const CustomRequirement& custom : settings.front()->CustomRequirements) {
            if (!playerProfileManager->CheckUnlockable(custom.Unlockable)) continue;
            UnlockableEnum key;
            key.Unlockable = custom.Unlockable;
            if (const auto definition = find(key)) unlocked.push_back(definition->Id);
        }
    }
    const auto library = CommonLocator::TryGet<IDataLibraryApi>();
    // The pointer is null without a library or without records, and then this source adds nothing.
    if (const auto* records = library ? library->GetAllRecords() : nullptr) {
        for (const auto& [id, record] : *records) {
            const auto definition = versionContent->Find(record->Definition);
            const auto skill = definition ? As<LibraryRecordSkill>(definition->Data) : nullptr;
            if (!skill) continue;
            UnlockableAbilityTreeSelection key;
            key.Selection = skill->Ability;
            const auto found = find(key);
            // A skill may lead to an id that is already listed: with 12 in the list, a record that
            // resolves to 12 adds nothing.
            if (found && std::ranges::find(unlocked, found->Id) == unlocked.end()) unlocked.push_back(found->Id);
        }
    }
    co_await progression->Load(unlocked);
}

void LoadingState::ApplySlowNetworkThresholds() {
    const auto settings = versionContent->GetAll<IGameSettingsDefinition>();
    if (settings.empty() || !connectionErrorManager) return;
    const auto& first = settings.front();
    // Both thresholds must be positive to count. With 800 and 0 neither is applied, and the
    // manager keeps the times it has.
    if (first->SlowNetworkThresholdMs <= 0 || first->SuperSlowNetworkThresholdMs <= 0) return;
    connectionErrorManager->UpdateSlowNetworkTriggerTimes(
        TimeSpan::FromMilliseconds(first->SlowNetworkThresholdMs),
        TimeSpan::FromMilliseconds(first->SuperSlowNetworkThresholdMs));
}

// Finishes the start behind the cover: it passes the user to analytics and advertisements, decides
// whether this is the first start, fetches extra assets, caches the menu's views and opens the
// first screen. It runs detached from RunStartUp, so this catch is where its failures become
// visible to the player.
Task<> LoadingState::PostTransitionInFlow(CancellationToken /*token*/) {
    try {
        Process("boot_finalization");
        const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
        if (hub && tmpUserProfile->Profile() && tmpUserProfile->Profile()->FirstStart) hub->LogAppUserInstall();
        if (testManager && testManager->HasStartedFromTestingEnvironment()) ConsentManager::GiveConsents();
        const auto user = userApi->User;
        if (user) {
            Log::Debug(Format("TarnApplication setUserID: {0}", user->Id));
            // Saves the id for the next start and puts it on the game context, replacing the id
            // restored at launch.
            TarnApplication::OnGetUser(user->Id);
            if (const auto ads = Platform::Services().Ads) ads->SetUserId(user->UserUniqueIdentifier);
        }
        Phase("analytics_ads_setup");
        Phase("intro");

        const auto stages = CommonLocator::TryGet<IStageApi>();
        const Ref<BattleLaunchParameters> launch = viewController->GetFirstBattleLaunchParams();
        const int32_t level = playerProfileManager ? playerProfileManager->GetLevelInfo().currentLevel : 1;
        const Ref<IStageDefinition> tutorial = launch->StageDefinition;
        // A first start needs a tutorial stage, a stage service, no record of that stage and level
        // 1. A level 1 player who already has a record of the tutorial goes to the main screen, as
        // does one at level 2 without a record. OpenFirstScreen relies on the first two conditions
        // and does not test them again.
        const bool firstStart = tutorial && stages && !stages->GetStageByDefinitionId(tutorial->Id) && level == 1;
        if (hub) hub->SetFirstStart(firstStart);
        // Players above level 1 wait here for the required assets; at level 1 the step is skipped,
        // which brings a new player to the tutorial sooner.
        const bool download = level > 1;
        if (download) co_await RemoteBundlesDownloader::DownloadAllRequiredAssetsAtGameStart();
        Phase("extra_assets_download_in_bg", download ? "" : "skipped");
        if (firstStart && testManager) testManager->TryRun();
        Phase("push_notification_request", "user_interaction");
        co_await ViewCache::CacheMenuViews();
        Phase("cache_menu_views");
        // The tween store grows as it must; there is no capacity to set.
        Log::Debug("Reading the remote configuration's state");
        const RemoteConfigState remoteConfig = hub ? hub->RemoteConfigState() : RemoteConfigState::Unavailable;
        Log::Debug(Format("The remote configuration is {0}", EnumName(remoteConfig)));
        // The state is read once and not waited for; anything but an initialised configuration is
        // reported as "stopped waiting".
        Phase("remoteConfig", remoteConfig == RemoteConfigState::Initialized ? "received" : "stopped waiting");
        if (const auto offers = CommonLocator::TryGet<IShopOfferPoolManager>()) offers->StartTracking();
        co_await OpenFirstScreen(firstStart, launch);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (IsCancellation(error)) throw;
        Log::Error(LoggedError(error), "");
        Failed("post_transition_in", error);
        ShowGameBorkedDialog(error);
        throw;
    }
}

// With firstStart set, the caller has already made sure that the stage service and the launch's
// stage definition exist, so both are used unchecked. If the server refuses to start the tutorial,
// the code falls through to the main screen and the player is not left on the loading cover.
Task<> LoadingState::OpenFirstScreen(bool firstStart, Ref<BattleLaunchParameters> launch) {
    const auto stages = CommonLocator::TryGet<IStageApi>();
    if (firstStart) {
        const auto started = co_await stages->StartStage(launch->StageDefinition->Id);
        if (!started->HasError()) {
            co_await ScaledDelaySeconds(0.2f);
            bool played = false;
            // False tells TryPlay to fade the intro off itself when its time is up. It also
            // answers false when the intro was shown on an earlier start or its file is missing.
            if (const auto intro = IntroPlayer::Instance()) played = co_await intro->TryPlay(false);
            Phase("intro2", played ? "" : "skipped");
            const auto cover = CommonLocator::TryGet<ITransitionLayer>();
            // The cover has to be closed before the screen changes, so that the change is not
            // seen; the main screen's path below does the same with a plain fade.
            if (cover) co_await cover->BatFadeIn();
            ShowDisplayable("BattleState", Boxed(Ref<Object>(launch)));
            LogStartUpTime();
            // The battle lifts the cover when its intro begins; should it not, the cover goes once the battle is shown.
            const auto navigation = As<ViewVortexManager>(CommonLocator::TryGet<IViewVortexManager>());
            if (cover && navigation) UncoverWhenShown(navigation, cover, "BattleState").Forget();
            co_return;
        }
        Log::Error("Failed to start a tutorial battle.", "PostTransitionInFlow");
    }
    // The main screen alone waits for products; the tutorial battle has returned by now.
    co_await WaitForProducts();
    Phase("intro2", "skipped");
    if (const auto cover = CommonLocator::TryGet<ITransitionLayer>()) co_await cover->FadeIn();
    ShowDisplayable("MainState");
    LogStartUpTime();
}

// Nobody awaits this, so the arguments are taken by value and stay alive across frames. The name
// alone is not enough to lift the cover: the navigation must also have left its transition, or the
// change of screens would show.
Task<> LoadingState::UncoverWhenShown(Ref<ViewVortexManager> navigation, Ref<ITransitionLayer> cover,
                                      std::string screen) {
    // It belongs to the navigation's scope, which ends it should the navigation go first.
    while (navigation->GetDisplayedName() != screen || navigation->State() == ViewVortexState::Transitioning) {
        co_await NextFrame();
    }
    co_await cover->BatFadeOut();
}

void LoadingState::LogStartUpTime() {
    // The ticks are multiplied as a double, so nothing is cut off: 2,500,000 ticks at 1,000,000 a
    // second give 2500 ms.
    const double cpuMs = 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    Log::Trace(Format("Start-up ended after {0:F0} ms of processor time", cpuMs));
    Phase("END");
    if (const auto tracker = StartUpTracker()) tracker->End();
}

// Tells the player that the start cannot go on; confirming quits the game. Called without an
// exception it shows the general message. The dialog is not waited for, so the caller can go on to
// throw its error again.
void LoadingState::ShowGameBorkedDialog(const std::exception_ptr& error) {
    if (!dialogManager) return;
    const auto data = Make<BaseErrorDialogData>();
    data->HeaderText = Localized("Errors/Error");
    // The log that holds the reason may be on the full disk as well: only the dialog can tell the player.
    data->Message = IsDiskFull(error) ? LocalizationExtensions::ToLocalized("Errors/Messages/DiskFull",
                                                                            {{"folder", Device::DataFolder()}})
                                      : Localized("Errors/SomethingWentWrong");
    data->OnConfirmAction = [] { FrameLoop::RequestQuit(); };
    dialogManager->Show(data).Forget();
}

// Closes a dialog still open from the start and resets the cover; Hide sets the unit counts to
// zero, so a later start counts its units afresh.
Task<> LoadingState::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    if (dialogManager) dialogManager->Hide();
    loadingOverlay->Hide();
    return CompletedTask();
}

void RegisterLoading() {
    RegisterTypes<LoadingView, AbVariantComponent, LoadingOverlayComponent, GameVersionComponent, GameVersionConfig>();
    DeclareScreen<LoadingState>();
}

}  // namespace Tarnwick
