/*
 * Carries a battle's screen from the fall of the curtain to the release of its memory. The first
 * entry builds everything while hidden: the launch parameters are completed with defaults and the
 * hero's computed power, become one configuration, and reach the session through a registry of
 * services; from then on the view's frame event ticks that session. While the battle runs, state
 * switches set the HUD's panels, and the typed switches share their entering code with the one
 * that takes loose data. Pauses of the session are counted, so whoever takes one must give it
 * back. Leaving stops the ticks first, then shuts down the session, disposes the registry and
 * clears the pool, in that order; a view destroyed in mid-battle takes a shorter way.
 */
#include "battle/screen/BattleViewController.h"

#include "battle/factories/GamePoolManager.h"
#include "battle/hud/AnnouncementWidget.h"
#include "battle/hud/JoystickPanel.h"
#include "battle/hud/NavigationArrows.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/screen/BattleScreenEvents.h"
#include "battle/screen/BattleStateAnalytics.h"
#include "battle/screen/InBattleEventHandler.h"
#include "battle/screen/cutscene/CutsceneSystem.h"
#include "battle/session/BattleSession.h"
#include "battle/visuals/camera/CameraDirector.h"
#include "battle/visuals/debug/HealthTrackers.h"
#include "battle/visuals/sound/BattleSound.h"
#include "battle/windows/BattleWindowParameters.h"
#include "battle/world/BattleAssetManager.h"
#include "battle/world/NavMeshHelper.h"
#include "data/assets/IAssetManager.h"
#include "data/version_contents/IVersionContent.h"
#include "ecs/Configurator.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/elemental/ElementalManager.h"
#include "game/info/LoadingTipsModule.h"
#include "game/stats/PlayerStatsCalculator.h"
#include "game/unlocks/AbilityTreeChecker.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/widgets/IconProgressBarVisual.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/artifacts/client/ArtifactManagementApi.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/data_library/client/DataLibraryApi.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "game_logic/definitions/shared/MinionDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/gear/client/GearManagementApi.h"
#include "game_logic/onboarding/client/FtueStatsManager.h"
#include "game_logic/onboarding/client/PlayerOnboardingApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "game_logic/requirements/client/IRequirementCheckerClient.h"
#include "game_logic/runes/client/RuneManagementApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/upgradeyard/client/UpgradeyardApi.h"
#include "platform/assets/Assets.h"
#include "platform/device/Device.h"
#include "platform/scene/Clock.h"
#include "platform/scene/Visibility.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"
#include "runtime/Format.h"
#include "runtime/Settings.h"
#include "runtime/Waits.h"
#include "services/audio/AudioSettings.h"
#include "services/audio/IAudioManager.h"
#include "services/audio/Triggers.h"
#include "services/texts/ITextsApi.h"
#include "services/texts/LocalizationComponentsExtensions.h"
#include "ui/elements/UIButton.h"
#include "ui/extension/ViewCache.h"
#include "ui/extension/playables/APlayable.h"
#include "ui/tutorial/Narrative.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {

namespace {

// True when a minigame wave stands anywhere in the stage's enemy setup, not just in the last
// place. A null stage, or a setup that the content cannot find, counts as having none.
bool EndsInMinigameWave(const IVersionContent& content, const Ref<IStageDefinition>& stage) {
    const auto enemies = stage ? content.Find(stage->EnemySetup) : nullptr;
    return enemies &&
           std::ranges::any_of(enemies->StageWaves, [](const auto& wave) { return Is<MinigameWaveDefinition>(wave); });
}

// The wait before the joystick hint, used when there are no onboarding statistics or when they
// hold no entry for the joystick step.
constexpr int32_t DefaultJoystickHintDelayMs = 3000;
constexpr std::string_view JoystickTutorial = "Joystick";
constexpr std::string_view SkillChoiceTutorial = "SkillChoice";
constexpr size_t ArrowsMadeAhead = 3;

// Without the onboarding service every step counts as unfinished. The joystick hint asks for a
// finished skill choice as well as an unfinished joystick step, so it stays away when the service
// is missing.
bool IsTutorialFinished(std::string_view step) {
    const auto onboarding = CommonLocator::TryGet<IPlayerOnboardingApi>();
    return onboarding && onboarding->IsTutorialFinished(std::string(step));
}

// Reads one entry of a state's loose data. A missing key and a value that is not a T both give T's
// empty value (0, an empty text, an empty map), so a misspelled key raises no error: a wave
// entered without "waveIndex" simply shows as the first one.
template <class T>
T Read(const BattleViewController::StateData& data, const std::string& key) {
    const auto found = data.find(key);
    if (found == data.end()) return T{};
    const T* value = found->second.template TryGet<T>();
    return value ? *value : T{};
}

/// The battle's world, pools and bodies are freed as the frame of its end ends: the pages that they leave free among
/// what stays in use then go back to the system, instead of staying resident until a later battle happens to fill them.
Task<> ReturnFreeHeapAfterFrame() {
    co_await NextFrame();
    Device::ReturnFreeHeap();
}

/// The text keys that the battle's announcements can show: each kind's own, and those that its waves' data give.
std::vector<std::string> AnnouncementKeys(const BattleConfiguration& configuration) {
    std::vector<std::string> keys;
    // One instance of each kind is made just to be asked for its text key. A new announcement kind
    // has to join this list, or its countdown is not prepared before the battle and its first
    // showing pays for it.
    for (const Ref<AAnnouncement>& kind :
         {Ref<AAnnouncement>(Make<BigWaveAnnouncement>()), Ref<AAnnouncement>(Make<BossWaveAnnouncement>()),
          Ref<AAnnouncement>(Make<CustomAnnouncement>()), Ref<AAnnouncement>(Make<EliteWaveAnnouncement>()),
          Ref<AAnnouncement>(Make<GenericAnnouncement>()), Ref<AAnnouncement>(Make<GoldRushWaveAnnouncement>()),
          Ref<AAnnouncement>(Make<ObjectiveGuardianAnnouncement>()),
          Ref<AAnnouncement>(Make<ObjectiveWaveAnnouncement>())}) {
        keys.push_back(kind->GetDescriptionText());
    }
    // The waves' own announcements follow, from the stage's enemies and from the gold rush, either
    // of which may be absent. Repeated keys are not filtered out here.
    for (const auto& enemies : {configuration.Enemies, configuration.GoldRushEnemies}) {
        if (!enemies) continue;
        for (const auto& wave : enemies->StageWaves) {
            // Waves that do not spawn carry no announcement list, so the cast doubles as the
            // filter.
            const auto* spawning = dynamic_cast<const ISpawningWave*>(wave.Get());
            if (!spawning) continue;
            for (const auto& announcement : spawning->Announcements) {
                if (announcement) keys.push_back(announcement->GetDescriptionText());
            }
        }
    }
    return keys;
}

}  // namespace

BattleViewController::BattleViewController() = default;

// Entering and leaving.

Task<> BattleViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    ShowHeader(true);
    Invulnerability(false);
    EnableJoystick(true);
    CreateBattleSfxManager();
    if (IsTutorialFinished(SkillChoiceTutorial) && !IsTutorialFinished(JoystickTutorial)) StartFtue();
    // Coming back to a battle that still exists needs just the light steps above. Without this
    // return the session, the arena and the pool would be built a second time over the living
    // ones.
    if (battleCreated) co_return;
    co_await EnterFirstTime(info);
}

Task<> BattleViewController::EnterFirstTime(Ref<TransitionInfo> info) {
    const auto view = View();

    // The modules are mapped before the session exists, so that FindModule can already answer
    // while the session is created and set up.
    BuildModuleMap();
    // The curtain comes down, or stays down after the loading screen.
    const auto curtain = CommonLocator::TryGet<ITransitionLayer>();
    const auto tips = LoadingTipsModule::Instance();
    if (curtain) co_await curtain->BatFadeIn(tips ? tips->GetRandomLoadingTip() : std::nullopt);
    // Behind the curtain, so that the battle's first level-up, wave or ending builds no window inside a frame.
    if (CommonLocator::TryGet<IViewCacheManager>()) co_await ViewCache::CacheBattleViews();

    BattleParams = info->GetData<BattleLaunchParameters>();
    if (!BattleParams) throw ArgumentException("The battle screen was opened without launch parameters.");
    // A launch without a chapter is allowed and counts as chapter order 0; a launch without a
    // stage is refused just below.
    chapterOrder = BattleParams->ChapterDefinition ? BattleParams->ChapterDefinition->ChapterOrder : 0;
    stageDefinition = BattleParams->StageDefinition;
    if (!stageDefinition) throw ArgumentException("The battle screen was opened without a stage.");
    stageOrder = stageDefinition->StageOrder;

    goldRush = nullptr;
    // The gold rush is looked up from the particular to the general: the stage's own setup first,
    // then the one in the global battle definition. It stays null when the stage does not end in
    // one, and null is also what the wave windows then receive.
    if (stageDefinition->GoldRushOnEnd) {
        goldRush = stageDefinition->OptionalGoldRushSetup.GetOrDefault();
        if (!goldRush) {
            if (const auto global = stageDefinition->Configuration.GetOrDefault()) {
                goldRush = global->GoldRush.GlobalGoldRush.GetOrDefault();
            }
        }
    }
    StageName = Format("{0} - {1}", stageOrder,
                       BattleParams->ChapterDefinition ? BattleParams->ChapterDefinition->Name : std::string());
    if (!Analytics) Analytics = Make<BattleStateAnalytics>(chapterOrder, stageOrder, StageName, this);

    // The next steps depend on their order. The defaults supply the hero that ApplyPlayerPower
    // copies and strengthens, and the yard's upgrades must be among the parameters before
    // CreateBattleConfiguration turns their levels into bonuses.
    FillInDefaults(*BattleParams);
    if (const auto yard = CommonLocator::TryGet<IUpgradeyardApi>()) {
        // Upgrades that the launch already names keep the launch's value; the yard fills in the
        // ones it does not name.
        for (const auto& [id, value] : yard->UpgradeData()) BattleParams->GraveBonusDefinitions.TryAdd(id, value);
    }
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    const int32_t accountLevel = profile ? profile->GetLevelInfo().currentLevel : 1;
    ApplyPlayerPower(*BattleParams);
    const auto configuration = CreateBattleConfiguration(*BattleParams, accountLevel);
    if (!configuration) throw InvalidOperationException("The battle's configuration could not be built.");
    // Set before PrepareWindows, which hands the minigame, the stage and the gold rush to the wave
    // window. EnterWavePause later sends the same three, so the prepared window fits the one that
    // the battle opens.
    minigame = configuration->EndMinigameSettings;
    co_await PrepareWindows(configuration);

    for (const auto& button : {view->LevelUpButton, view->AbilityUpButton}) {
        if (button) button->GetSceneObject()->SetActive(false);
    }
    // The rig outlives battles; the first battle lays it out.
    auto rig = SceneObject::Find(CameraDirectorName);
    if (!rig) {
        // A copy is named after its template with "(Clone)": under the template's own name the next battle finds it.
        rig = Assets::Instantiate(CameraDirectorName);
        if (rig) rig->SetName(std::string(CameraDirectorName));
    }
    if (rig) cameraDirector = rig->GetComponent<CameraDirector>();
    if (cameraDirector) cameraDirector->ActivateCamera("IntroCamera", true, 0);

    // The arena is a template of its own, laid beside the interface.
    levelInstance = Assets::Instantiate(configuration->Environment);

    // The registry is filled before the session is created from it: the configuration and the
    // services of RegisterApis have to be there when the session is made and when Setup runs.
    configurator = Configurator::Create();
    // From here on there is a registry to dispose, so the view's destruction has to be heard even
    // if it comes during one of the waits below. OnTransitionOut takes the subscription back.
    view->OnDestroyedCallbacks.Add(this, &BattleViewController::OnViewDestroyed);
    configurator->Register<IBattleConfiguration>(configuration);
    RegisterApis(*configurator);
    BattleSession = configurator->CreateAndRegister<IBattleSession, Tarnwick::BattleSession>();
    co_await BattleSession->Setup();

    SetActive(view->FieldCanvasParent, true);
    view->GetSceneObject()->SetActive(true);
    // With the view awake, the HUD's modules build what their first showing would build in a battle's frame.
    for (const auto& module : battleUiModules.Values()) Cast<AUIBattleModule>(module)->Prepare();
    // A boss, an elite and a chest can be off screen at once: their arrows are made behind the curtain, not in the
    // frame that first tracks them (an arrow is some 660 blocks and 45-90 us).
    if (view->NavigationArrows) view->NavigationArrows->Prepare(ArrowsMadeAhead);
    if (view->AnnouncementWidget) view->AnnouncementWidget->PrepareCountdowns(AnnouncementKeys(*configuration));
    if (gamePoolManager) gamePoolManager->SetUpHiddenFills();
    ShowDebugOverlays();
    // The volume and music calls below do nothing without a music player, so it is fetched before
    // them.
    if (const auto audio = CommonLocator::TryGet<IAudioManager>()) musicPlayer = audio->MusicPlayer();
    if (!configuration->Playlist.empty()) {
        const auto playlist = Assets::Instantiate(configuration->Playlist, view->GetTransform());
        // The arena's music replaces the view's playlist. This copy is made for one battle, and
        // OnTransitionOut destroys it and clears the reference.
        if (playlist) view->Playlist = playlist->GetComponent<Playlist>();
    }
    LowerBattleVolume(false);
    PlayBattleMusic(true);

    SetActive(view->TimerPanel, !bossFight);
    SetActive(view->BossPanel, bossFight);
    SetActive(view->ObjectiveSlidersPanel, objectiveWave);
    // The button stays hidden until EnterWave shows it. OnApplicationPause looks at the same flag,
    // so a return from the background during the introduction opens no pause window.
    if (view->PauseButton) view->PauseButton->GetSceneObject()->SetActive(false);
    if (view->BossWarningCanvasGroup) view->BossWarningCanvasGroup->SetAlpha(0);
    if (view->AnnouncementWidget) view->AnnouncementWidget->ConnectBattleSession(BattleSession);
    // The timeline is chosen before StartGame, which plays whatever has been selected.
    co_await ConnectCutscenes(configuration);

    battleCreated = true;
    // The tester's way to the cheat skills window, where cheats are allowed; Control and S do the same.
    if (view->OpenSkillCheatWindowButton) {
        view->OpenSkillCheatWindowButton->GetSceneObject()->SetActive(Settings::CheatsEnabled());
        // The button outlives the battle, so its trigger holds the controller weakly and does
        // nothing once the controller or its event handler is gone.
        view->OpenSkillCheatWindowButton->AddEventTrigger([weak = Weak<BattleViewController>(this)] {
            const auto self = weak.Lock();
            if (self && self->inBattleEventHandler) self->inBattleEventHandler->OpenCheatSkillsWindow();
        });
    }
    if (view->PauseButton) {
        view->PauseButton->AddEventTrigger([weak = Weak<BattleViewController>(this)] {
            const auto self = weak.Lock();
            if (self && self->inBattleEventHandler) self->inBattleEventHandler->Pause();
        });
    }
    // Cleared before StartGame because the wait below ends as soon as it is true. A value left
    // from an earlier battle would let the curtain rise before this battle's hero is there.
    playerSpawned = false;
    // What the battle's frames make in the heap lies in pages mapped now, behind the curtain: none is first touched
    // in a frame.
    Device::MapHeapPages();
    StartGame();

    // The session has to run unpaused until the hero appears, and is held right after that. The
    // world therefore stands still while the curtain rises and the opening narrative plays. The
    // hold taken here is released after the narrative, exactly once, since the session counts its
    // pauses. Leaving the screen cancels the wait through the token.
    co_await WaitUntil([this] { return playerSpawned; }, quitCancelTokenSource.Token());
    co_await BattleSession->SetPaused(true);
    if (curtain) co_await curtain->BatFadeOut();
    co_await PlayBattleStartNarrative();
    co_await BattleSession->SetPaused(false);
}

Task<> BattleViewController::PrepareWindows(Ref<BattleConfiguration> configuration) {
    // Every sheet of pictures is read now: the battle's windows show icons of any of them, a reward's among them, and
    // the first icon of a sheet that a frame showed would open and parse the sheet's file in that frame. Once read, a
    // sheet stays for the later battles.
    Assets::LoadAll<Sprite>();
    // Still behind the curtain: the wave window builds the bar of this stage's stretches now, not at its first pause.
    const auto cache = CommonLocator::TryGet<IViewCacheManager>();
    // The view cache is optional: without it no window is prepared, and the battle goes on
    // regardless.
    if (!cache) co_return;
    // The level-up's window and the elite chest's load the pictures of this battle's skills and make their cards'
    // stars.
    const auto skills = Make<SkillWindowPreparation>();
    // One preparation object serves both skill windows, since they draw from the same ability
    // trees.
    skills->AbilityTrees = configuration->AbilityTrees;
    co_await cache->PrepareView({"SkillWindowView", DisplayableType::Window}, Boxed(Ref<Object>(skills)));
    co_await cache->PrepareView({"SkillChestWindowView", DisplayableType::Window}, Boxed(Ref<Object>(skills)));
    // These are the values that EnterWavePause passes on when a wave really ends. They must be set
    // before this method runs, or the bar would be built for a stage without its gold rush or its
    // minigame.
    const auto stage = Make<StageWaveWindowParameters>();
    stage->StageDefinition = stageDefinition;
    stage->GoldRushDefinition = goldRush;
    stage->EndGameMinigame = minigame;
    co_await cache->PrepareView({"StageWaveWindowView", DisplayableType::Window}, Boxed(Ref<Object>(stage)));
    // The battle's end fills the reward cards of its result window; it does not build them.
    for (const char* result : {"VictoryWindowView", "DefeatWindowView"})
        co_await cache->PrepareView({result, DisplayableType::Window}, {});
}

// Off unless the setting asks for it. The overlay is kept in a field, so a second call in the same
// battle adds no second copy; OnTransitionOut destroys it and empties the field for the next
// battle.
void BattleViewController::ShowDebugOverlays() {
    if (debugOverlays || !Settings::GetAs<bool>("debug.damage_overlay", false)) return;
    const auto view = View();
    debugOverlays =
        Assets::Instantiate("DebugOverlays", view->HUDPanel ? view->HUDPanel->GetTransform() : view->GetTransform());
    if (!debugOverlays) return;
    // The overlay hides itself; enemies made from now on are measured.
    for (const auto& manager : debugOverlays->FindAllInChildren<HealthTrackerManager>(Inactive::Include)) {
        manager->GetSceneObject()->SetActive(true);
    }
}

Task<> BattleViewController::PlayBattleStartNarrative() {
    const auto stage = BattleParams ? BattleParams->StageDefinition : nullptr;
    // The narrative is optional at every step: no stage, no sequence, an unmet requirement or no
    // narrative module each end the method at once, and the battle starts without it.
    if (!stage || stage->BattleStartNarrativeSequence.IsEmpty()) co_return;
    const auto requirements = CommonLocator::TryGet<IRequirementCheckerClient>();
    // Without a requirement checker the condition counts as met, and the narrative plays.
    if (requirements && !requirements->Evaluate(stage->BattleStartNarrativeSequenceRequirement)) co_return;
    const auto tutorial = CommonLocator::TryGet<Ftue::IFtueManager>();
    const auto narrative = tutorial ? tutorial->GetModule<Ftue::INarrativeModule>() : nullptr;
    if (!narrative) co_return;
    co_await narrative->PlayNarrative(stage->BattleStartNarrativeSequence.AssetKey);
}

// Fills the registry with what the battle takes from outside: content, assets, input, the HUD,
// navigation and the pool. It has to run before the session is created from the same registry.
void BattleViewController::RegisterApis(IConfigurator& registry) {
    const auto view = View();
    registry.Register<IBattleVersionContent>(Make<BattleVersionContent>(CommonLocator::Get<IVersionContent>()));
    registry.Register<IBattleAssetManager>(Make<BattleAssetManager>(CommonLocator::Get<IAssetManager>()));
    // The recording tools would steer too; this build has only the joystick and the keys.
    // The recording's input adds nothing to the stick's; either may be missing from a view.
    const Ref<IPlayerInputSystem> recording = view->RecordingManager;
    const Ref<IPlayerInputSystem> joystick = view->JoystickPanel;
    // Two input sources are joined into one, and a single source is registered as it is, without a
    // wrapper. With neither, no input system is registered at all.
    if (recording && joystick) {
        registry.Register<IPlayerInputSystem>(Make<PlayerCompositeInput>(recording, joystick));
    } else if (joystick || recording) {
        registry.Register<IPlayerInputSystem>(joystick ? joystick : recording);
    }
    if (view->RecordingManager) {
        view->RecordingManager->UICycled = [weak = Weak<BattleViewController>(this)](RecordingUIMode mode) {
            if (const auto self = weak.Lock()) self->OnUICycled(mode);
        };
    }
    // The registry holds this controller strongly while the controller holds the registry. Only
    // disposing the registry breaks that ring, which is why both ways out of the battle do so.
    registry.Register<IUIBattle>(Ref<IUIBattle>(this));
    if (view->NavMeshHelper) {
        registry.Register<INavMeshLocator>(view->NavMeshHelper);
        view->NavMeshHelper->DetectSpawnPresets();
        view->NavMeshHelper->InitializeNavmeshSampler();
    }
    // The pool hangs on an object of its own, outside the view, so hiding or destroying the view
    // does not take it along. OnTransitionOut clears and destroys it.
    gamePoolObject = SceneObject::Create(std::string(GamePoolManagerName));
    gamePoolManager = gamePoolObject->AddComponent<GamePoolManager>();
    registry.Register<IGamePoolManager>(gamePoolManager);
}

void BattleViewController::StartGame() {
    const auto view = View();
    GameStartedEvent started;
    started.StageOrder = stageOrder;
    started.StageName = StageName;
    // The start is reported before the session starts, so its listeners hear of the game ahead of
    // anything that the session's first steps set off.
    if (eventBuilder) eventBuilder->FireEvent(started);

    // These two subscriptions make the battle move: without the first one the session gets no
    // time. OnTransitionOut removes both before the curtain falls.
    view->OnUpdateCallbacks.Add(this, &BattleViewController::OnBattleSessionTick);
    view->OnPauseCallbacks.Add(this, &BattleViewController::OnApplicationPause);
    if (const auto ads = CommonLocator::TryGet<IAdActivityApi>()) {
        // The advertisement service is shared by the application and outlasts the battle. Removing
        // first keeps a repeated start from subscribing twice.
        ads->OnAdShowing.RemoveAll(this);
        ads->OnAdShowing.Add(this, &BattleViewController::OnAdShowing);
    }
    BattleSession->Start();
    if (cutsceneGameManager) {
        Log::Debug("Trying to play selected timeline");
        cutsceneGameManager->PlaySelectedTimeline();
    }
    if (Analytics) Analytics->LogGameStartAnalytics(BattleParams->Mode);
}

Task<> BattleViewController::ConnectCutscenes(Ref<BattleConfiguration> configuration) {
    // The cutscene system is found in the scene by name. If it is missing, that is logged and the
    // battle goes on: StartGame and OnTransitionOut both check the pointer that stays null here.
    const auto holder = SceneObject::Find("CutsceneSystem");
    cutsceneGameManager = holder ? holder->GetComponent<CutsceneSystem>() : nullptr;
    if (!cutsceneGameManager) {
        Log::Error("Cutscene system is not found.");
        co_return;
    }
    // Registered only now, after the session has been created and set up, so neither of those
    // steps can count on finding it in the registry.
    configurator->Register<ICutsceneSystem>(Ref<ICutsceneSystem>(cutsceneGameManager));
    // A recording stages its own objectives through the director.
    cutsceneGameManager->ConnectBattleSession(*configurator, *BattleSession, false);
    if (configuration->AdCutsceneAssetNames.empty()) {
        Log::Debug("No cutscene to load.");
        co_return;
    }
    co_await cutsceneGameManager->SelectTimeLine(configuration->AdCutsceneAssetNames);
}

void BattleViewController::OnBattleSessionTick() {
    // The session is cleared when the view is destroyed, and a frame event may still arrive around
    // that moment.
    if (BattleSession) BattleSession->Update(FrameTime::Delta());
}

void BattleViewController::OnApplicationPause(bool paused) {
    // The pause window opens on the return to the foreground, not on leaving it. It opens only for
    // a running battle whose pause button shows, so a battle already held by another window, or
    // one still in its introduction, gets no second window on top.
    if (paused || !inBattleEventHandler || !BattleSession) return;
    const auto view = View();
    const bool pauseShown = view->PauseButton && view->PauseButton->GetSceneObject()->IsActiveSelf();
    if (pauseShown && BattleSession->State() == BattleSessionState::Running) inBattleEventHandler->Pause();
}

void BattleViewController::OnAdShowing(bool showing) {
    // Only a change counts, which keeps the holds paired. The signals true, true, false take one
    // hold and release one, and a false that no true came before releases nothing.
    if (showing == pausedForAd || !BattleSession) return;
    // A battle that has ended has no clock to hold, and its windows stand over a world that no longer moves.
    const auto state = BattleSession->State();
    // Turned away before the flag is set, so the closing signal of the same advertisement is
    // ignored as well and releases no pause that was never taken.
    if (showing && state != BattleSessionState::Running && state != BattleSessionState::Paused) return;
    pausedForAd = showing;
    // The session counts its pauses: the battle goes on after the advertisement only when nothing else holds it, as a
    // window still open does.
    BattleSession->SetPaused(showing);
}

void BattleViewController::OnViewDestroyed() {
    // The sound manager lives beside the view, so it would outlast the battle.
    DeleteBattleSfxManager();
    // The registry holds this controller as the battle's HUD; disposing it frees the battle and ends that cycle.
    quitCancelTokenSource.Cancel();
    StopHearingAds();
    // The field is emptied before the disposal, so code that the disposal sets off finds no
    // registry here, and a later OnTransitionOut does not dispose it a second time.
    if (configurator) std::exchange(configurator, nullptr)->Dispose();
    BattleSession = nullptr;
    battleCreated = false;
}

// Lowers the music and takes a hold on the session, or undoes both. As the holds are counted, each
// call with true needs its own call with false; for the pause window that is the action in its
// parameters.
Task<> BattleViewController::PauseGame(bool paused) {
    LowerBattleVolume(paused);
    co_await BattleSession->SetPaused(paused);
}

// A window over the battle has closed: the music, the header and the stick go back to their battle
// state. RefreshXpBar comes in here because experience gained while the window was open may have
// been held back until now.
Task<> BattleViewController::OnFocusGained() {
    LowerBattleVolume(false);
    PlayBattleMusic(true);
    ShowHeader(true);
    SetHeaderMode(BattleHeaderMode::Battle);
    SetHeaderInForeGround(false);
    RefreshXpBar();
    EnableJoystick(true);
    if (IsTutorialFinished(SkillChoiceTutorial) && !IsTutorialFinished(JoystickTutorial)) StartFtue();
    co_return;
}

// Shows the joystick hint to a player who has not moved for a while. The callers start it and do
// not wait for it, so it lives through frames in which the battle may end: the token ends its
// waits, and the view is asked for again after the delay.
Task<> BattleViewController::StartFtue() {
    int32_t delayMs = DefaultJoystickHintDelayMs;
    if (const auto stats = CommonLocator::TryGet<IFtueStats>()) {
        delayMs = stats->WaitingTimes().GetOr(std::string(JoystickTutorial), DefaultJoystickHintDelayMs);
    }
    const auto token = quitCancelTokenSource.Token();
    co_await ScaledDelayMs(delayMs, token);
    const auto joystick = HasView() ? View()->JoystickPanel : nullptr;
    if (!joystick) co_return;
    // A player who found the stick during the delay never sees the hint. Otherwise it stays up
    // until the knob is first used.
    if (joystick->KnobAlreadyUsed()) {
        Log::Debug("FTUE: joystick not needed - player figured himself.");
        co_return;
    }
    joystick->StartFtue(true);
    co_await WaitUntil([joystick] { return joystick->KnobAlreadyUsed(); }, token);
    joystick->StartFtue(false);
}

Ref<CheatSkillsWindowParameters> BattleViewController::PrepareCheatSkillsWindowParameters() const {
    return InBattleEventHandler::GetCheatSkillsWindowParameters();
}

void BattleViewController::StopHearingAds() {
    // The flag is dropped without giving back the session's hold. That fits both callers, which go
    // on to end the battle, so there is no session left to resume.
    if (const auto ads = CommonLocator::TryGet<IAdActivityApi>()) ads->OnAdShowing.RemoveAll(this);
    pausedForAd = false;
}

Task<> BattleViewController::OnTransitionOut(Ref<TransitionInfo>) {
    // A battle may have slowed or stopped time, and the scale is global: the screens that follow
    // would inherit it.
    FrameTime::SetScale(1);
    StopHearingAds();
    DeleteBattleSfxManager();
    quitCancelTokenSource.Cancel();
    SetHeaderInForeGround(false);
    // The frame, pause and destruction events are unhooked before the curtain is awaited. The
    // session gets no more ticks while the screen darkens, and the shorter clean-up of
    // OnViewDestroyed cannot cut into this one.
    if (const auto view = HasView() ? View() : nullptr) {
        view->OnUpdateCallbacks.Remove(this, &BattleViewController::OnBattleSessionTick);
        view->OnPauseCallbacks.Remove(this, &BattleViewController::OnApplicationPause);
        view->OnDestroyedCallbacks.Remove(this, &BattleViewController::OnViewDestroyed);
    }
    if (const auto curtain = CommonLocator::TryGet<ITransitionLayer>()) co_await curtain->FadeIn();
    // The view may have been destroyed while the curtain fell, so it is asked for again instead of
    // being kept across the wait. The same is done after the later waits.
    if (const auto view = HasView() ? View() : nullptr) {
        // Hidden only once the curtain covers it, so that the player does not see the HUD vanish.
        view->GetSceneObject()->SetActive(false);
        if (cutsceneGameManager) cutsceneGameManager->DisconnectBattleSession();
        if (view->JoystickPanel) view->JoystickPanel->ResetJoystickPositionAfterBattle();
        if (view->NavigationArrows) view->NavigationArrows->Clear();
    }
    // The order from here on matters. The session shuts down while its services and the pool still
    // stand, then the registry lets go of them, and the pool is cleared and its object destroyed
    // last.
    if (BattleSession) co_await BattleSession->Shutdown();
    if (configurator) configurator->Dispose();
    if (levelInstance) Destroy(levelInstance);
    levelInstance = nullptr;
    if (debugOverlays) Destroy(std::exchange(debugOverlays, nullptr));
    if (gamePoolManager) co_await gamePoolManager->Clear();
    if (gamePoolObject) Destroy(gamePoolObject);
    gamePoolManager = nullptr;
    gamePoolObject = nullptr;
    LowerBattleVolume(false);
    battleCreated = false;
    if (const auto view = HasView() ? View() : nullptr) {
        if (view->Playlist) Destroy(view->Playlist->GetSceneObject());
        view->Playlist = nullptr;
    }
    // Not awaited: the transition ends now, and the free pages go back a frame later, when what
    // was destroyed above is really gone.
    ReturnFreeHeapAfterFrame();
}

Ref<PauseWindowParameters> BattleViewController::PrepareParameters() const {
    const auto view = View();
    const auto parameters = Make<PauseWindowParameters>();
    for (const auto& [tree, count] : view->OwnedAbilities) {
        // The window receives the count less one, so a tree counted once goes in as 0 and one
        // counted three times as 2. A null tree looks up the cook book under an empty name.
        parameters->ownedAbilities.emplace_back(tree, count - 1, cookBook.GetOr(tree ? tree->Name : std::string()));
    }
    parameters->ownedDetails = view->OwnedDetails;
    parameters->Blessing = view->Blessing;
    parameters->disableHome = BattleParams && BattleParams->IsTutorialStage;
    // The action calls PauseGame, which changes the controller, so the cast takes off the const of
    // this method. The weak hold lets the window outlive the battle: closing it then does nothing.
    parameters->CloseWindowAction = [weak = Weak<BattleViewController>(const_cast<BattleViewController*>(this))] {
        if (const auto self = weak.Lock()) self->PauseGame(false);
    };
    // The settings window saves the mode; the live stick takes it from here, not only when it is next enabled.
    parameters->OnJoystickUpdate = [joystick = Weak<JoystickPanel>(view->JoystickPanel)](int32_t mode) {
        if (const auto panel = joystick.Lock()) panel->SetupJoystick(mode);
    };
    // Without a session the figures keep their initial values, and the window can still be opened.
    if (BattleSession) {
        parameters->PlayerStats = BattleSession->GetPlayerStats();
        parameters->DamageDoneBySourceType = BattleSession->GetDamageDone();
        parameters->DamageReceived = BattleSession->GetDamageReceived();
        parameters->BattleTotalTime = BattleSession->GetBattleTotalTime();
    }
    return parameters;
}

// The inner states.

Task<> BattleViewController::SwitchToState(State state, StateData data) {
    // The way in for callers that have a state and a bag of named values. SwitchToWave and
    // SwitchToWavePause do the same for callers with typed data, and both ways end in EnterWave
    // and EnterWavePause, so changes to what a state shows belong there.
    co_await LeaveCurrentState();
    co_await EnterState(state, std::move(data));
}

Task<> BattleViewController::EnterState(State state, StateData data) {
    if (!textsApi) textsApi = CommonLocator::TryGet<ITextsApi>();
    const auto view = View();
    switch (state) {
        case State::Intro:
            SetActive(view->WaveCounterPanel, false);
            if (view->PauseButton) view->PauseButton->GetSceneObject()->SetActive(false);
            // The state lasts as long as the camera's flight over the stage. Without a camera
            // director the introduction is over at once.
            if (cameraDirector) co_await cameraDirector->PlayStageIntroduction();
            co_return;
        case State::Wave:
            co_await EnterWave({.Index = Read<int32_t>(data, "waveIndex"),
                                .Total = Read<int32_t>(data, "totalWaves"),
                                .Type = Read<EnemyWaveType>(data, "waveType"),
                                .MessageOverride = Read<std::string>(data, "waveMessageOverride")});
            co_return;
        // The wave's time is up, but enemies remain: their number takes the place of the timer and
        // the boss bar. The banner is started and left to run, so the counter does not wait for
        // it. The next wave entered hides this panel again.
        case State::Prepause: {
            const auto remaining = Read<int32_t>(data, "remaining");
            if (view->StageWaveMessage) view->StageWaveMessage->Show(WaveMessageType::FinishThem).Forget();
            SetActive(view->KillThemAllPanel, true);
            SetLocalizedIfPresent(view->KillThemAllCounterText, std::to_string(remaining));
            SetActive(view->BossPanel, false);
            SetActive(view->TimerPanel, false);
            co_return;
        }
        case State::Pause:
            EnterWavePause(
                {.Summary = {.WaveIndex = Read<int32_t>(data, "waveIndex"),
                             .PlayerHealth = Read<int32_t>(data, "playerHealth"),
                             .PlayerMaxHealth = Read<int32_t>(data, "playerMaxHealth"),
                             .UnlockedAbilities = Read<OrderedMap<int64_t, int32_t>>(data, "unlockedAbilities"),
                             .EnemyKills = Read<OrderedMap<int64_t, int32_t>>(data, "enemyKills"),
                             .CurrencyCollected = Read<OrderedMap<int64_t, int32_t>>(data, "currencyCollected"),
                             .AdvancedUnlockedAbilities =
                                 Read<OrderedMap<int64_t, std::vector<int32_t>>>(data, "advancedUnlockedAbilities"),
                             .PreBattleBoostAbility = Read<int64_t>(data, "preBattleBoostAbility")},
                 .Progress = Read<StageProgressContext>(data, "progressContext"),
                 .BossesKilled = Read<int32_t>(data, "bossesKilled")});
            co_return;
        case State::BattleOver: co_await ShowHeader(false); co_return;
    }
}

Task<> BattleViewController::SwitchToWavePause(WavePauseStart pause) {
    // The previous state is fully left before the pause event goes out, so the window does not
    // open over a HUD that is still changing.
    co_await LeaveCurrentState();
    EnterWavePause(std::move(pause));
}

// Gathers what the wave window shows and sends it through the event handler, without which nothing
// happens. It needs a living session, which it asks for the battle's time, statistics and damage.
void BattleViewController::EnterWavePause(WavePauseStart pause) {
    if (!inBattleEventHandler) return;
    WavePauseSummary& summary = pause.Summary;
    WavePauseInBattleEvent event;
    event.WaveIndex = summary.WaveIndex;
    event.StageId = stageDefinition ? stageDefinition->Id : 0;
    // The gold comes from the controller's own running count, not from the summary that fills most
    // of the other fields.
    event.GoldCollected = gold;
    event.PlayerHealth = summary.PlayerHealth;
    event.PlayerMaxHealth = summary.PlayerMaxHealth;
    event.StageDefinition = stageDefinition;
    // The window's buttons may be pressed much later, so their actions hold the session weakly and
    // do nothing after the battle has been freed.
    const Weak<Tarnwick::BattleSession> session(BattleSession);
    event.UnpauseAction = [session] {
        if (const auto live = session.Lock()) live->WaveUnpausedPaused();
    };
    event.BattleTotalTime = BattleSession->GetBattleTotalTime();
    event.HealAction = [session] {
        if (const auto live = session.Lock()) live->WavePauseHeal();
    };
    event.GoldRushDefinition = goldRush;
    // The context and the maps are moved, not copied, so the pause must not be read for them after
    // this point.
    event.ProgressContext = std::move(pause.Progress);
    event.UnlockedAbilities = std::move(summary.UnlockedAbilities);
    event.BossesKilled = pause.BossesKilled;
    event.EnemyKills = std::move(summary.EnemyKills);
    event.CurrencyCollected = std::move(summary.CurrencyCollected);
    event.advancedUnlockedAbilities = std::move(summary.AdvancedUnlockedAbilities);
    event.minigame = minigame;
    event.PreBattleBoostAbility = summary.PreBattleBoostAbility;
    event.PlayerStats = BattleSession->GetPlayerStats();
    event.DamageDone = BattleSession->GetDamageDone();
    event.DamageReceived = BattleSession->GetDamageReceived();
    inBattleEventHandler->WavePaused(std::move(event));
}

Task<> BattleViewController::SwitchToWave(WaveStart wave) {
    co_await LeaveCurrentState();
    co_await EnterWave(std::move(wave));
}

// Sets the panels for the wave's type at once and shows its banner about a second later. The wave
// is taken by value on purpose: the coroutine keeps its own copy across the waits, and the message
// text below refers into that copy.
Task<> BattleViewController::EnterWave(WaveStart wave) {
    if (!textsApi) textsApi = CommonLocator::TryGet<ITextsApi>();
    const auto view = View();
    const int32_t waveIndex = wave.Index;
    // The counter shows the index plus one over the larger of two totals. Index 2 with 5 waves and
    // 6 stretches reads "3/6"; taking the 5 would let the last stretch read "6/5".
    const int32_t totalWaves = wave.Total;
    const EnemyWaveType waveType = wave.Type;
    const std::string& messageOverride = wave.MessageOverride;

    if (view->PauseButton) view->PauseButton->GetSceneObject()->SetActive(true);
    // The intro hid the counter; a wave shows it again.
    SetActive(view->WaveCounterPanel, true);
    // The director counts the pauses; a stage that ends on a fight without a pause after it has one stretch more.
    SetLocalizedIfPresent(view->WaveCounterText, Format("{0}/{1}", waveIndex + 1, std::max(totalWaves, waveStretches)));
    // Each type sets every panel it has an opinion on, because the wave before may have left any
    // of them on. The remaining enemies' panel is switched off in all three groups, which ends
    // what the Prepause state put up.
    switch (waveType) {
        case EnemyWaveType::Regular:
        case EnemyWaveType::GoldRush:
        case EnemyWaveType::KillAll:
        case EnemyWaveType::Heist:
            SetActive(view->BossPanel, false);
            SetActive(view->KillThemAllPanel, false);
            SetActive(view->TimerPanel, true);
            SetActive(view->ObjectivePanel, false);
            SetActive(view->ObjectiveSlidersPanel, false);
            break;
        case EnemyWaveType::Boss:
            SetActive(view->BossPanel, true);
            SetActive(view->KillThemAllPanel, false);
            SetActive(view->TimerPanel, false);
            SetActive(view->ObjectivePanel, false);
            SetActive(view->ObjectiveSlidersPanel, false);
            break;
        // The timer and the objective panel are left as they are here, unlike in the other groups:
        // this switch does not decide them for an objective wave.
        case EnemyWaveType::Objective:
            SetActive(view->BossPanel, false);
            SetActive(view->KillThemAllPanel, false);
            SetActive(view->ObjectiveSlidersPanel, true);
            break;
        // Any other type keeps the panels of the state before it, and further down it gets no
        // banner either.
        default: break;
    }

    // The banner waits for two half seconds with a check for a pause between them. If the battle
    // is held when the first half second ends, the banner waits for the release and then for
    // another half second, so it does not appear under an open window. All three waits end when
    // the screen is left.
    co_await ScaledDelaySeconds(0.5f, quitCancelTokenSource.Token());
    co_await WaitWhile([this] { return BattleSession->State() == BattleSessionState::Paused; },
                       quitCancelTokenSource.Token());
    co_await ScaledDelaySeconds(0.5f, quitCancelTokenSource.Token());

    const auto banner = view->StageWaveMessage;
    if (!banner) co_return;
    // An empty text means that the wave brings no message, and the banner is told so by an absent
    // value instead of an empty one.
    const auto overrideText = messageOverride.empty() ? std::nullopt : std::optional<std::string>(messageOverride);
    switch (waveType) {
        case EnemyWaveType::Regular:
        case EnemyWaveType::KillAll: {
            // The number goes into the first of the stored text parameters, so that list must
            // never be empty; index 4 gives "5". These waves always announce their number and do
            // not use the message override.
            waveNumberParameters.front().second = std::to_string(waveIndex + 1);
            const std::string text =
                textsApi ? textsApi->GetText(WaveNumberTextId, waveNumberParameters) : std::string(WaveNumberTextId);
            co_await banner->Show(WaveMessageType::NormalWaveStarted, text);
            break;
        }
        case EnemyWaveType::Boss: co_await banner->Show(WaveMessageType::BossFightStarted, overrideText); break;
        case EnemyWaveType::Objective:
            co_await banner->Show(WaveMessageType::ObjectiveWaveStarted, overrideText);
            break;
        // Gold rush and heist waves set their panels above but raise no banner here.
        default: break;
    }
}

// The header and the XP bar.

bool BattleViewController::IsHeaderVisible() const {
    const auto cover = HasView() ? View()->HeaderCover : nullptr;
    return cover && cover->IsActiveSelf();
}

Task<> BattleViewController::ShowHeader(bool visible) {
    if (!HasView()) co_return;
    const auto cover = View()->HeaderCover;
    // Asking for the state that the cover already has does nothing, so callers may ask again
    // without starting its transition anew.
    if (!cover || cover->IsActiveSelf() == visible) co_return;
    co_await Extensions::SetActiveAsync(cover, visible);
}

void BattleViewController::SetHeaderInForeGround(bool foreground) {
    if (!HasView() || !View()->HeaderCover) return;
    // Only the sorting of the cover's own canvas changes; a cover without a canvas stays where it
    // is drawn.
    if (const auto canvas = View()->HeaderCover->GetComponent<Canvas>()) canvas->OverrideSorting = foreground;
}

IconProgressBarVisual* BattleViewController::XpBar() const {
    return HasView() ? View()->XpBar.Get() : nullptr;
}

// The level counts from one and the bar from zero: level 1 sets 0. The level changes at once, but
// with waitUntilFocusGained the experience and its maximum are held back until RefreshXpBar, so
// the bar fills where the player can see it and not behind a window.
void BattleViewController::SetXpBar(int32_t level, int32_t xpValue, int32_t maxXpValue, bool waitUntilFocusGained) {
    const auto bar = XpBar();
    if (bar) bar->SetLevel(level - 1);
    if (waitUntilFocusGained) {
        maxXp = maxXpValue;
        xp = xpValue;
        return;
    }
    if (!bar) return;
    bar->SetMaxValue(static_cast<float>(maxXpValue));
    bar->SetValue(static_cast<float>(xpValue));
}

void BattleViewController::RefreshXpBar() {
    const auto bar = XpBar();
    // Held values are taken out even when there is no bar, so they are applied at most once and
    // never turn up in a later refresh.
    const auto heldMax = std::exchange(maxXp, std::nullopt);
    const auto heldXp = std::exchange(xp, std::nullopt);
    if (!bar) return;
    // The maximum goes first, so that the value is set against the range it belongs to.
    if (heldMax) bar->SetMaxValue(static_cast<float>(*heldMax));
    if (heldXp) bar->SetValue(static_cast<float>(*heldXp));
}

// The music and the sound manager.

Task<> BattleViewController::CreateBattleSfxManager() {
    // Made beside the view and not under it, so the destruction of the view does not remove it.
    // DeleteBattleSfxManager has to be called on each way out.
    const auto object = Assets::Instantiate(BattleSfxManager::AssetKey);
    if (!object) co_return;
    object->SetName(BattleSfxManager::AssetKey);
    battleSfxManager = object->GetComponent<BattleSfxManager>();
}

void BattleViewController::DeleteBattleSfxManager() {
    if (!battleSfxManager) return;
    Destroy(battleSfxManager->GetSceneObject());
    battleSfxManager = nullptr;
}

void BattleViewController::LowerBattleVolume(bool lower) {
    if (!musicPlayer || !HasView()) return;
    // Lowering uses the view's muted level, 0.3 unless its template says otherwise; any other call
    // restores full volume, not the level from before.
    musicPlayer->SetVolume(lower ? View()->MutedSoundLevel : 1.0f);
}

void BattleViewController::PlayBattleMusic(bool battle) {
    if (!musicPlayer || !HasView()) return;
    const auto& playlist = battle ? View()->Playlist : View()->ElevatorPlaylist;
    // If the wanted playlist is missing, whatever is playing goes on.
    if (playlist) musicPlayer->Play(playlist);
}

// The launch.

void BattleViewController::FillInDefaults(BattleLaunchParameters& parameters) const {
    const auto content = CommonLocator::Get<IVersionContent>();
    // What the launch already brings is kept. Only the gaps are filled, so a launch can choose its
    // own hero, weapon, skin or abilities.
    if (parameters.Player) {
        Log::Warning("There already is player. It was NOT setup in the battlecontroller.");
    } else if (content) {
        content->TryGet(View()->DefaultPlayerDefinitionId, parameters.Player);
    }
    if (parameters.PlayerWeapon) {
        Log::Debug("There already is player weapon. It was NOT setup in the battlecontroller.");
    } else {
        parameters.PlayerWeapon = GetEquippedGear();
    }
    // The hero wears the skin chosen in the wardrobe wherever the launch names none; the first skin stands in for
    // a wardrobe that has not loaded.
    if (!parameters.SkinDefinition && content) {
        const auto wardrobe = CommonLocator::TryGet<ISkinWardrobeApi>();
        if (wardrobe) parameters.SkinDefinition = content->Find<SkinDefinition>(wardrobe->GetEquippedSkin());
        if (!parameters.SkinDefinition) parameters.SkinDefinition = content->FirstOrDefault<ISkinDefinition>();
    }
    // The list must exist before the weapon's tree can be added to it below.
    if (!parameters.Abilities) parameters.Abilities.emplace();
    if (!parameters.PlayerWeapon) return;
    const auto tree = parameters.PlayerWeapon->WeaponTree.GetOrDefault();
    // The hero starts with the tree of the weapon in hand. The search keeps it single when the
    // launch has already listed it.
    if (tree && std::ranges::find(*parameters.Abilities, tree) == parameters.Abilities->end()) {
        parameters.Abilities->push_back(tree);
    }
}

void BattleViewController::ApplyPlayerPower(BattleLaunchParameters& parameters) const {
    if (!parameters.Player) return;
    // Stands in for a view without bonuses, so the calculation always has an object to read. Being
    // static, it is made once.
    static const GraveBonusScriptable noUpgrades;
    const auto& bonuses = View()->GraveBonuses;
    const auto [attack, health] = PlayerStatsCalculator::CalculateStats(bonuses ? *bonuses : noUpgrades);
    // The stored definition stays as the game data has it; later battles compute their own.
    const auto player = Make<PlayerDefinition>(*parameters.Player);
    player->AttackPower = attack;
    player->Health = health;
    parameters.Player = player;
}

Ref<IPlayerWeaponDefinition> BattleViewController::GetEquippedGear() {
    const auto content = CommonLocator::Get<IVersionContent>();
    if (!content) return nullptr;
    // The worn weapon gear selects the weapon that links it; without one, the game's default weapon fights.
    Ref<IGearDefinition> worn;
    if (const auto gear = CommonLocator::TryGet<IGearManagementApi>()) {
        // The first equipped item in the weapon slot decides; items whose definition the content
        // lacks are passed over.
        for (const auto& item : gear->GetEquippedGear()) {
            const auto definition = content->Find(item->Definition);
            if (definition && definition->Slot == ItemSlot::Weapon) {
                worn = definition;
                break;
            }
        }
    }
    // With no weapon gear worn the loop runs over an empty list, so the access to worn inside it
    // never meets a null. Gear that no weapon links also falls through to the default weapon
    // below.
    for (const auto& weapon :
         worn ? content->GetAll<IPlayerWeaponDefinition>() : std::vector<Ref<IPlayerWeaponDefinition>>{}) {
        if (std::ranges::any_of(weapon->LinkedGears, [&](const auto& link) { return link.DefinitionId == worn->Id; }))
            return weapon;
    }
    const auto settings = content->FirstOrDefault<IGameSettingsDefinition>();
    if (!settings) throw InvalidOperationException("The game data holds no game settings.");
    Ref<IPlayerWeaponDefinition> weapon;
    content->TryGet(settings->DefaultPlayerWeaponId, weapon);
    return weapon;
}

OrderedMap<int64_t, Ref<IMinionDefinition>> BattleViewController::FamilyMembers() {
    if (const auto elemental = CommonLocator::TryGet<IElementalManager>())
        return elemental->GetMinionFamilySelections();
    // Without the elemental manager, each family fights with its default member.
    OrderedMap<int64_t, Ref<IMinionDefinition>> members;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    if (!content) return members;
    for (const auto& minion : content->GetAll<IMinionDefinition>()) {
        // The first default member met for a family keeps the place, so a second member marked as
        // default changes nothing. Minions without a family are left out.
        if (minion->FamilyDefault && !minion->Family.IsEmpty()) members.TryAdd(minion->Family.DefinitionId, minion);
    }
    return members;
}

// The bonus is the level times the definition's value per level: level 4 at 0.05 gives 0.2. An
// upgrade that was never bought counts as level 0, and an id unknown to the content gives 0 too.
float BattleViewController::GetBonus(const OrderedMap<int64_t, UpgradeValueData>& bonuses, int64_t id) {
    const auto* entry = bonuses.Find(id);
    const float level = entry ? static_cast<float>(entry->level) : 0;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto definition = content ? content->Find<IGraveBonusDefinition>(id) : nullptr;
    return definition ? level * definition->ValuePerLevel : 0;
}

OrderedMap<EntityElement, float> BattleViewController::RuneElementBonuses(const RuneBonusInfo& info,
                                                                          const IStageDefinition& stage) {
    // The information holds each element's base advantage (its cell minus 1) with the runes' bonuses; the battle's
    // table has the base already, so only what the runes add goes into it.
    OrderedMap<EntityElement, float> bonuses;
    const auto global = stage.Configuration.GetOrDefault();
    const auto& table = global ? global->ElementModifiers.Modifiers : std::vector<std::vector<float>>{};
    for (const auto& [element, modifier] : info.ElementModifiers) {
        const auto row = static_cast<size_t>(element);
        // Elements 1, 2 and 3 beat 2, 3 and 1. For element 3, 3 % 3 + 1 gives column 1.
        const size_t beaten = row % 3 + 1;  // Skeletal beats Spectral, Spectral Demonic, Demonic Skeletal.
        // A cell outside the table counts as 1, that is, no base advantage. With a cell of 1.5 and
        // a modifier of 0.7, the base is 0.5 and the runes add 0.2; with no cell, the whole 0.7
        // passes as the runes' part.
        const float cell = row < table.size() && beaten < table[row].size() ? table[row][beaten] : 1;
        if (element != EntityElement::Neutral) bonuses[element] = modifier - (cell - 1);
    }
    return bonuses;
}

Ref<BattleConfiguration> BattleViewController::CreateBattleConfiguration(const BattleLaunchParameters& parameters,
                                                                         int32_t) const {
    BattleSetup setup;
    // Without the view's bonus asset all the battle bonuses keep their initial values, even if the
    // parameters carry upgrade levels, because the asset says which upgrade feeds which bonus.
    if (const auto grave = HasView() ? View()->GraveBonuses : nullptr) {
        const auto bonus = [&](const Selection<IGraveBonusDefinition>& entry) {
            return GetBonus(parameters.GraveBonusDefinitions, entry.DefinitionId);
        };
        setup.Loadout.BattleBonus = {.BonusBossDmg = bonus(grave->ToBossDamage),
                                     .RegenPerMinute = bonus(grave->Regeneration),
                                     .BonusGoldMultiplier = bonus(grave->GoldMultiplier),
                                     .BonusXpMultiplier = bonus(grave->XpMultiplier),
                                     .BonusMinionHp = bonus(grave->MinionHealth),
                                     .BonusMinionDmg = bonus(grave->MinionAttack),
                                     .Armor = bonus(grave->Armor),
                                     .ResurrectionSpeedMultiplier = bonus(grave->ResurrectionSpeedMultiplier),
                                     .CollectionRadiusMultiplier = bonus(grave->CollectionRadiusMultiplier),
                                     .MovementSpeedMultiplier = bonus(grave->MovementSpeedMultiplier),
                                     .BonusHexDmg = bonus(grave->BonusHexDmg),
                                     .HexCooldownMultiplier = bonus(grave->HexCooldownMultiplier)};
    }
    setup.Stage = parameters.StageDefinition;
    setup.Chapter = parameters.ChapterDefinition;
    BattleLoadout& loadout = setup.Loadout;
    loadout.PlayerDefinition = parameters.Player;
    loadout.PlayerWeaponDefinition = parameters.PlayerWeapon;
    loadout.SkinDefinition = parameters.SkinDefinition;
    // A run resumed after a restart carries no record of its own: the stage service holds how far it got.
    loadout.ActiveStage = parameters.ActiveStage;
    if (!loadout.ActiveStage) {
        if (const auto stages = CommonLocator::TryGet<IStageApi>()) loadout.ActiveStage = stages->ActiveStage();
    }
    loadout.EventEnemies = parameters.EventEnemies;
    loadout.ElementalDungeonModel = parameters.ElementalDungeonModel;
    loadout.StageOrder = parameters.StageOrder;
    loadout.Mode = parameters.Mode;
    loadout.MinionFamilySelections = FamilyMembers();
    if (const auto gear = CommonLocator::TryGet<IGearManagementApi>())
        loadout.UnlockedGearBonuses = gear->GetAllUnlockedBonuses();
    if (const auto runes = CommonLocator::TryGet<IRuneManagementApi>())
        loadout.UnlockedRuneBonuses = runes->GetAllUnlockedBonuses();
    if (const auto artifacts = CommonLocator::TryGet<IArtifactManagementApi>())
        loadout.UnlockedArtifactBonuses = artifacts->UnlockedBonuses();
    const auto library = CommonLocator::TryGet<IDataLibraryApi>();
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const auto buildings = CommonLocator::TryGet<IBuildingApi>();
    if (buildings && content) {
        loadout.UnlockedBuildingBonuses = BuildingExtensions::GetLevelUpBonuses(buildings->GetAllBuildings(), *content);
        // An ability that no building names is never locked.
        auto lockable = BuildingExtensions::GetLevelUpUnlockableAbilities(buildings->GetAllBuildings(), *content);
        // The check is called during the battle, long after this method has returned, so it owns
        // the map that it searches. It answers from the state of the buildings at launch: a level
        // gained later does not change it.
        loadout.IsAbilityUnlocked = [lockable = std::move(lockable)](const IAbilityDefinition& ability) {
            const UnlockableAbility* entry = lockable.Find(ability.Id);
            return !entry || entry->Unlocked;
        };
    }
    // Only a stage whose waves end in a minigame wave plays the game settings' end-game minigame.
    if (content && EndsInMinigameWave(*content, parameters.StageDefinition)) {
        // The first settings object is the one used; if there is none, a null goes in instead of
        // its minigames.
        const auto settings = content->GetAll<IGameSettingsDefinition>();
        loadout.EndMinigameSettings = BattleConfiguration::GetOptionalMinigame(
            settings.empty() ? nullptr : &settings.front()->Minigames, parameters.Mode);
    }
    if (const auto stages = CommonLocator::TryGet<IStageApi>()) {
        // A stage without a record has not been played, so it counts as never finished. The stage
        // is read without a check here because EnterFirstTime refuses a launch without one.
        const auto record = stages->GetStageByDefinitionId(parameters.StageDefinition->Id);
        loadout.StageNeverFinished = !record || !record->Completed;
    }
    if (const auto elemental = CommonLocator::TryGet<IElementalManager>())
        setup.RuneElementModifiers = RuneElementBonuses(elemental->GetRuneBonusInfo(), *parameters.StageDefinition);
    if (library && content) loadout.BountyBonusDamage = BountyBonusDamageByEnemy(*library, *content);
    setup.StartingAbilityTrees = parameters.Abilities.value_or(std::vector<Ref<IAbilityTreeDefinition>>{});
    // The pool offers the trees that the buildings grant and those that progress has unlocked.
    if (content && CommonLocator::TryGet<IProgressionUnlockApi>()) {
        // Each tree is asked about alone, and a non-empty answer means unlocked. If the content or
        // the progression service is missing, no check is installed at all.
        setup.IsTreeUnlocked = [content](const IAbilityTreeDefinition& tree) {
            return !AbilityTreeChecker::GetUnlockedAbilityTreesForBattle(*content, {tree.Id}).empty();
        };
    }
    setup.GlobalStatMultiplierOverride = parameters.GlobalStatMultiplierOverride;
    // A launch that names no gold multiplier gets 1, which leaves the gold unchanged.
    setup.GoldMultiplier = parameters.GoldMultiplier.value_or(1.0f);
    return BattleConfiguration::CreateInstance(setup);
}

Ref<Object> BattleViewController::FindModule(const std::type_info& type) const {
    // Modules are found by their exact class: asking for a base class of a mapped module finds
    // nothing.
    return battleUiModules.GetOr(std::type_index(type));
}

void BattleViewController::BuildModuleMap() {
    // Emptied first, because the map is built anew for each battle and leftovers would trip the
    // check for duplicates below.
    battleUiModules.clear();
    for (const auto& section : View()->BattleModuleSections) {
        if (!section) continue;
        // Inactive modules are included: the map is built before the HUD is switched on, and parts
        // of it may still be hidden.
        for (const auto& module : section->GetSceneObject()->FindAllInChildren<AUIBattleModule>(Inactive::Include)) {
            // Applied to a reference, typeid gives the module's real class. Applied to the handle,
            // it would give the same type for every module, and the second one would be refused as
            // a duplicate.
            const AUIBattleModule& concrete = *module;
            const std::type_index type(typeid(concrete));
            // The class is the key, so two modules of one class could not be told apart. Stopping
            // here points to the template that wires both, instead of leaving one of them out of
            // the battle unnoticed.
            if (battleUiModules.contains(type)) {
                throw InvalidOperationException("Two battle HUD modules of one class: " + module->Id());
            }
            battleUiModules.Add(type, module);
        }
    }
}

}  // namespace Tarnwick
