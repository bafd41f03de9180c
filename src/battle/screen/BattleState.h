// The battle screen's navigation state. It opens the windows over the battle, hears the controller's three events, and
// runs the game-over sequence: the stage result goes to the stage service until it answers, and the victory, heist
// victory or defeat window opens with what was granted.
#pragma once

#include "battle/screen/BattleScreenEvents.h"
#include "battle/screen/BattleViewController.h"
#include "game/launch/EndGameParameters.h"
#include "ui/navigation/Displayable.h"

namespace Quorvel {
class IEntityManager;
}

namespace Tarnwick {

class IPlayerProfileManager;
class IStageApi;
class ITmpUserProfile;
struct StageResult;

class BattleState final : public Displayable<BattleViewController> {
public:
    static constexpr float FinishRetrySeconds = 1;
    static constexpr const char* MinigameScreen = "MinigameState";

    BattleState();

    /// Every window over the battle opens this way, once the battle is paused.
    void ShowBattleSubDialog(std::string window, Boxed data) { ShowDisplayable(std::move(window), std::move(data)); }
    /// Back to the battle from whatever window covers it.
    void CloseBattleSubDialogs();

    void GameStarted(const GameStartedEvent& event);
    void GameOver(const GameOverEvent& event);
    void MoveToEndGameMinigame(const MoveToEndGameMinigameEvent& event);
    /// The last part of every battle. Its callers do not wait for it.
    Task<> RunGameOverSequence(Ref<BattleStateAnalytics> analytics, Ref<GameOverEvent> event);
    static Ref<StageResult> MakeStageResult(const GameOverEvent& event, const BattleStateAnalytics& analytics);

    const Ref<BattleViewController>& Controller() const { return viewController; }
    /// The battle screen when it is the one shown, else none.
    static Ref<BattleState> Displayed();
    /// The entities of the battle under way on this screen; none before its session starts or after it ends.
    IEntityManager* RunningWorld() const;
    const Ref<InBattleEventHandler>& EventHandler() const { return inBattleEventHandler; }

protected:
    void OnEventRegister(EventBuilder& events) override;
    Task<> OnTransitionIn(Ref<TransitionInfo> info) override;
    Task<> OnFocusGained(Ref<TransitionInfo> info) override;

private:
    void UnlockProgress(const GameOverEvent& event, const BattleStateAnalytics& analytics) const;
    static void UnlockDungeonStage(const GameOverEvent& event);

    Ref<IStageApi> stageApi;
    Ref<ITmpUserProfile> tmpUserProfile;
    Ref<IPlayerProfileManager> playerProfile;
    Ref<InBattleEventHandler> inBattleEventHandler;
};

void RegisterBattleScreen();

}  // namespace Tarnwick
