/*
 * Turns the events fired on the home screen's bus into windows and states to show, and runs the
 * launch of a battle. OnEventRegister ties each event to its handler; most handlers only call
 * ShowDisplayable, with a boxed argument where the target needs one. The launch and both joyride
 * windows run through one shared block, so while one of them is under way the others cannot cut
 * in. On the way in, OnPreTransitionIn acquires the panels with this state as their holder, and
 * OnTransitionOut gives the bottom bar back. What the screen displays, and the price of a battle,
 * are asked of the view controller.
 */
#include "screens/main/MainState.h"
#include "runtime/TypeInfo.h"
#include "screens/main/ChapterRoadProgressVisualization.h"
#include "screens/main/HomeFeatureButton.h"
#include "screens/main/OfferPanel.h"
#include "screens/main/ProgressRoadView.h"
#include "screens/main/UnlockOverlays.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/logging/AnalyticsLog.h"
#include "framework/logging/Log.h"
#include "game/analytics/AnalyticsHubManager.h"
#include "game/downloads/RemoteBundlesDownloader.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/MetaEvents.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "screens/main/BattleLaunchParameteresManager.h"
#include "screens/main/ChapterHeader.h"
#include "screens/main/ChapterProgressVisualization.h"
#include "screens/main/MainViewAnimators.h"
#include "services/texts/LocalizationExtensions.h"
#include "services/toasts/IToastManager.h"
#include "ui/navigation/TransitionInfo.h"

namespace Tarnwick {

MainState::MainState() {
    // The state owns its controller through a strong reference, so the way back is weak; two
    // strong ones would keep each other alive forever.
    viewController->State = Weak<MainState>(this);
}

void MainState::OnEventRegister(EventBuilder& events) {
    // The base class registers its own listeners first. An event of this screen without a line
    // below reaches no handler here, even if a method for it exists.
    ExtendedDisplayable::OnEventRegister(events);
    events.AddListener<StartBattleEvent>(this, &MainState::TryStartBattle);
    events.AddListener<JoyrideOpenEvent>(this, &MainState::OpenJoyrideWindow);
    events.AddListener<JoyrideEndEvent>(this, &MainState::OpenJoyrideFinishedWindow);
    events.AddListener<OpenStageSelectionEvent>(this, &MainState::OpenStageSelectionHandler);
    events.AddListener<LevelUpEvent>(this, &MainState::LevelUpHandler);
    events.AddListener<OpenIdleEvent>(this, &MainState::OpenIdleHandler);
    events.AddListener<ChangeModeEvent>(this, &MainState::ChangeModeHandler);
    events.AddListener<BattlePassOpenEvent>(this, &MainState::OpenBattlePassHandler);
    events.AddListener<InboxOpenEvent>(this, &MainState::OpenInboxHandler);
    events.AddListener<ElementalDungeonsOpenEvent>(this, &MainState::OpenElementalDungeonHandler);
    events.AddListener<OpenQuestScreenEvent>(this, &MainState::OpenQuestScreenHandler);
    events.AddListener<LiveOpsEventOpenEvent>(this, &MainState::OpenLiveOpsEventScreenHandler);
    events.AddListener<ResolveUnfinishedBattleEvent>(this, &MainState::ResolveUnfinishedBattle);
    events.AddListener<OpenSettingsEvent>(this, &MainState::OpenSettingsHandler);
}

Task<> MainState::OpenJoyrideWindow() {
    // The lambda captures a bare pointer and the coroutine may suspend, so this local reference
    // keeps the state alive until the guard has finished. The other coroutines here hold one for
    // the same reason.
    const Ref<MainState> self(this);
    co_await block.Guard([this]() -> Task<> {
        ShowDisplayable("JoyrideWindow");
        return CompletedTask();
    });
}

Task<> MainState::OpenJoyrideFinishedWindow(JoyrideEndEvent event) {
    const Ref<MainState> self(this);
    const auto result = event.ResultData;
    co_await block.Guard([this, result]() -> Task<> {
        // A missing result counts as a defeat, as does a reward of 0; from 1 gold on the victory
        // window opens. Both windows receive the result as it came, so it may be null there too.
        const bool paid = result && result->GoldReward > 0;
        ShowDisplayable(paid ? "JoyrideVictoryWindow" : "JoyrideDefeatWindow", Boxed(Ref<Object>(result)));
        return CompletedTask();
    });
}

void MainState::OpenBattlePassHandler() {
    ShowDisplayable("BattlePassState");
}

void MainState::OpenQuestScreenHandler(const OpenQuestScreenEvent& event) {
    // The handler gets only a reference to the event, while the target needs an object of its own;
    // a new record carries the section key over.
    ShowDisplayable("QuestState", Boxed(Ref<Object>(Make<OpenQuestScreenEvent>(event.SectionKey))));
}

void MainState::OpenIdleHandler() {
    ShowDisplayable("IdleWindow");
}

void MainState::OpenInboxHandler() {
    ShowDisplayable("InboxWindow");
}

void MainState::OpenSettingsHandler() {
    ShowDisplayable("SettingsWindow");
}

void MainState::OpenElementalDungeonHandler() {
    ShowDisplayable("ElementalDungeonsState");
}

void MainState::OpenLiveOpsEventScreenHandler(const LiveOpsEventOpenEvent& /*event*/) {
    // The record holds nothing, so a new one stands for the event that came.
    ShowDisplayable("LiveOpsEventState", Boxed(Ref<Object>(Make<LiveOpsEventOpenEvent>())));
}

Task<> MainState::TryStartBattle(StartBattleEvent event) {
    const Ref<MainState> self(this);
    const auto parameters = event.BattleLaunchParameters;
    // The parameters are copied into the lambda, as the work may outlast the event. The guard
    // spans the whole launch, download included, so a second press during a slow download cannot
    // start the stage twice.
    co_await block.Guard([this, parameters] { return LaunchBattle(parameters); });
}

// Runs the steps in an order that matters: the tests that need no waiting come first, then the
// chapter's download, the start of the stage, the energy's removal and last the battle itself. A
// start that fails therefore costs no energy, and the battle opens only after the removal has
// reported success.
Task<> MainState::LaunchBattle(Ref<BattleLaunchParameters> parameters) {
    const Ref<MainState> self(this);
    // The road shows stages and chapters beyond the player's frontier: their button looks disabled and says why.
    if (!parameters || !parameters->StageDefinition) {
        if (const auto toasts = CommonLocator::TryGet<IToastManager>())
            toasts->ShowToast(LocalizationExtensions::ToLocalized("UI/States/Main/StageLocked"), ToastType::Default,
                              true);
        co_return;
    }
    // The result of TryGetBattleCost is not looked at: if it leaves the cost untouched, the battle
    // counts as free in the test below.
    int32_t cost = 0;
    viewController->TryGetBattleCost(cost, parameters->Mode);
    const auto energy = CommonLocator::TryGet<IEnergyManagementApi>();
    // This is an early test on the cached amount: with a cost of 5, an amount of 4 opens the
    // energy window and 5 goes on. A build without the energy service skips it. The removal
    // further down still has the last word.
    if (energy && energy->CachedEnergyAmount() < cost) {
        ShowDisplayable("EnergyWindow");
        co_return;
    }
    // Awaited before StartStage, so that no stage is marked as started while its chapter is still
    // loading. Parameters without a chapter skip the download.
    if (parameters->ChapterDefinition) co_await RemoteBundlesDownloader::DownloadChapter(parameters->ChapterDefinition);
    const auto stages = CommonLocator::Get<IStageApi>();
    const auto started = co_await stages->StartStage(parameters->StageDefinition->Id);
    // No answer at all is treated like an answer with an error: the launch ends quietly and the
    // player stays on the home screen.
    if (!started || started->HasError()) co_return;
    const bool paid = co_await viewController->RemoveEnergyForBattle(parameters->Mode);
    if (!paid) co_return;
    ShowDisplayable("BattleState", Boxed(Ref<Object>(parameters)));
}

// Tolerates missing parts, since a battle may be resolved without parameters or an active stage:
// the numbers fall back to 0 and the mode to Base. For chapter id 3, stage order 7 and 12 finished
// waves it gives V1 = 3, V2 = 7 and V3 = 12. V4 is 1 only if there is an active stage whose data
// version differs from the one passed in.
AnalyticsValues MainState::UnfinishedBattleValues(const Ref<BattleLaunchParameters>& parameters,
                                                  const Ref<IActiveStage>& active, int64_t dataVersion,
                                                  bool continueBattle) {
    AnalyticsValues values;
    values.V1 = parameters && parameters->ChapterDefinition ? parameters->ChapterDefinition->Id : 0;
    values.V2 = parameters ? parameters->StageOrder : 0;
    values.V3 = active ? active->WavesFinished : 0;
    values.V4 = active && active->DataVersion != dataVersion ? 1 : 0;
    values.S1 = continueBattle ? "continue" : "abandon";
    values.S2 = std::string(EnumName(parameters ? parameters->Mode : ProgressMode::Base));
    // A dungeon's run also names its element.
    const auto dungeon = parameters ? parameters->ElementalDungeonModel : nullptr;
    if (dungeon && dungeon->ElementalDungeonDefinition) {
        values.S3 = std::string(EnumName(dungeon->ElementalDungeonDefinition->Element));
    }
    return values;
}

Task<> MainState::ResolveUnfinishedBattle(ResolveUnfinishedBattleEvent event) {
    const Ref<MainState> self(this);
    const auto parameters = event.BattleLaunchParameters;
    const auto stages = CommonLocator::TryGet<IStageApi>();
    // Read before anything is abandoned, because the report needs the waves and data version of
    // the stage as it was left.
    const auto active = stages ? stages->ActiveStage() : nullptr;
    const auto content = CommonLocator::TryGet<IVersionContent>();
    const int64_t dataVersion = content ? content->DataVersion() : 0;
    AnalyticsLog::Event(0, "ResolveUnfinishedBattle", "System",
                        UnfinishedBattleValues(parameters, active, dataVersion, event.ContinueBattle));

    // Continuing goes straight to the battle: the stage was started by the earlier run, so
    // StartStage is not called again and no energy is taken. Abandoning opens nothing.
    if (event.ContinueBattle) {
        ShowDisplayable("BattleState", Boxed(Ref<Object>(parameters)));
        co_return;
    }
    if (stages) co_await stages->AbandonStage();
}

void MainState::OpenStageSelectionHandler(const OpenStageSelectionEvent& event) {
    // The chapter is the one selected at this moment, while the mode comes with the event, so
    // whoever fires it has to pass the mode that is shown; left out, it is Base.
    const int32_t chapter = viewController->StageSelection()->SelectedChapterIndex();
    ShowDisplayable("StageSelectionState",
                    Boxed(Ref<Object>(Make<BattleIndexParameters>(chapter, event.SelectedMode))));
}

void MainState::LevelUpHandler(const LevelUpEvent& event) {
    // Boxes the event itself and not a reference to an object, as the other handlers do, so the
    // window has to unbox a LevelUpEvent.
    ShowDisplayable("LevelUpWindow", Boxed(event));
}

Task<> MainState::ChangeModeHandler() {
    return viewController->SwitchMode();
}

// Acquires the panels with this state as holder before the first wait. The wait for the bundles
// comes last, so this task does not end before they are there. Without a profile manager the wait
// is skipped.
Task<> MainState::OnPreTransitionIn(bool isFirst) {
    const Ref<MainState> self(this);
    const Ref<IDisplayableSwitcher> holder(this);
    viewController->RegisterTopBarButtons(holder);
    viewController->AcquireTopBar(holder);
    viewController->AcquireOfferPanel(holder);
    viewController->AcquireRightFeaturesPanel(holder);
    co_await InitializeBottomPanel(isFirst);
    // From the second chapter on the home screen needs every after-intro bundle.
    const auto profile = CommonLocator::TryGet<IPlayerProfileManager>();
    if (profile && profile->ChapterUnlocked(ProgressMode::Base) >=
                       RemoteBundlesDownloader::ChapterThatRequiresAllAssetsToBeDownloaded) {
        co_await RemoteBundlesDownloader::WaitUntilRequiredAssetsAfterFirstFTUELevelAreDownloaded();
    }
}

Task<> MainState::InitializeBottomPanel(bool isFirst) {
    const Ref<MainState> self(this);
    // A build whose interface holds no bottom bar shows none.
    if (!GetPanel<BottomBarController>()) co_return;
    const auto bar = AcquirePanel<BottomBarController>();
    // On the first entry the buttons are switched off before Init is awaited, so that they do not
    // start out active while it runs.
    if (isFirst) bar->SetButtonsActive(false);
    co_await bar->Init(ScreenLocation::Main);
}

Task<> MainState::OnTransitionIn(Ref<TransitionInfo> /*info*/) {
    if (const auto hub = CommonLocator::TryGet<IAnalyticsHubManager>())
        hub->LogUIScreen(*this, "Main screen", ScreenCategory::Main);
    return CompletedTask();
}

Task<> MainState::OnTransitionOut(Ref<TransitionInfo> /*info*/) {
    // Repeats the test made on the way in, so that a build without a bar releases nothing. The
    // other panels were acquired through the controller and are not released here.
    if (GetPanel<BottomBarController>()) ReleasePanel<BottomBarController>();
    return CompletedTask();
}

Task<> MainState::OnFocusGained(Ref<TransitionInfo> info) {
    return viewController->OnFocusGained(std::move(info));
}

void RegisterMainScreen() {
    // A component type added to this screen needs a place in one of these lists; those of the
    // offer panel come with RegisterOfferPanel. The screen is declared last, once its parts are
    // known.
    RegisterTypes<ChapterHeader, ChapterHeaderProgressVisualization, AnimatorSettings, MainViewMoveAnimator,
                  ColorImageSettings, ColorParticleSettings, VisibleSettings, BackgroundColorAnimator,
                  EnergyPriceButtonRefresher, BattleLaunchParameteresManager>();
    RegisterTypes<ProgressModeSettings::ModeSettings, ProgressModeSettings, ModeComponent,
                  ChapterRoadProgressVisualization, PinView, RecoloringPinView, PointsRoad, BlockView, BlockLoadMod,
                  ProgressRoadView>();
    RegisterTypes<FeatureUnlockOverlay, SkillUnlockOverlay, HomeFeatureButton>();
    RegisterOfferPanel();
    DeclareScreen<MainState>({.IsFirstCheckpoint = true});
}

}  // namespace Tarnwick
