/*
 * Runs the home screen: it fills the view on entry and on regained focus, turns button presses
 * into events and describes the selected battle for launch. OnSetup gathers the services first;
 * OnTransitionIn or OnFocusGained then refreshes the stage selection, places it through
 * ReturnPosition and starts AfterTransitionFlow without waiting for it. That flow plays rewards,
 * prompts, level-ups and unlocks in sequence, and runningAfterTransitionFlow lets one flow at a
 * time through its main steps. The screen may close while a step is suspended, so the flow's
 * coroutines keep the controller alive with a local reference and check the view again after
 * waits. returnedFromBattle and shownPassSeason carry what one flow or timer tick learned to the
 * next.
 */
#include "screens/main/MainViewController.h"
#include "runtime/TypeInfo.h"

#include "data/version_contents/IVersionContent.h"
#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "framework/logging/Log.h"
#include "game/account/ReviewAppManager.h"
#include "game/dialogs/GameDialogs.h"
#include "game/notifications/PushNotificationRequest.h"
#include "game/redirections/GameRedirections.h"
#include "game/tutorial/Changes.h"
#include "game/tutorial/FtueLogicModule.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game/version/ApkUpdateManager.h"
#include "game/widgets/BottomBar.h"
#include "game/widgets/CollectionEffect.h"
#include "game/widgets/MainScreenWidget.h"
#include "game/widgets/MetaEvents.h"
#include "game/widgets/PowerLevelWidget.h"
#include "game/widgets/TopBarController.h"
#include "game_logic/battle_pass/client/BattlePassApi.h"
#include "game_logic/battle_pass/shared/BattlePassExtensions.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/energy/client/EnergyManagementApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "game_logic/skins/client/SkinWardrobeApi.h"
#include "game_logic/stage/client/StageApi.h"
#include "runtime/Format.h"
#include "runtime/Waits.h"
#include "screens/main/BattleLaunchParameteresManager.h"
#include "screens/main/ChapterProgressVisualization.h"
#include "screens/main/HomeFeatureButton.h"
#include "screens/main/MainEvents.h"
#include "screens/main/MainState.h"
#include "screens/main/OfferPanel.h"
#include "screens/main/UnlockOverlays.h"
#include "services/audio/IAudioManager.h"
#include "services/texts/LocalizationExtensions.h"
#include "ui/elements/Dialogs.h"
#include "ui/extension/StateExtensions.h"
#include "ui/extension/WindowControllerRegister.h"
#include "ui/navigation/TransitionInfo.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/Logic.h"
#include "ui/utilities/TransitionLayers.h"

namespace Tarnwick {

namespace {

// Polls once a frame and ends at once if the window is not active yet, so callers first wait a
// moment for the window to open. The name is taken by value because the coroutine still reads it
// after the caller has moved on.
Task<> WaitWhileWindowActive(std::string name) {
    while (WindowControllerRegister::IsWindowActive(name)) co_await NextFrame();
}

/// None before the tutorial is up, and in builds without it.
Ref<Ftue::FtueLogicModule> TutorialLogic() {
    const auto manager = CommonLocator::TryGet<Quorvel::Ftue::IFtueManager>();
    return manager ? As<Ftue::FtueLogicModule>(manager->GetModule<Quorvel::Ftue::ILogicModule>()) : nullptr;
}

/// A running tutorial block holds back the screen's own prompts and animations.
bool TutorialRuns() {
    // Without the tutorial's logic module this answers false, so a build without a tutorial shows
    // its prompts and animations freely.
    const auto logic = TutorialLogic();
    return logic && logic->IsAnyBlockRunning();
}

// Asked after the home screen may have closed: it holds the controller only while it asks.
Task<bool> AskNotificationPermission(Weak<MainViewController> weak) {
    const auto controller = weak.Lock();
    const auto state = controller ? controller->State.Lock() : nullptr;
    // A controller or state that is already gone counts as a refusal, and no dialog is opened.
    if (!state) co_return false;
    const auto request = Make<NotificationPermissionParameters>();
    request->HeadlineText = LocalizationExtensions::ToLocalized("UI/States/Settings/Notifications");
    request->HeaderText = LocalizationExtensions::ToLocalized("UI/States/Notifications/EnableNotificationsQuestion");
    request->BodyText = LocalizationExtensions::ToLocalized("UI/States/Notifications/EnableNotificationsInfo");
    request->IsViewInFrontLayer = false;
    co_return co_await StateExtensions::ShowNotificationPermission(Ref<IDisplayableSwitcher>(state), request);
}

// The features' own widgets, such as the battle pass's card, read their state again and ask for their screens on
// the home screen's bus.
void SetUpFeatureWidgets(const Ref<MainView>& view, const Ref<EventBuilder>& events) {
    // Hidden widgets are included, so a card that is switched off still gets to read its state
    // again. This runs on entry, on focus, after a flow and when the pass season changes, so a
    // widget's Setup has to bear being called repeatedly on the same view.
    for (const auto& widget : view->GetSceneObject()->FindAllInChildren<AMainScreenWidget>(Inactive::Include)) {
        widget->Setup(events).Forget();
    }
}

}  // namespace

// The services are optional: one that is not registered leaves its field null, and the methods
// below test the field before using it. Nothing here suspends, so a finished task is returned
// instead of making this a coroutine.
Task<> MainViewController::OnSetup() {
    energyManager = CommonLocator::TryGet<IEnergyManagementApi>();
    playerProfileManager = CommonLocator::TryGet<IPlayerProfileManager>();
    featureUnlockManager = CommonLocator::TryGet<IFeatureUnlockManager>();
    progressionUnlockApi = CommonLocator::TryGet<IProgressionUnlockApi>();
    versionContent = CommonLocator::TryGet<IVersionContent>();
    battlePassApi = CommonLocator::TryGet<IBattlePassApi>();
    currencyApi = CommonLocator::TryGet<ICurrencyApi>();
    panelManager = CommonLocator::TryGet<IPanelManager>();
    stageApi = CommonLocator::TryGet<IStageApi>();
    return CompletedTask();
}

// Like the acquire and release calls below, this does nothing while the view or the widget is
// missing. Such a call is dropped, not remembered for later, so a caller has to come again once
// the view exists.
void MainViewController::RegisterTopBarButtons(const Ref<IDisplayableSwitcher>& switcher) const {
    if (HasView() && View()->TopBar) View()->TopBar->RegisterButtons(switcher);
}

void MainViewController::AcquireTopBar(const Ref<IDisplayableSwitcher>& switcher) const {
    if (HasView() && View()->TopBar) View()->TopBar->Acquire(switcher);
}

void MainViewController::AcquireOfferPanel(const Ref<IDisplayableSwitcher>& switcher) const {
    if (HasView() && View()->OfferPanel) View()->OfferPanel->Acquire(switcher);
}

void MainViewController::AcquireRightFeaturesPanel(const Ref<IDisplayableSwitcher>& switcher) const {
    if (HasView() && View()->RightFeaturesPanel) View()->RightFeaturesPanel->Acquire(switcher);
}

void MainViewController::ReleaseTopBar(const Ref<IDisplayableSwitcher>& switcher) const {
    if (HasView() && View()->TopBar) View()->TopBar->Release(switcher);
}

// Needs a view, since it is read without a check. Callers that may run after the screen has closed
// must test ViewIsOpen or HasView first.
Ref<IStageSelection> MainViewController::StageSelection() const {
    return View()->ProgressVisualization;
}

Task<> MainViewController::SwitchMode() {
    return StageSelection()->SwitchMode();
}

// With no mode given, the price is for the mode now selected. The result is true in each case, so
// the cost alone tells the outcome: without game settings it stays 0 and the battle is free.
bool MainViewController::TryGetBattleCost(int32_t& cost, std::optional<ProgressMode> mode) const {
    cost = 0;
    const ProgressMode chosen = mode ? *mode : StageSelection()->Mode();
    const auto settings = versionContent ? versionContent->FirstOrDefault<GameSettingsDefinition>() : nullptr;
    if (settings) cost = chosen == ProgressMode::Base ? settings->BattleEnergyCost : settings->HellmodeBattleEnergyCost;
    return true;
}

// Takes the price of the given mode from the wallet and passes on the wallet's answer on whether
// the battle may start. The mode comes from the caller rather than from the selection, so the
// price fits the battle being started even if the selection has moved on.
Task<bool> MainViewController::RemoveEnergyForBattle(ProgressMode mode) {
    int32_t cost = 0;
    TryGetBattleCost(cost, mode);
    // A second lookup picks up a wallet that was not registered yet when OnSetup ran.
    if (!energyManager) energyManager = CommonLocator::TryGet<IEnergyManagementApi>();
    if (!energyManager) {
        Log::Warning("This build has no energy wallet; the battle starts without its price.");
        co_return true;
    }
    co_return co_await energyManager->RemoveEnergy(cost, std::string(ENERGY_EXPENDITURE_BATTLE));
}

// Reads the selection at the moment of the call, so the battle button launches what is selected
// when it is pressed. The result is always an object; a stage that is locked or out of range shows
// only as an unset StageDefinition, which the receiver has to check.
Ref<BattleLaunchParameters> MainViewController::GetActualBattleLaunchParameters() const {
    const auto selection = StageSelection();
    const auto parameters = Make<BattleLaunchParameters>();
    parameters->ChapterDefinition = selection->SelectedChapter();
    const int32_t index = selection->SelectedStageIndex();
    const ProgressMode mode = selection->Mode();
    // A stage that the road shows but has not opened yet does not start: the server would refuse it.
    const bool open =
        !playerProfileManager || (parameters->ChapterDefinition &&
                                  ChapterProgressRules::CanStartStage(*parameters->ChapterDefinition, index,
                                                                      playerProfileManager->ChapterUnlocked(mode),
                                                                      playerProfileManager->StageUnlocked(mode)));
    // The index is checked against the list even for an open stage, because without a profile
    // service every stage counts as open. With five stages, index 4 is taken, while 5 or -1 leaves
    // StageDefinition unset.
    if (open && parameters->ChapterDefinition && index >= 0 &&
        index < static_cast<int32_t>(parameters->ChapterDefinition->StageDefinitions.size())) {
        parameters->StageDefinition = parameters->ChapterDefinition->StageDefinitions[index].Get();
    }
    // The selection counts stages from 0 and StageOrder from 1, so the first stage has index 0 and
    // order 1.
    parameters->StageOrder = index + 1;
    parameters->Mode = selection->Mode();
    // Event enemies join base battles only. When there is no event, the missing value becomes an
    // empty list, so the field holds a list in base mode either way.
    if (parameters->Mode == ProgressMode::Base) {
        parameters->EventEnemies = BattleLaunchParameteresManager::CollectEventEnemies().value_or(
            std::vector<Ref<IEventSpawnConfiguration>>{});
    }
    parameters->SkinDefinition = selectedSkin;
    return parameters;
}

// Called by the visualization whenever the selected stage changes. The mode and chapter arguments
// are ignored: the price and the chapter are read from the selection itself, which must therefore
// be up to date before it calls back.
void MainViewController::OnStageChanged(ProgressMode /*mode*/, int32_t /*chapter*/, int32_t stage,
                                        bool canStartBattle) {
    int32_t cost = 0;
    TryGetBattleCost(cost);
    const auto view = View();
    if (const auto refresher = view->BattleButtonRefresher) refresher->SetRequiredEnergy(canStartBattle, cost);
    const auto chapter = StageSelection()->SelectedChapter();
    // A missing chapter or a stage outside its list leaves the power widget showing what it showed
    // before; the battle button has already been updated by then.
    if (!view->PowerLevelWidget || !chapter || stage < 0 ||
        stage >= static_cast<int32_t>(chapter->StageDefinitions.size())) {
        return;
    }
    if (const auto definition = chapter->StageDefinitions[stage].Get()) {
        view->PowerLevelWidget->SetupPlayerPowerLevel(*definition);
    }
}

// Keeps the open screen current between transitions. The base class's tick comes first, and
// without a view nothing else is done.
void MainViewController::OnTimerTick() {
    AWindowViewController::OnTimerTick();
    if (!HasView()) return;
    if (const auto refresher = View()->BattleButtonRefresher) refresher->UpdateButton();
    const auto time = CommonLocator::TryGet<ITime>();
    // The refresh replaces liveEventChange with the next moment after now, so one change of the
    // live events causes one refresh and not one on each later tick. With no change ahead the
    // field is empty and the test fails.
    if (liveEventChange && time && time->DateTime() > *liveEventChange) RefreshRightFeatures();
    // The comparison covers a season that starts or ends as well as one that gives way to another,
    // since an empty value differs from a set one. The new value is stored, so the widgets are set
    // up once per change.
    if (PassSeason() != shownPassSeason) {
        shownPassSeason = PassSeason();
        SetUpFeatureWidgets(View(), eventBuilder);
    }
}

// Gives a value that serves to tell one battle pass season from another. It is empty when the
// service, the model, the pass or its definition is missing, which the callers treat as having no
// season.
std::optional<DateTime> MainViewController::PassSeason() const {
    const auto model = battlePassApi ? battlePassApi->GetModel(BattlePassExtensions::BattlePass) : nullptr;
    if (!model || !model->BattlePass || !model->Definition) return std::nullopt;
    return BattlePassExtensions::GetTotalDuration(*model->BattlePass, *model->Definition);
}

// Rebuilds the side panel and notes when it next goes out of date, for OnTimerTick to compare
// with. Without a clock the note is cleared, and the timer then leaves the panel alone.
void MainViewController::RefreshRightFeatures() {
    if (!HasView() || !View()->RightFeaturesPanel) return;
    View()->RightFeaturesPanel->Refresh();
    const auto time = CommonLocator::TryGet<ITime>();
    liveEventChange = time ? LiveOpsRedirection::NextChangeAfter(time->DateTime()) : std::nullopt;
}

// Prepares the whole screen under the transition cover, then fades the cover and shows the view,
// so the player does not see it half filled. The order matters: the visualization needs its events
// and callbacks before its first Refresh, and the chapter can be placed only after that refresh.
Task<> MainViewController::OnTransitionIn(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionIn(info);
    const auto view = View();
    const auto sync = Make<MainScreenSynchronizationState>();
    // The visualization stores these callbacks. A strong reference in them would keep the
    // controller alive for as long as they exist, so they lock a weak one on each call and do
    // nothing once the controller is gone.
    const Weak<MainViewController> weak(this);
    sync->IsEnsuredView = [weak] {
        const auto self = weak.Lock();
        return self && self->ViewIsOpen();
    };
    view->ProgressVisualization->Setup(eventBuilder, sync);
    view->ProgressVisualization->OnStageChanged = [weak](ProgressMode mode, int32_t chapter, int32_t stage, bool can) {
        if (const auto self = weak.Lock()) self->OnStageChanged(mode, chapter, stage, can);
    };

    const auto index = info->GetData<BattleIndexParameters>();
    const auto endGame = info->GetData<EndGameParameters>();
    // An open view keeps the mode it shows, and otherwise the screen starts in base mode. Battle
    // parameters, when there are any, outrank this choice in ReturnPosition.
    const ProgressMode mode = ViewIsOpen() ? StageSelection()->Mode() : ProgressMode::Base;
    // Set before Refresh, so the refresh already knows of the new stage. Arriving without a battle
    // result sets it to false, which clears what an earlier visit left.
    view->ProgressVisualization->IsNewStageUnlocked = endGame && endGame->FirstVictory;
    co_await view->ProgressVisualization->Refresh();
    co_await AfterReturnProgressionSetup(index, mode);
    if (view->OfferPanel) view->OfferPanel->Refresh();
    RefreshRightFeatures();
    SetUpFeatureWidgets(view, eventBuilder);
    shownPassSeason = PassSeason();
    if (const auto badges = view->GetNearestUINotificationsContainer()) badges->Check();

    if (const auto audio = CommonLocator::TryGet<IAudioManager>(); audio && view->Playlist) {
        audio->MusicPlayer()->Play(view->Playlist);
    }
    view->EnableFtueCover(false);
    const auto wardrobe = CommonLocator::TryGet<ISkinWardrobeApi>();
    // Read again at each entry, so a skin equipped on another screen goes into the next launch
    // parameters. With no wardrobe or content the field is null and the battle gets no skin.
    selectedSkin =
        wardrobe && versionContent ? versionContent->Find<SkinDefinition>(wardrobe->GetEquippedSkin()) : nullptr;
    if (view->BattleButton) {
        // The parameters are collected inside the handler, at the press, and not when the button
        // is wired, because the player may change stage or mode in between.
        view->BattleButton->AddEventTrigger(this, [this] {
            StartBattleEvent event;
            event.BattleLaunchParameters = GetActualBattleLaunchParameters();
            eventBuilder->FireEvent(event);
        });
    }
    if (view->StageSelectionButton) {
        view->StageSelectionButton->AddEventTrigger(
            this, [this] { eventBuilder->FireEvent(OpenStageSelectionEvent(StageSelection()->Mode())); });
    }
    if (view->InboxButton) {
        view->InboxButton->AddEventTrigger(this, [this] { eventBuilder->FireEvent(InboxOpenEvent()); });
    }
    // The side buttons of the idle window, the dungeons and the gate run ask this screen for them.
    for (const auto& button : view->GetSceneObject()->FindAllInChildren<HomeFeatureButton>(Inactive::Include)) {
        button->Events = eventBuilder;
    }
    if (view->TopBar) {
        // A result not yet played keeps the old amounts until its fly-in lands.
        if (!endGame || endGame->Played) {
            co_await view->TopBar->Populate();
        } else {
            co_await view->TopBar->PopulateBeforeReward(endGame->GoldAmount, endGame->XpAmount);
        }
    }
    if (const auto cover = CommonLocator::TryGet<ITransitionLayer>()) co_await cover->FadeOut();
    co_await view->Show();
    // Not awaited: the flow may wait for windows that the player has to close, and the transition
    // must not last that long.
    AfterTransitionFlow(endGame, true, info).Forget();
}

// Runs when a window over the home screen has closed. Unlike OnTransitionIn it wires no buttons,
// passes no fallback mode, so the player stays in the mode shown, and asks for no notification
// permission. The info may be null here and is checked at each use.
Task<> MainViewController::OnFocusGained(Ref<TransitionInfo> info) {
    const Ref<MainViewController> self(this);
    View()->ProgressVisualization->Refresh().Forget();
    // What the closed window paid (a level-up's gems, a purchase) shows at once, not after the flow's next steps.
    if (const auto bar = View()->TopBar) bar->Populate().Forget();
    // A claim in a window over the home screen, the battle pass's, changes what its card counts.
    SetUpFeatureWidgets(View(), eventBuilder);
    shownPassSeason = PassSeason();
    co_await AfterReturnProgressionSetup(info ? info->GetData<BattleIndexParameters>() : nullptr, std::nullopt);
    if (const auto badges = View()->GetNearestUINotificationsContainer()) badges->Check();
    // The cover goes on before the flow starts: a flow with nothing to do ends at once, and lifts it again. While an
    // earlier flow still runs, the window that it waited for has just closed: the screen takes input again at once,
    // and the new flow covers it when its own turn comes.
    View()->EnableFtueCover(!runningAfterTransitionFlow);
    AfterTransitionFlow(info ? info->GetData<EndGameParameters>() : nullptr, false, info).Forget();
}

// The view is hidden only after the base class has finished its part, and the view is tested again
// because that part suspends.
Task<> MainViewController::OnTransitionOut(Ref<TransitionInfo> info) {
    co_await AWindowViewController::OnTransitionOut(info);
    if (HasView()) co_await View()->Hide();
}

// Chooses where the selection lands. The mode comes from the battle's parameters, else from the
// given mode, else from the current one. The two counts start at 1 and positions at 0, hence the
// subtractions.
ReturnPosition ReturnPosition::Choose(const BattleIndexParameters* parameters, std::optional<ProgressMode> mode,
                                      ProgressMode current, const std::function<int32_t(ProgressMode)>& chapterUnlocked,
                                      const std::function<int32_t(ProgressMode)>& stageUnlocked) {
    ReturnPosition position;
    position.Mode = parameters ? parameters->ProgressMode : mode ? *mode : current;
    // Both counts are read for the mode shown, not for the one shown before: coming back from the hell list must land
    // on a hell stage.
    const int32_t unlocked = chapterUnlocked(position.Mode);
    // A battle in a chapter that is not the newest returns to that chapter's first stage. With
    // BattleIndex 2 and four chapters unlocked, 4 differs from 3 and the result is chapter 2,
    // stage 0. With three unlocked the values match, and the newest stage of chapter 2 is chosen,
    // for example stage 4 when five stages are open.
    if (parameters && unlocked != parameters->BattleIndex + 1) {
        position.Chapter = parameters->BattleIndex;
        position.Stage = 0;
        return position;
    }
    position.Chapter = unlocked - 1;
    position.Stage = stageUnlocked(position.Mode) - 1;
    return position;
}

// Turns the battle's parameters and the profile into a position and moves the selection there.
// Without a profile both counts are 1, which gives the first stage of the first chapter.
// Interaction is enabled last, so the player cannot move the selection while it is being placed.
Task<> MainViewController::AfterReturnProgressionSetup(Ref<BattleIndexParameters> parameters,
                                                       std::optional<ProgressMode> mode) {
    const Ref<MainViewController> self(this);
    const auto selection = View()->ProgressVisualization;
    const auto profile = playerProfileManager;
    const auto position = ReturnPosition::Choose(
        parameters.Get(), mode, selection->Mode(),
        [profile](ProgressMode of) { return profile ? profile->ChapterUnlocked(of) : 1; },
        [profile](ProgressMode of) { return profile ? profile->StageUnlocked(of) : 1; });
    co_await selection->SetModeChapterAndStage(position.Mode, position.Chapter, position.Stage);
    co_await selection->EnableInteraction(true);
}

// Plays the gold and experience of a battle flying to the top bar, once per result, and then fills
// the bar with the real amounts. The last part also runs when there is nothing to play.
Task<> MainViewController::TryPlayCurrencyFlyingEffect(Ref<EndGameParameters> parameters) {
    const Ref<MainViewController> self(this);
    if (parameters && !parameters->Played && (parameters->GoldAmount > 0 || parameters->XpAmount > 0)) {
        Log::Debug("[MainView] - TryPlayCurrencyFlyingEffect started");
        // Marked before the first wait, so another flow holding the same parameters does not play
        // the reward a second time.
        parameters->Played = true;
        std::pair<int32_t, int32_t> xp{0, 0};
        if (playerProfileManager) {
            xp = TopBarController::GetXpBarAnimationData(playerProfileManager->GetLevelInfo(), parameters->XpAmount);
        }
        co_await CollectionEffect::PlayAtOnce(
            0, {{std::string(CollectionEffectIds::MainViewGoldCollectionEffect), parameters->GoldAmount, std::nullopt},
                {std::string(CollectionEffectIds::MainViewXpCollectionEffect), xp.first, xp.second}});
        Log::Debug("[MainView] - TryPlayCurrencyFlyingEffect finished");
    }
    // The view and state are fetched after the effect because the screen may have closed while it
    // played.
    const auto view = EnsuredView();
    const auto state = State.Lock();
    if (view && view->TopBar && state) co_await view->TopBar->SetupAndPopulate(Ref<IDisplayableSwitcher>(state));
}

void MainViewController::SetBottomButtonsActive(bool active) const {
    const auto panels = CommonLocator::TryGet<IPanelManager>();
    if (const auto bar = panels ? panels->GetPanel<BottomBarController>() : nullptr) bar->SetButtonsActive(active);
}

// Waits its turn, offers to resume an interrupted battle, runs the main steps behind the flag and
// then goes on to the update check, the offer popup and the unlock animations. Callers start it
// without waiting, and several may exist at once; each keeps the controller alive until it ends.
Task<> MainViewController::AfterTransitionFlow(Ref<EndGameParameters> parameters, bool checkNotifications,
                                               Ref<TransitionInfo> info) {
    const Ref<MainViewController> self(this);
    // Counted down however the flow ends, cancelled or failed included.
    struct UnderWay {
        // The count goes up here and down in the destructor, which also runs when the coroutine is
        // destroyed while suspended. Copying is forbidden because a copy would count down twice
        // for one count up.
        explicit UnderWay(int32_t& count) : count(count) { ++count; }
        UnderWay(const UnderWay&) = delete;
        ~UnderWay() { --count; }
        int32_t& count;
    } underWay(flowsUnderWay);
    // A screen that has already closed has nothing to play, so only the input cover is lifted if
    // the view still exists.
    if (!ViewIsOpen()) {
        if (HasView()) View()->EnableFtueCover(false);
        co_return;
    }
    SetBottomButtonsActive(false);
    while (runningAfterTransitionFlow) co_await NextFrame();

    const std::string source = info ? info->SourceState : std::string();
    // Only an arrival from loading can find a battle left by an earlier session. If one is
    // restored, this flow ends with the dialog, and declining starts a new flow with the same
    // arguments, which asks the manager once more.
    if (source == "LoadingState") {
        const auto manager = CommonLocator::TryGet<IBattleLaunchParameteresManager>();
        if (const auto restored = manager ? manager->TryRestoreBattleParameters() : nullptr) {
            const Weak<MainViewController> weak(this);
            co_await ShowResumeBattleDialog(restored, [weak, parameters, checkNotifications, info] {
                if (const auto again = weak.Lock())
                    again->AfterTransitionFlow(parameters, checkNotifications, info).Forget();
            });
            co_return;
        }
    }
    // Stays set beyond this flow until an offer popup has been shown or a running tutorial clears
    // it, so a return from battle still counts if the cooldown is not over yet.
    if (source == "VictoryWindow" || source == "DefeatWindow") returnedFromBattle = true;
    // Input is covered only when level-ups are waiting, because their windows will open by
    // themselves. Otherwise the player can use the screen during the steps.
    if (ViewIsOpen()) View()->EnableFtueCover(playerProfileManager && playerProfileManager->HasLevelUps());

    Log::Debug(Format("[MainView] - AfterTransitionFlow started checkNotifications: {0}", checkNotifications));
    // Nothing suspends between the end of the waiting loop and this line, except on the path that
    // returns after the resume dialog. Two waiting flows can therefore not both get past the loop;
    // a new co_await in between would break that.
    runningAfterTransitionFlow = true;
    // Whatever ends the steps below, the flag is cleared, the cover lifted and the bar given back; otherwise every
    // later flow would wait for this one for ever.
    std::exception_ptr failure;
    try {
        co_await RunFlowSteps(parameters, checkNotifications, info);
    } catch (...) {
        failure = std::current_exception();
    }
    runningAfterTransitionFlow = false;
    if (ViewIsOpen()) View()->EnableFtueCover(false);
    SetBottomButtonsActive(true);
    // Thrown again only after the clean-up, so a failed step is still reported and skips the
    // update check, the offers and the animations below.
    if (failure) std::rethrow_exception(failure);
    co_await TryCheckForAppUpdate(parameters);

    // Cleared before the offer check, so a battle fought while the tutorial leads does not bring
    // up a popup, neither now nor after the tutorial ends.
    if (TutorialRuns()) returnedFromBattle = false;
    co_await TryShowOfferPopup(info, TutorialRuns());
    // A joyride result is handed on as an event and takes the place of the unlock animations,
    // which also stay away while a tutorial block runs.
    if (const auto joyride = info ? info->GetData<JoyrideResultData>() : nullptr) {
        eventBuilder->FireEvent(JoyrideEndEvent(joyride));
    } else if (ViewIsOpen() && !TutorialRuns()) {
        co_await View()->ProgressVisualization->PlayUnlockAnimations();
    }
    // A feature that the level-ups unlocked gets its button at the side now, not at the next visit.
    if (ViewIsOpen()) RefreshRightFeatures();
    if (ViewIsOpen()) SetUpFeatureWidgets(View(), eventBuilder);
    shownPassSeason = PassSeason();
    Log::Debug("[MainView] - AfterTransitionFlow finished");
    // Reached only by a flow that went through to the end, not by one that stopped for a closed
    // screen, a restored battle or a failed step.
    TransitionInFinished();
}

// The steps that must not overlap with another flow's. They run one after another: flying rewards,
// notification permission, review question, level-up with its windows, then unlocked features. An
// exception leaves through AfterTransitionFlow, which does the common clean-up.
Task<> MainViewController::RunFlowSteps(Ref<EndGameParameters> parameters, bool checkNotifications,
                                        Ref<TransitionInfo> info) {
    const Ref<MainViewController> self(this);
    co_await TryPlayCurrencyFlyingEffect(parameters);
    if (checkNotifications && !TutorialRuns()) co_await ControlPushNotifications();
    if (info && info->SourceState == "VictoryWindow") co_await TryRunReviewQuery(info->GetData<EndGameParameters>());
    // The level-up pays its rewards when it is converted, but the top bar shows them only once its window has
    // closed: until then it keeps the wallet of the arrival, whatever else refreshes it meanwhile.
    const auto bar = ViewIsOpen() ? View()->TopBar : nullptr;
    // Remembered before the conversion, which uses up the waiting level-ups; asking again
    // afterwards could give another answer. The same value decides on the release, so the bar is
    // freed only if it was held here.
    const bool levelUps = bar && playerProfileManager && playerProfileManager->HasLevelUps();
    if (levelUps) bar->IsPopulationDisabled = true;
    int32_t level = -1;
    try {
        level = co_await ControlLevelUp();
        if (level != -1) {
            Log::Debug("[MainView] - Start waiting for level up and reward window closed finished");
            // The window opens in answer to an event, so it may not be active yet. Without this
            // pause the wait below could see no window and end at once.
            co_await ScaledDelaySeconds(0.3f);
            co_await WaitWhileWindowActive(std::string(LevelUpWindowName));
        }
    } catch (...) {
        // The bar may be gone with the screen.
        if (levelUps && bar) bar->IsPopulationDisabled = false;
        throw;
    }
    if (levelUps && bar) {
        bar->IsPopulationDisabled = false;
        co_await bar->Populate();
    }
    // The reward window gets the same pause and wait. Unlocks start only after it has closed, so
    // their overlays do not appear on top of it.
    if (level != -1) {
        co_await ScaledDelaySeconds(0.3f);
        co_await WaitWhileWindowActive(std::string(RewardWindowName));
        Log::Debug("[MainView] - Finished waiting for level up and reward window closed finished");
    }
    co_await ProcessUnlockedFeatures();
    const auto logic = TutorialLogic();
    // The tutorial hears of the new level last, after the windows and the unlock overlays, so a
    // block that the level starts does not run into them.
    if (level != -1 && logic) logic->Trigger(Make<Ftue::PlayerLeveledUpChange>(level)).Forget();
}

// Opens the shop popup and waits until it closes; the result tells whether it was shown. Arriving
// from loading without a tutorial ignores the cooldown, while a return from battle has to respect
// it.
Task<bool> MainViewController::TryShowOfferPopup(Ref<TransitionInfo> info, bool isAnyBlockRunning) {
    const Ref<MainViewController> self(this);
    const auto time = CommonLocator::TryGet<ITime>();
    const auto settings = versionContent ? versionContent->FirstOrDefault<GameSettingsDefinition>() : nullptr;
    const auto selector =
        ViewIsOpen() ? View()->GetSceneObject()->FindInChildren<OfferPoolSelector>(Inactive::Include) : nullptr;
    const auto state = State.Lock();
    if (!selector || !time || !state) co_return false;
    const DateTime now = time->DateTime();
    const bool afterLoading = info && info->SourceState == "LoadingState" && !isAnyBlockRunning;
    const double cooldown = settings ? settings->OfferPoolCooldownMinutes : 0;
    // Measured from the last popup, however that one came about. With a cooldown of 10 minutes and
    // a popup at 12:00, a return at 12:09 shows nothing and one at 12:10 may. Without settings the
    // cooldown is 0.
    const bool cooledDown =
        returnedFromBattle && (now - selector->LastShopPopupImpressionTime).TotalMinutes() >= cooldown;
    Ref<OpenShopPopupEvent> event;
    // The selector is asked for an offer only when the timing allows one. If it has none, the time
    // and returnedFromBattle stay as they are, and a later flow tries again.
    if (!(afterLoading || cooledDown) || !selector->TryGenerateOpenShopPopupEvent(event)) co_return false;
    selector->LastShopPopupImpressionTime = now;
    returnedFromBattle = false;
    state->ShowDisplayable("ShopPopupWindow", Boxed(Ref<Object>(event))).Forget();
    co_await ScaledDelaySeconds(0.3f);
    co_await WaitWhileWindowActive("ShopPopupView");
    co_return true;
}

Task<> MainViewController::TryCheckForAppUpdate(Ref<EndGameParameters> parameters) {
    const Ref<MainViewController> self(this);
    // Asked only after a battle, and never while the tutorial leads the player; without the tutorial's logic there is
    // no asking at all.
    const auto logic = TutorialLogic();
    if (!parameters || !logic || logic->IsAnyBlockRunning()) co_return;
    const auto updates = CommonLocator::TryGet<IApkUpdateManager>();
    const auto state = State.Lock();
    if (updates && state) co_await updates->CheckForAppUpdate(Ref<IDisplayableSwitcher>(state));
}

// The question is handed over as a callback with a weak reference, so PushNotificationRequest
// decides whether and when it is asked, and a pending question does not hold the controller.
Task<> MainViewController::ControlPushNotifications() {
    const Ref<MainViewController> self(this);
    Log::Debug("[MainView] - ControlPushNotifications started");
    const Weak<MainViewController> weak(this);
    co_await PushNotificationRequest::RunRequest([weak]() { return AskNotificationPermission(weak); });
    Log::Debug("[MainView] - ControlPushNotifications finished");
}

// Asks for a review only after the first victory on a stage listed in the settings. Chapter and
// stage must both match the same trigger: with a trigger for chapter 1, stage 4, a win at chapter
// 1, stage 3 asks nothing. The review manager has the last word.
Task<> MainViewController::TryRunReviewQuery(Ref<EndGameParameters> parameters) {
    const Ref<MainViewController> self(this);
    const auto settings = versionContent ? versionContent->FirstOrDefault<GameSettingsDefinition>() : nullptr;
    if (!settings) co_return;
    const auto& triggers = settings->ReviewAppSettings.Triggers;
    if (triggers.empty()) {
        Log::Warning("The review dialog cannot show without triggers in the game settings.");
        co_return;
    }
    if (!parameters || !parameters->FirstVictory) co_return;
    const bool triggered = std::ranges::any_of(triggers, [&parameters](const ReviewAppTrigger& trigger) {
        return trigger.Chapter == parameters->ChapterIndex && trigger.Stage == parameters->StageIndex;
    });
    if (!triggered) co_return;
    const auto review = CommonLocator::TryGet<IReviewAppManager>();
    if (review && review->CanShowReviewQuery()) co_await review->RunReviewQuery(false);
}

// Converts the waiting level-ups, then announces them with one event that carries the highest
// level and the reward. It returns that level, or -1 when there was none, and does not wait for
// the window; RunFlowSteps does that.
Task<int32_t> MainViewController::ControlLevelUp() {
    const Ref<MainViewController> self(this);
    Log::Debug("[MainView] - ControlLevelUp");
    if (!playerProfileManager || !playerProfileManager->HasLevelUps()) co_return -1;
    Log::Debug("[MainView] - ControlLevelUp - has level ups");
    const ConvertedLevelUps converted = co_await playerProfileManager->ConvertAndCleanLevelUps();
    const LevelUpEvent event(converted.HighestLevel, converted.Reward);
    co_await ScaledDelaySeconds(1.0f);
    Log::Debug("[MainView] - ControlLevelUp - sending LevelUpEvent event - level up window will open");
    eventBuilder->FireEvent(event);
    co_return converted.HighestLevel;
}

// Shows the newly unlocked features one at a time, each with its overlay and then its cutscene.
// The tutorial is checked before each one, since the cutscene of the previous feature may have
// started a block.
Task<> MainViewController::ProcessUnlockedFeatures() {
    const Ref<MainViewController> self(this);
    if (!progressionUnlockApi) co_return;
    const auto unlocked = co_await progressionUnlockApi->CheckAndUnlockFeatures();
    if (unlocked.empty()) co_return;
    std::string names;
    for (const auto& definition : unlocked) names += (names.empty() ? "" : ";") + definition->Name;
    Log::Debug("[MainView] - ProcessUnlockedFeatures started " + names);
    for (const auto& definition : unlocked) {
        // The rest wait for a later entry.
        if (TutorialRuns()) break;
        const bool barFeature = co_await PlayUnlockOverlay(definition);
        co_await TriggerFeatureCutscene(definition);
        // The bottom panel is set up again after a feature that has its place there, so its button
        // appears before the next unlock is shown.
        if (const auto state = State.Lock(); barFeature && state) co_await state->InitializeBottomPanel(false);
    }
    Log::Debug("[MainView] - ProcessUnlockedFeatures finished");
}

namespace {

// Lists the features whose button sits in the bottom bar. A new bar feature has to be added here,
// or the bar is not set up again when it unlocks.
bool IsBottomBarFeature(Unlockable feature) {
    return feature == Unlockable::Shop || feature == Unlockable::UpgradePath || feature == Unlockable::Gear ||
           feature == Unlockable::Library || feature == Unlockable::BaseBuilding;
}

}  // namespace

// Looks under this view first and only then among the registered panels. The result is null when
// neither has the overlay, and callers then skip the animation.
template <class T>
Ref<T> MainViewController::OwnOverlay(const Ref<IPanelManager>& panels) const {
    // The overlays of this view: a home view left from before a minigame may still have its own registered, and one
    // played there never shows and never takes its tap.
    if (ViewIsOpen()) {
        if (auto own = View()->GetSceneObject()->FindInChildren<T>(Inactive::Include)) return own;
    }
    return panels ? panels->GetPanel<T>() : nullptr;
}

// Plays the overlay that fits the kind of unlock and returns true if the bottom bar must be set up
// again. A bar feature returns true even when no overlay was found, while one without a feature
// screen, an ability tree or an unknown kind returns false.
Task<bool> MainViewController::PlayUnlockOverlay(Ref<UnlockableDefinition> definition) {
    const Ref<MainViewController> self(this);
    const auto panels = CommonLocator::TryGet<IPanelManager>();
    if (const auto feature = As<UnlockableEnum>(definition->Unlockable)) {
        if (!feature->HasFeatureScreen) co_return false;
        const auto overlay = OwnOverlay<FeatureUnlockOverlay>(panels);
        if (overlay) {
            co_await overlay->Play(
                UnlockableFeatureData{feature->DisplayName, feature->ImageKey, feature->Unlockable, definition}, false);
        }
        co_return IsBottomBarFeature(feature->Unlockable);
    }
    if (const auto ability = As<UnlockableAbilityTreeSelection>(definition->Unlockable)) {
        const auto overlay = OwnOverlay<SkillUnlockOverlay>(panels);
        const auto tree = ability->Selection.Get();
        if (overlay && tree) co_await overlay->Play(UnlockableAbilityData{tree, definition});
        co_return false;
    }
    Log::Error(Format("Unknown unlockable type {0}", definition->Name));
    co_return false;
}

// Either hands the feature's cutscene to the tutorial or settles the feature as seen. The
// tutorial's way is taken only if the definition names a cutscene, its block would play it now and
// the feature is not seen yet.
Task<> MainViewController::TriggerFeatureCutscene(Ref<UnlockableDefinition> definition) {
    const Ref<MainViewController> self(this);
    if (!progressionUnlockApi || !definition) co_return;
    // The tutorial block that the cutscene names marks it seen once it begins.
    const auto cutscene = As<UnlockCutsceneAssetKey>(definition->OptionalCutscene);
    const auto logic = TutorialLogic();
    if (cutscene && logic && logic->WouldPlayCutscene(cutscene->AssetKey) &&
        progressionUnlockApi->GetUnlockableState(definition->Unlockable) != UnlockableState::Seen) {
        // Set before the trigger, so the feature already counts as being watched when the tutorial
        // block starts.
        progressionUnlockApi->MarkAsWatching(definition);
        logic->Trigger(cutscene->AssetKey, Make<Ftue::FeatureUnlockFinishedChange>(cutscene->AssetKey, definition))
            .Forget();
        co_return;
    }
    // A cutscene whose block does not start now, as one whose tutorial is finished, counts as seen at once. Marking it
    // seen on the server as well keeps it unlocked after a restart and lets the next unlocks through.
    const auto result = co_await progressionUnlockApi->MarkAsSeenCutscene(definition);
    // A failed request must not hold up the remaining unlocks, so the error is logged and the
    // feature is marked through MarkAsSeen instead.
    if (result && result->HasError()) {
        Log::Warning("The server did not take a feature as seen: " + result->Error);
        progressionUnlockApi->MarkAsSeen(definition);
    }
}

// Settles a battle that an earlier session left open. Either answer fires
// ResolveUnfinishedBattleEvent, with ContinueBattle telling them apart, and onDecline follows only
// when the battle is given up.
Task<> MainViewController::ShowResumeBattleDialog(Ref<BattleLaunchParameters> parameters,
                                                  std::function<void()> onDecline) {
    const Ref<MainViewController> self(this);
    const auto active = stageApi ? stageApi->ActiveStage() : nullptr;
    // Holds a plain pointer to the controller. The dialog's callbacks can run after this coroutine
    // has ended, so they lock the weak reference before calling it; the direct call below is
    // covered by self.
    const auto resolve = [this, parameters](bool resume) {
        ResolveUnfinishedBattleEvent event;
        event.ContinueBattle = resume;
        event.BattleLaunchParameters = parameters;
        eventBuilder->FireEvent(event);
    };
    // With no active stage, or one whose DataVersion is -1, the player is not asked: the battle is
    // given up just as if they had declined.
    if (!active || active->DataVersion == -1) {
        if (active) active->Stage = Selection<IStageDefinition>();
        resolve(false);
        if (onDecline) onDecline();
        co_return;
    }
    const auto dialogs = CommonLocator::TryGet<IDialogManager>();
    if (!dialogs) co_return;
    const auto data = Make<ChoiceDialogData>();
    data->HeaderText = LocalizationExtensions::ToLocalized("Dialog/BattlePersistency/Text");
    data->ConfirmLabelText = LocalizationExtensions::ToLocalized("UI/Buttons/Yes");
    data->CancelLabelText = LocalizationExtensions::ToLocalized("UI/Buttons/Abandon");
    const Weak<MainViewController> weak(this);
    data->OnConfirmAction = [weak, dialogs, resolve] {
        dialogs->Hide();
        if (weak.Lock()) resolve(true);
    };
    // The stage is cleared before the event goes out, so its listeners no longer find an active
    // one, and onDecline comes last to start the screen's flow again. If the controller is gone,
    // none of this happens.
    data->OnCancelAction = [weak, active, resolve, onDecline] {
        if (!weak.Lock()) return;
        active->Stage = Selection<IStageDefinition>();
        resolve(false);
        if (onDecline) onDecline();
    };
    co_await dialogs->Show(data);
}

}  // namespace Tarnwick
