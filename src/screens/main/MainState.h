// The home screen: the first checkpoint, and where every meta screen and every battle returns. It holds no game state;
// it turns the events of its view and controller into navigation, and runs the two ways into a battle: the launch
// (energy, chapter download, the stage's start, the energy's removal) and the resolution of a battle left unfinished.
#pragma once

#include "screens/main/MainEvents.h"
#include "screens/main/MainViewController.h"
#include "ui/extension/ExtendedDisplayable.h"
#include "ui/utilities/AsyncBlock.h"

namespace Quorvel {
struct AnalyticsValues;
}  // namespace Quorvel

namespace Tarnwick {

struct ActiveStage;
using IActiveStage = ActiveStage;

class MainState final : public ExtendedDisplayable<MainViewController> {
public:
    MainState();

    /// Whether a launch or a joyride window request is running; another is dropped meanwhile.
    bool IsBlocked() const { return block.IsBlocked(); }
    const Ref<MainViewController>& Controller() const { return viewController; }

    Task<> TryStartBattle(StartBattleEvent event);
    Task<> ResolveUnfinishedBattle(ResolveUnfinishedBattleEvent event);
    /// What the resolution of an unfinished battle reports: chapter, stage, waves, whether the content changed since,
    /// the choice, the mode and, for a dungeon, its element.
    static AnalyticsValues UnfinishedBattleValues(const Ref<BattleLaunchParameters>& parameters,
                                                  const Ref<IActiveStage>& active, int64_t dataVersion,
                                                  bool continueBattle);
    void OpenStageSelectionHandler(const OpenStageSelectionEvent& event);
    void LevelUpHandler(const LevelUpEvent& event);
    Task<> OpenJoyrideWindow();
    Task<> OpenJoyrideFinishedWindow(JoyrideEndEvent event);
    void OpenBattlePassHandler();
    void OpenQuestScreenHandler(const OpenQuestScreenEvent& event);
    void OpenIdleHandler();
    void OpenInboxHandler();
    void OpenSettingsHandler();
    void OpenElementalDungeonHandler();
    void OpenLiveOpsEventScreenHandler(const LiveOpsEventOpenEvent& event);
    Task<> ChangeModeHandler();
    Task<> InitializeBottomPanel(bool isFirst);

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnTransitionOut(Ref<TransitionInfo> info) override;
    Task<> OnFocusLost(Ref<TransitionInfo> /*info*/) override { return CompletedTask(); }
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;
    Task<> OnPreTransitionIn(bool isFirst) override;

private:
    Task<> LaunchBattle(Ref<BattleLaunchParameters> parameters);

    AsyncBlock block;
};

void RegisterMainScreen();

}  // namespace Tarnwick
