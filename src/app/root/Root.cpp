/*
 * Takes the game from a bare process to its first screen in stages that hand their results on
 * through CommonLocator and a few fields. PreInitialize loads the application, connects the
 * managers and prepares the texts getter. RegisterApis waits for the intro, builds the version
 * content and registers the client APIs on top of it. PostInitialize registers the screens and
 * opens the loading state. RegisterApis dereferences textsGetter, so PreInitialize must have
 * finished first. The loading-time tracker is started in RegisterApis and picked up again in
 * PostInitialize, which leaves out its marks when there is none.
 */
#include "app/root/Root.h"

#include "app/application/BuildConfig.h"
#include "app/application/TarnApplication.h"
#include "app/loading/IntroPlayer.h"
#include "app/loading/LoadingState.h"
#include "app/root/NativeAppLifecycleManager.h"
#include "app/root/StartupEvent.h"
#include "communication/client/Managers.h"
#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/api/VersionContentApi.h"
#include "framework/core/ApplicationManager.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "framework/threading/WorkerFactory.h"
#include "game/account/AccountManager.h"
#include "game/account/ReviewAppManager.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/analytics/AnalyticsLoadingTimeTracker.h"
#include "game/downloads/RemoteBundlesDownloader.h"
#include "game/requirements/RequirementCheckerClient.h"
#include "game/version/ApkUpdateManager.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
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
#include "game_logic/quests/client/AchievementApi.h"
#include "game_logic/quests/client/DailyLoginApi.h"
#include "game_logic/quests/client/PersonalQuestApi.h"
#include "game_logic/rewards/client/PityApi.h"
#include "game_logic/rewards/client/RewardApi.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/settings/client/SettingsApi.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/statistics/client/StatisticsApi.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "game_logic/user/client/UserApi.h"
#include "platform/scene/SceneObject.h"
#include "runtime/Text.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "server/development/TarnwickClientDevelopmentServer.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/texts/RightToLeft.h"
#include "services/texts/StartupTextLocalizer.h"
#include "services/texts/TextsApi.h"

namespace Tarnwick {

namespace {

/// Every kind of definition that the game reads, in the order in which the client learns them.
constexpr std::string_view SupportedDefinitionTypes[] = {"CurrencyDefinition",
                                                         "LanguageDefinition",
                                                         "AbilityDefinition",
                                                         "AbilityTreeDefinition",
                                                         "DropDefinition",
                                                         "EnemyDefinition",
                                                         "EnemyArchetypeDefinition",
                                                         "GlobalBattleDefinition",
                                                         "MinionDefinition",
                                                         "PlayerDefinition",
                                                         "ProjectileDefinition",
                                                         "StageDefinition",
                                                         "StageEnemiesDefinition",
                                                         "ChapterProgressionDefinition",
                                                         "StageXpDefinition",
                                                         "DestructibleDefinition",
                                                         "GameSettingsDefinition",
                                                         "GearDefinition",
                                                         "GearStatScalingDefinition",
                                                         "GearTemplateDefinition",
                                                         "GearMergeSettingsDefinition",
                                                         "RuneDefinition",
                                                         "RuneTemplateDefinition",
                                                         "RuneSettingsDefinition",
                                                         "UserInitialDefinition",
                                                         "StatisticDefinition",
                                                         "StoreLayoutDefinition",
                                                         "StoreItemDefinition",
                                                         "StoreDefinition",
                                                         "RewardTableDefinition",
                                                         "EnergyDealDefinition",
                                                         "PlayerLevelDefinition",
                                                         "IdleEarningsDefinition",
                                                         "AdActivityDefinition",
                                                         "ChapterDefinition",
                                                         "PlayerWeaponDefinition",
                                                         "AoeDefinition",
                                                         "InfoDefinition",
                                                         "LoadingTipDefinition",
                                                         "AuraDefinition",
                                                         "ObjectiveDefinition",
                                                         "LootsplosionDefinition",
                                                         "LibraryRecordDefinition",
                                                         "LibraryAbilityUpgradeDefinition",
                                                         "BountyTableDefinition",
                                                         "GraveBonusDefinition",
                                                         "GravesCostDefinition",
                                                         "GraveProgressionDefinition",
                                                         "BattlePassDefinition",
                                                         "MinionFamilyDefinition",
                                                         "DailyLoginDefinition",
                                                         "AchievementDefinition",
                                                         "PersonalQuestDefinition",
                                                         "PersonalQuestCollectionDefinition",
                                                         "PersonalQuestTrackDefinition",
                                                         "ElementalDungeonDefinition",
                                                         "ElementalDungeonScheduleDefinition",
                                                         "LiveOpsEventDefinition",
                                                         "SkinDefinition",
                                                         "ArtifactDefinition",
                                                         "ArtifactSetDefinition",
                                                         "ArtifactSettingsDefinition",
                                                         "HexDefinition",
                                                         "ScalableDefinition",
                                                         "ProgressionUnlockDefinition",
                                                         "UnlockableDefinition",
                                                         "MinigameDefinition",
                                                         "JoyrideDefinition",
                                                         "PityDefinition",
                                                         "AdLimitsDefinition",
                                                         "BuildingDefinition"};

// One row of the table below. Name is the join key: InitializeFiniteStateMachine compares it with
// the names of the declared displayables, and a row without an exact match is passed over without
// a message.
struct DisplayableEntry {
    std::string_view Name;
    DisplayableType Type = DisplayableType::Window;
    // Becomes the checkpoint option of the registered displayable. A row with two values, such as
    // LibraryState, leaves it false; MainState gives a third value and sets it.
    bool IsFirstCheckpoint = false;
};

constexpr DisplayableType Screen = DisplayableType::Screen;
constexpr DisplayableType Window = DisplayableType::Window;

// The kind comes from the row and not from the ending of the name: BattlePassState and QuestState
// are windows, while ShopState is a screen. Rows are registered from top to bottom.
constexpr DisplayableEntry Displayables[] = {
    {"LoadingState", Screen},
    {"MainState", Screen, true},
    {"BattleState", Screen, true},
    {"MinigameState", Screen, true},
    {"StageSelectionState", Screen},
    {"GearManagementState", Screen, true},
    {"GearMergingState", Screen},
    {"ShopState", Screen, true},
    {"LibraryState", Screen},
    {"UpgradeyardState", Screen},
    {"SkillWindow", Window},
    {"SettingsWindow", Window},
    {"CheatGearState", Window},
    {"CheatCurrencyState", Window},
    {"BattlePassState", Window},
    {"LiveOpsEventState", Window},
    {"PauseWindow", Window},
    {"VictoryWindow", Window},
    {"DefeatWindow", Window},
    {"GearDetailWindow", Window},
    {"GearRecycleWindow", Window},
    {"EnergyWindow", Window},
    {"RewardWindow", Window},
    {"LevelUpWindow", Window},
    {"SkillChestWindow", Window},
    {"LeaveBattleWindow", Window},
    {"IdleWindow", Window},
    {"IdlePopupWindow", Window},
    {"StageWaveWindow", Window},
    {"ReviveWindow", Window},
    {"NotificationPermissionWindow", Window},
    {"RedirectWindow", Window},
    {"ShopChestWindow", Window},
    {"ShopPopupWindow", Window},
    {"LibrarySkillDetailWindow", Window},
    {"LibrarySimpleDetailWindow", Window},
    {"LibraryEnemyDetailWindow", Window},
    {"UpgradeyardPickWindow", Window},
    {"ArtifactCollectionState", Screen},
    {"ArtifactSetsState", Screen},
    {"InboxWindow", Window},
    {"RuneManagementState", Screen},
    {"RuneMergingState", Screen},
    {"MessageWindow", Window},
    {"QuestState", Window},
    {"ElementalDungeonsState", Screen},
    {"SkinWardrobeState", Screen},
    {"RewardSkinWindow", Window},
    {"VictoryHeistWindow", Window},
    {"BattleStatisticsState", Window},
    {"CardDetailWindow", Window},
    {"CheatSkillsWindow", Window},
    {"PreBattleBoostWindow", Window},
    {"JoyrideWindow", Window},
    {"JoyrideDefeatWindow", Window},
    {"JoyrideVictoryWindow", Window},
    {"BaseBuildingState", Screen},
    {"BuildingDetailWindow", Window},
};

}  // namespace

// viewVortexManager is the one field described to the type system, and no method of this class
// assigns it. It can therefore be null, which PostInitialize checks before it uses it.
void Root::Describe(TypeBuilder<Root> type) {
    type.Base<ARoot>().Fields(FIELD(viewVortexManager));
}

// The order matters: managers may register only once the application is loaded, analytics must be
// up before the server is created, and the texts getter is published last. Each co_await holds
// back the steps below it, and an exception from one of them ends the method there.
Task<> Root::PreInitialize() {
    application = Make<TarnApplication>(BuildConfig::GetFlags(), Guid::NewGuid());
    // Kept in a field because RegisterApis needs the same object later, to give it the version
    // content and to build the texts API on it.
    textsGetter = Make<TextsGetter>(false, true);
    // The runtime formats numbers and dates the same way in every locale, so there is no culture to fix.
    SetupAppLifecycleHandler();
    RemoteBundlesDownloader::StartReportDownloadingAsError();

    co_await LoadApplication(application);
    // Registered once the application is loaded, so that they land in its registry like every other manager.
    const auto tmpUserProfile = Make<TmpUserProfileManager>();
    co_await tmpUserProfile->Initialize();
    // The analytics hub registers itself once its cloud services are set up.
    auto analyticsHub = Cast<AnalyticsHubManager>(CommonLocator::TryGet<IAnalyticsHubManager>());
    // The cast gives null both when nothing is registered and when the registered hub is of
    // another class. In either case a new hub is made here.
    if (!analyticsHub) analyticsHub = Make<AnalyticsHubManager>();
    // Awaited so that the hub has had its chance to register before RegisterApis and
    // PostInitialize look for IAnalyticsHubManager. Both simply skip the timing if the lookup
    // finds nothing.
    co_await analyticsHub->Initialize();
    // The analytics service, which the in-process server's features report to.
    analyticsManager = Make<AnalyticsManager>();
    co_await analyticsManager->Initialize();
    // Comes after the analytics service is initialized, because this call creates the in-process
    // server whose features report to it.
    ConnectServer();
    WorkerFactory::SetSusspendDisableProcessing(true);
    // Gives the getter texts that do not depend on the version content, which reaches it only in
    // RegisterApis.
    textsGetter->LoadStartupLocalizer(Make<StartupTextLocalizer>("Localization/StartuplLanguageDefinitions"));
    textsGetter->SetTextPreprocessor(Make<RTLTextPreprocessor>(true, false, true, false));
    // Published after the localizer and the preprocessor are set, so that whoever resolves
    // ITextsGetter gets a getter that is already set up.
    CommonLocator::Register<ITextsGetter>(textsGetter);
}

// Runs before the application is loaded, so notices that arrive during the load are logged too.
// The callbacks capture nothing and so do not depend on the lifetime of this object. An exception
// from Attach leaves through PreInitialize and stops the start.
void Root::SetupAppLifecycleHandler() {
    lifecycleManager = std::make_shared<NativeAppLifecycleManager>();
    // The phone calls these on its own threads; the analytics log takes events from any thread.
    lifecycleManager->Attach(
        [] { AnalyticsLog::Event(0, "AppSuspend", "System"); }, [] { AnalyticsLog::Event(0, "AppResume", "System"); },
        [](const std::string& message) { AnalyticsLog::Event(0, "AppExit", "System", {.S1 = message}); });
}

void Root::ConnectServer() {
    // The search includes inactive objects, so the hub is found even if its scene object is not
    // switched on yet.
    const auto hubManager = SceneNode::FindAnywhere<CommunicationHubManager>(Inactive::Include);
    // A factory that is already set is kept, and the development server is then not created.
    // Without a hub there is nothing to connect and only the account part below runs.
    if (hubManager && !hubManager->ProfileFactory) {
        hubManager->ProfileFactory = Make<ServerProfileFactory>(Make<TarnwickClientDevelopmentServer>());
    }
    // One provider serves both sides: the server manager starts the connection with it, which hands it the login
    // proxy, and the account flows give it the login info that the connection's login waits for.
    accountManager = Make<AccountManager>(SceneNode::FindAnywhere<TWLoginProvider>(Inactive::Include));
    // Not awaited: PreInitialize goes on to the texts while the account flows are still running,
    // so code after this call must not assume that a login has finished.
    accountManager->Initialize().Forget();
}

// Takes the reference by value, so the coroutine itself keeps the application alive across both
// waits.
Task<> Root::LoadApplication(Ref<TarnApplication> host) {
    // The event is sent before the framework loads and cannot stop the start, since its sending
    // errors are caught and logged. It can delay it: three attempts with a timeout of three
    // seconds each add up to about nine seconds.
    co_await StartupEvent::SendAppInitializedEventAsync(host->InitialRunId());
    // The platform's enum name is passed in lower case, so a value named Android would arrive as
    // "android".
    co_await ApplicationManager::LoadAsync(&ApplicationEngine::OnUnhandledException, host,
                                           Text::ToLower(EnumName(BuildConfig::GetPlatform())));
}

Task<> Root::RegisterApis() {
    // Holds a reference to this object for as long as the coroutine lives. Without it the root
    // could be destroyed during the wait for the intro, and the code after the wait would use a
    // dead object.
    const Ref<Root> self(this);
    // Comes before the wait below, so the time that the intro takes is part of the measured
    // start-up.
    InitLoadingTimeAnalytics();
    // The instance is fetched again on each pass because the intro may go away between two frames.
    // The loop ends when there is no instance or when the instance is no longer active, and it
    // gives up the thread for a frame each time round.
    while (const auto intro = IntroPlayer::Instance()) {
        if (!intro->IsActive) break;
        co_await NextFrame();
    }
    Log::Trace("Registering APIs");
    // Must come before the Get<IVersionContent> below, because this call is what registers that
    // interface.
    RegisterVersionContent();
    // The checker is built by a function, and ITime is looked up when that function runs, not
    // while it is being handed over.
    CommonLocator::TryRegister<IRequirementCheckerClient>(
        [] { return Ref<Object>(Make<RequirementCheckerClient>(CommonLocator::Get<ITime>())); });
    // This is the object that PreInitialize registered as ITextsGetter, so code that resolved it
    // earlier sees the content from here on as well.
    textsGetter->SetVersionContent(CommonLocator::Get<IVersionContent>());

    // Each constructor may resolve only what stands above it.
    RegisterApi<ITextsApi>(Make<TextsApi>(textsGetter));
    RegisterApi<ICurrencyApi>(MakeCurrencyApi());
    // The argument is built before RegisterApi runs, so each constructor sees the registry as the
    // lines above left it. Here ICurrencyApi can be resolved, but IUserApi cannot, as it follows
    // one line later. A new API therefore goes below the ones that it resolves and above the ones
    // that resolve it.
    RegisterApi<IIdleEarningsApi>(MakeIdleEarningsApi());
    RegisterApi<IUserApi>(MakeUserApi());
    RegisterApi<IStatisticsApi>(MakeStatisticsApi());
    RegisterApi<ISettingsApi>(MakeSettingsApi());
    RegisterApi<IEnergyManagementApi>(MakeEnergyManagementApi());
    RegisterApi<IRewardApi>(MakeRewardApi());
    RegisterApi<IPlayerProfileApi>(MakePlayerProfileApi());
    RegisterApi<IStageApi>(MakeStageApi());
    RegisterApi<IStoreApi>(MakeStoreApi());
    RegisterApi<IAdActivityApi>(MakeAdActivityApi());
    RegisterApi<IUpgradeyardApi>(MakeUpgradeyardApi());
    RegisterApi<IBattlePassApi>(MakeBattlePassApi());
    RegisterApi<IInboxApi>(MakeInboxApi());
    RegisterApi<IElementalDungeonsApi>(MakeElementalDungeonsApi());
    RegisterApi<IPlayerOnboardingApi>(MakePlayerOnboardingApi());
    RegisterApi<IProgressionUnlockApi>(MakeProgressionUnlockApi());
    RegisterApi<IPityApi>(MakePityApi());
    RegisterApi<IJoyrideApi>(MakeJoyrideApi());
    RegisterApi<IBuildingApi>(MakeBuildingApi());
    RegisterApi<IDailyLoginApi>(MakeDailyLoginApi());
    RegisterApi<IAchievementApi>(MakeAchievementApi());
    RegisterApi<IPersonalQuestApi>(MakePersonalQuestApi());
    RegisterApi<IDataLibraryApi>(MakeDataLibraryApi());
    RegisterApi<IGearManagementApi>(MakeGearManagementApi());
    RegisterApi<IRuneManagementApi>(MakeRuneManagementApi());
    RegisterApi<ISkinWardrobeApi>(MakeSkinWardrobeApi());
    RegisterApi<IArtifactManagementApi>(MakeArtifactManagementApi());
}

// Builds the client from the types that are both in the list above and registered in this program.
// The result follows the order of the list: with A, B, C in the list and C, A registered, the
// builder receives A and then C.
void Root::RegisterVersionContent() {
    VersionContentApiBuilder builder;
    const std::vector<DefinitionType> registered = AllowedDefinitionTypes();
    for (const std::string_view name : SupportedDefinitionTypes) {
        const auto found =
            std::ranges::find_if(registered, [name](const DefinitionType& type) { return type.TableName() == name; });
        // A listed type that the program does not register is left out without a message. The
        // comparison is on the exact table name.
        if (found != registered.end()) builder.AddSupportedDefinitionType(*found);
    }
    const Ref<VersionContentApi> api = builder.Build();
    // The same object is registered under both interfaces, so the API and the readers of
    // IVersionContent work on one set of definitions.
    RegisterApi<IVersionContentApi>(api);
    CommonLocator::Register<IVersionContent>(Ref<IVersionContent>(api));
}

Task<> Root::InitializeEngineServices() {
    Log::Trace("Initializing Engine Services");
    // The platform's services are local stand-ins that are ready from the start; they need only the environment.
    try {
        const auto hub = CommonLocator::TryGet<ICommunicationHubManager>();
        // The hub is optional here; without one nothing is logged and the step still succeeds.
        if (hub) Log::Trace("Engine services for the environment " + hub->EnvironmentId());
    } catch (const std::exception& error) {
        // Standard exceptions end here, so a failure in this step is logged and does not stop the
        // start.
        Log::Error(Format("Engine Services initialization failed! {0}", DescribeError(error)));
    }
    // Makes the function a coroutine although it waits for nothing, which the Task<> return type
    // of the override needs.
    co_return;
}

void Root::InitLoadingTimeAnalytics() {
    const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
    if (!hub) return;
    // Has to come before the next line, which dereferences the tracker without a check.
    hub->InitLoadingTimeTracker();
    hub->LoadingTimesTracker()->Begin();
}

// Ends with the loading state on screen, so whatever that state relies on has to be done above it.
// The marks lie between the steps, and moving a step across a mark would count its time towards a
// different phase.
Task<> Root::PostInitialize() {
    if (viewVortexManager) InitializeFiniteStateMachine(*viewVortexManager);
    const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>();
    // Null when there is no hub, or when the hub has no tracker. The marks below are then skipped
    // and the steps still run.
    const auto tracker = hub ? hub->LoadingTimesTracker() : nullptr;
    if (tracker) tracker->LogPhaseEnd("START");
    // Started without waiting, so a slow update check does not hold up the loading state.
    if (const auto updates = CommonLocator::TryGet<IApkUpdateManager>()) updates->StartUpdate().Forget();
    if (tracker) tracker->LogPhaseEnd("start_initialize_addressable");
    co_await RemoteBundlesDownloader::InitializeAddressable();
    if (tracker) tracker->LogPhaseEnd("finished_initialize_addressable");
    // Runs only after the initialization above has completed, since both work on the same
    // addressable content.
    co_await RemoteBundlesDownloader::CheckForCatalogUpdates();
    if (tracker) tracker->LogPhaseEnd("root_post_initialize_switch_to_loading_state");
    // Needs the registration done at the top of this method; with no navigation object neither of
    // the two happens.
    if (viewVortexManager) viewVortexManager->ShowDisplayable<LoadingState>();
}

// Joins the table with what the program declares. The table decides kind and checkpoint, the
// declaration supplies the rest of the definition, and a declared displayable without a row is not
// registered by this loop.
void Root::InitializeFiniteStateMachine(ViewVortexManager& navigation) {
    navigation.SetGlobalNavigationSettings({.PersistWindows = true});
    // The loading state is registered by its type in its special role; the loop below also reaches
    // it through its own row in the table.
    navigation.RegisterLoadingDisplayable<LoadingState>();
    const std::vector<DisplayableDefinition> declared = DeclaredDisplayables();
    for (const DisplayableEntry& entry : Displayables) {
        const auto found = std::ranges::find_if(
            declared, [&entry](const DisplayableDefinition& definition) { return definition.Name == entry.Name; });
        // The game declares every entry; a program that links only some screens, as a test does, registers those.
        if (found == declared.end()) continue;
        // A copy, because the declared list is constant. The options are replaced as a whole, so
        // options set by the declaration do not survive, and those not named here take their
        // defaults.
        DisplayableDefinition definition = *found;
        definition.Options = {.Type = entry.Type, .Checkpoint = {.IsFirstCheckpoint = entry.IsFirstCheckpoint}};
        navigation.RegisterDisplayable(definition);
    }
}

// Besides the root itself this covers types that the code above does not create but fetches as
// existing objects, such as IntroPlayer and TWLoginProvider.
void RegisterRoot() {
    RegisterTypes<ARoot, Root, IntroPlayer, ApkUpdateManager, TWLoginProvider, ReviewAppManager>();
}

}  // namespace Tarnwick
