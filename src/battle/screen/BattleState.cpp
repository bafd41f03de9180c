/*
 * Carries a battle from its start event to its result window. A finished battle reaches
 * RunGameOverSequence either straight from GameOver or, after an end-game minigame, from the
 * callback that MoveToEndGameMinigame builds; a handler in the battle parameters can take over the
 * first route. The sequence turns the GameOverEvent and the analytics object into a StageResult,
 * and the service's answer decides whether progress is unlocked and which window opens. One
 * GameOverEvent is shared along the whole path, so a change to it, such as added minigame gold,
 * must come before the sequence starts.
 */
#include "battle/screen/BattleState.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "battle/model/stats/AbilityTree.h"
#include "battle/screen/BattleStateAnalytics.h"
#include "battle/screen/InBattleEventHandler.h"
#include "battle/screen/cutscene/CutsceneSystem.h"
#include "battle/session/BattleSession.h"
#include "battle/world/NavMeshHelper.h"
#include "battle/world/SpawnPresets.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntityManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "game/dialogs/ToastsConstants.h"
#include "game/stats/PlayerStatsCalculator.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/player_profile/client/TmpUserProfile.h"
#include "game_logic/stage/client/StageApi.h"
#include "game_logic/stage/shared/StageMessages.h"
#include "game_logic/stage/shared/StageRecords.h"
#include "runtime/Files.h"
#include "runtime/Format.h"
#include "runtime/Numeric.h"
#include "runtime/Waits.h"
#include "services/texts/ITextsApi.h"
#include "services/toasts/IToastManager.h"
#include "ui/navigation/ViewVortexManager.h"

namespace Tarnwick {

// A service that is not registered leaves its member null, so the methods below test the profile
// members before each use.
BattleState::BattleState()
    : stageApi(CommonLocator::TryGet<IStageApi>()),
      tmpUserProfile(CommonLocator::TryGet<ITmpUserProfile>()),
      playerProfile(CommonLocator::TryGet<IPlayerProfileManager>()) {}

// Gives null when there is no navigation manager, when it is of another type, or when the
// displayed screen is not a battle.
Ref<BattleState> BattleState::Displayed() {
    const auto navigation = As<ViewVortexManager>(CommonLocator::TryGet<IViewVortexManager>());
    return navigation ? As<BattleState>(navigation->GetDisplayedScreen()) : nullptr;
}

// The pointer is borrowed: the local Ref is released on return, so it stays valid only while
// something else holds the entity manager. Ask again for each use rather than storing it past the
// end of the session.
IEntityManager* BattleState::RunningWorld() const {
    const auto& controller = Controller();
    if (!controller || !controller->BattleSession || !controller->Registry()) return nullptr;
    Ref<IEntityManager> entities;
    if (!controller->Registry()->TryResolve(entities) || !entities) return nullptr;
    return entities.Get();
}

void BattleState::OnEventRegister(EventBuilder& events) {
    events.AddListener<GameStartedEvent>(this, &BattleState::GameStarted);
    events.AddListener<GameOverEvent>(this, &BattleState::GameOver);
    events.AddListener<MoveToEndGameMinigameEvent>(this, &BattleState::MoveToEndGameMinigame);
}

Task<> BattleState::OnTransitionIn(Ref<TransitionInfo>) {
    // The handler gets a weak reference because this state owns the handler; a strong one would
    // form a cycle. The controller is given the same instance that EventHandler() returns.
    inBattleEventHandler = Make<InBattleEventHandler>(Weak<BattleState>(this), viewController);
    viewController->SetInBattleEventHandler(inBattleEventHandler);
    return CompletedTask();
}

Task<> BattleState::OnFocusGained(Ref<TransitionInfo>) {
    co_await viewController->OnFocusGained();
}

void BattleState::CloseBattleSubDialogs() {
    const auto navigation = viewVortexManager.Lock();
    // When the battle itself is on top there is nothing to close, and returning to a checkpoint
    // could then leave the battle.
    if (!navigation || navigation->GetDisplayedDisplayable().Get() == this) return;
    if (const auto checkpoints = checkpointManager.Lock()) checkpoints->ReturnToLastCheckpoint();
}

void BattleState::GameStarted(const GameStartedEvent& event) {
    const auto profile = tmpUserProfile ? tmpUserProfile->Profile() : nullptr;
    if (!profile) return;
    // The furthest stage played only grows: with 7 stored, starting stage 5 leaves 7, while
    // starting stage 8 stores 8. The save below runs in both cases.
    if (profile->MaxLevelPlayed < event.StageOrder) profile->MaxLevelPlayed = event.StageOrder;
    tmpUserProfile->Save();
}

void BattleState::GameOver(const GameOverEvent& event) {
    // Shares the raised event rather than copying it, so it must be an object that a Ref can own.
    // The cast is needed because listeners receive it as const while the sequence holds a mutable
    // Ref across its waits.
    const Ref<GameOverEvent> outcome(const_cast<GameOverEvent*>(&event));
    const auto& parameters = viewController->BattleParams;
    // A handler supplied with the battle parameters replaces the normal ending: no stage result is
    // sent and no result window opens from here.
    if (parameters && parameters->GameOverHandler) {
        parameters->GameOverHandler(outcome);
        return;
    }
    RunGameOverSequence(viewController->Analytics, outcome);
}

void BattleState::MoveToEndGameMinigame(const MoveToEndGameMinigameEvent& event) {
    if (!event.GameOverEvent) return;
    const Ref<GameOverEvent> outcome = event.GameOverEvent;
    // The battle screen has gone by the time the minigame ends: the finish keeps it, and its analytics, until then,
    // and lets them go once it has run, since the launch record that holds the finish outlives the screen.
    struct Kept {
        Ref<BattleState> state;
        Ref<BattleStateAnalytics> analytics;
    };
    // The callback may be copied, and its copies share this one holder, so emptying it in any copy
    // empties it for all.
    const auto kept = std::make_shared<Kept>(Kept{Ref<BattleState>(this), viewController->Analytics});
    const auto completed = [kept, outcome](const MinigameResult& result, const Ref<MinigameLaunchParams>&,
                                           const Ref<IMinigameUserData>&) {
        // Taking the contents out makes the finish run once: a second call finds no state and
        // returns before it can add the score again.
        const Kept finishing = std::exchange(*kept, Kept{});
        if (!finishing.state) return;
        // Whatever the outcome: an error pays its score of 0, and the stage is finished all the same.
        const int32_t total = Numeric::SaturatingAdd(outcome->GoldCollected, result.Score);
        Log::Debug(Format("Adding gold from minigame: current gold {0}, minigame gold {1}, total gold {2}",
                          outcome->GoldCollected, result.Score, total));
        // Written back before the sequence starts, because both the stage result and the
        // end-of-game analytics read this field. With 120 gold from the battle and a score of 30,
        // both see 150; a sum too large for the type stays at its limit instead of wrapping.
        outcome->GoldCollected = total;
        finishing.state->RunGameOverSequence(finishing.analytics, outcome);
    };
    const int32_t limit = outcome->EndGameMinigameGoldLimit;
    ShowDisplayable(MinigameScreen,
                    Boxed(Ref<Object>(Make<MinigameLaunchParams>(outcome->EndgameMinigame, std::nullopt, limit, true,
                                                                 outcome, completed, limit))));
}

// Reads everything from its two arguments, so a retry can build an equal result again. The boss
// count comes from the analytics, which includes kills from earlier runs of the stage, and the
// rest comes from the event.
Ref<StageResult> BattleState::MakeStageResult(const GameOverEvent& event, const BattleStateAnalytics& analytics) {
    const auto result = Make<StageResult>();
    result->StageDefinitionId = event.StageDefinitionId;
    result->Victory = event.Victory;
    result->IsHellMode = event.Mode == ProgressMode::Hell;
    result->TimeReachedSec = event.TimeElapsed;
    result->BossesKilled = analytics.BossKillCount;
    result->GoldCollected = event.GoldCollected;
    result->SafesCollected = event.SafesOpened;
    result->currencyCollected = event.CurrencyCollected;
    // Abilities are keyed by the tree's Id, and an entry without a tree is dropped because it has
    // no key.
    for (const auto& [tree, abilities] : event.AbilitiesGained) {
        if (tree) result->Abilities[tree->Id] = abilities;
    }
    result->EnemyKills = event.EnemyKills;
    return result;
}

// Expects a finish that was accepted without error. A defeat unlocks nothing, a dungeon win takes
// its own route, and modes other than Base and Hell stop here.
void BattleState::UnlockProgress(const GameOverEvent& event, const BattleStateAnalytics& analytics) const {
    if (!event.Victory) return;
    if (event.Mode == ProgressMode::ElementalDungeon) return UnlockDungeonStage(event);
    if (event.Mode != ProgressMode::Base && event.Mode != ProgressMode::Hell) return;
    if (const auto profile = tmpUserProfile ? tmpUserProfile->Profile() : nullptr) {
        // This changes the profile in memory; RunGameOverSequence saves it later, after the
        // game-end analytics.
        profile->MaxLevelCompleted = analytics.StageOrder;
    }
    if (!playerProfile) return;
    // Replaying an earlier stage must not open another one. With chapter 2, stage 5 as the
    // furthest unlocked, winning 2-5 unlocks more, while winning 2-4 does not.
    if (event.ChapterLevel >= playerProfile->ChapterUnlocked(event.Mode) &&
        event.StageLevel >= playerProfile->StageUnlocked(event.Mode)) {
        playerProfile->UnlockStages(event.Mode);
    }
}

// A won dungeon stage that was the furthest one opens the next; the request follows the finish.
void BattleState::UnlockDungeonStage(const GameOverEvent& event) {
    const auto& model = event.ElementalDungeonModel;
    const auto progress = model ? model->ElementalDungeonProgress : nullptr;
    const auto dungeons = CommonLocator::TryGet<IElementalDungeonsApi>();
    if (!progress || !dungeons) return;
    // The same test as for normal stages, but against the progress held in the event's dungeon
    // model.
    if (event.ChapterLevel >= progress->ChapterUnlocked && event.StageLevel >= progress->StageUnlocked) {
        dungeons->LevelUpStage(model);
    }
}

// Both arguments are taken by value so that they outlive the waits, during which the caller has
// already moved on. The event must not be null.
Task<> BattleState::RunGameOverSequence(Ref<BattleStateAnalytics> analytics, Ref<GameOverEvent> event) {
    if (!analytics) throw InvalidOperationException("The battle ended without its analytics.");
    Ref<FinishStageResult> finished;
    // A null result means no answer, so the loop waits and sends again, with no limit on attempts.
    // A result carrying an error is an answer and ends the loop.
    while (!finished) {
        const auto stages = CommonLocator::Get<IStageApi>();
        if (stages) finished = co_await stages->FinishStage(MakeStageResult(*event, *analytics));
        if (!finished) co_await ScaledDelaySeconds(FinishRetrySeconds);
    }
    // After the finish: the server opens the next stage only past one whose victory it has recorded.
    if (!finished->HasError()) UnlockProgress(*event, *analytics);

    const auto navigation = viewVortexManager.Lock();
    // A refused finish ends here: no game-end analytics are logged and no result window opens, and
    // the player goes to the main screen instead.
    if (finished->HasError()) {
        if (const auto toasts = CommonLocator::TryGet<IToastManager>()) {
            const auto texts = CommonLocator::TryGet<ITextsApi>();
            // The server's text is all that crosses; a full disk is the one failure that the player can mend.
            const bool diskFull = finished->Error.starts_with(Files::DiskFullMessage);
            const auto key = diskFull ? ToastsConstants::DiskFullTextId : ToastsConstants::FailedToFinishStageTextId;
            // Without the texts service the toast shows the text key itself.
            toasts->ShowToast(texts ? texts->GetText(key) : std::string(key));
        }
        Log::Error("Failed to finish a stage: " + finished->Error);
        if (navigation) navigation->ShowDisplayable("MainState");
        co_return;
    }

    // Reading the server's answer, the battle's record and the window each take a frame of their own, in this order.
    co_await NextFrame();
    analytics->LogGameEndAnalytics(*event, *finished);
    if (tmpUserProfile) tmpUserProfile->Save();
    co_await NextFrame();
    const auto parameters = Make<GameResultParameters>(event, finished->StageReward);
    // Defeat is tested first, so safes left to open matter only after a win: a win with 0 opens
    // the plain victory window, and a win with 2 opens the heist one.
    const char* window = !event->Victory          ? "DefeatWindow"
                         : event->SafesToOpen < 1 ? "VictoryWindow"
                                                  : "VictoryHeistWindow";
    if (navigation) navigation->ShowDisplayable(window, Boxed(Ref<Object>(parameters)));
}

void RegisterBattleScreen() {
    // The arena marks where things come in.
    RegisterTypes<BattleHeader, NavMeshHelper, SpawnPreset, SpawnPresets, SpawnPointData, GraveBonusScriptable>();
    RegisterCutsceneTools();
    DeclareScreen<BattleState>();
}

}  // namespace Tarnwick
