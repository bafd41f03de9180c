// The battle screen's own events, which its controller raises for its state, and what a result window is opened with.
#pragma once

#include <string>

#include "battle/model/GameOverEvent.h"
#include "game/launch/MinigameLaunchParams.h"
#include "game_logic/definitions/shared/Fwd.h"
#include "game_logic/rewards/shared/Reward.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

struct GameStartedEvent : AbstractEvent {
    int32_t StageOrder = 0;
    std::string StageName;
};

/// The battle was won into its end-game minigame, which finishes the stage.
struct MoveToEndGameMinigameEvent : AbstractEvent {
    Ref<Tarnwick::GameOverEvent> GameOverEvent;
};

/// The end-game minigame has ended.
struct FinishBattleEvent : AbstractEvent {
    MinigameResult Result;
    Ref<IMinigameUserData> UserData;
};

struct ReviveStartEvent : AbstractEvent {
    float ReviveTime = 0;  // Seconds.
};

/// What the victory and defeat windows show.
struct GameResultParameters : Object {
    GameResultParameters(Ref<GameOverEvent> data, Ref<IGameReward> reward)
        : Data(std::move(data)), Reward(std::move(reward)) {}

    Ref<GameOverEvent> Data;
    Ref<IGameReward> Reward;
};

}  // namespace Tarnwick
