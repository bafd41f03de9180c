// The events that the battle's windows fire from their views at their displayables.
#pragma once

#include <cstdint>

#include "battle/model/GameOverEvent.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

struct SkillWindowParameters;

/// A card was taken. The skill chest sends no record.
struct SkillSelectedEvent : AbstractEvent {
    int32_t SelectedIndex = 0;
    bool IsThereNextLevelUp = false;
    Ref<SkillWindowParameters> Parameters;
};

/// The reroll advertisement was watched.
struct SkillRerollEvent : AbstractEvent {
    Ref<SkillWindowParameters> Parameters;
};

/// The detail of an owned skill is asked for.
struct CardDetailEvent : AbstractEvent {
    int64_t TreeId = 0;
};

/// Leaving the battle was confirmed. The main screen gets it as its data, so that the pause window knows not to resume.
struct LeaveEvent final : Object, AbstractEvent {};
struct CancelEvent : AbstractEvent {};

/// Opens the battle statistics; it is their transition data.
struct DamageDoneEvent final : Object, AbstractEvent {
    DamageStatistics DamageDoneBySourceType;
    DamageStatistics DamageReceived;
    PauseBasePlayerStats ParametersPlayerStats;
    float ParametersBattleTotalTime = 0;  // Seconds.
};

/// The player leaves a result window.
struct ConfirmEvent : AbstractEvent {
    ConfirmEvent(int32_t goldAmount, int32_t xpAmount, int32_t stage, int32_t chapter, bool victory, bool firstVictory)
        : Stage(stage),
          Chapter(chapter),
          Victory(victory),
          FirstVictory(firstVictory),
          GoldAmount(goldAmount),
          XpAmount(xpAmount) {}

    int32_t Stage = 0;
    int32_t Chapter = 0;
    bool Victory = false;
    bool FirstVictory = false;
    int32_t GoldAmount = 0;
    int32_t XpAmount = 0;
};

/// The advertisement for double rewards was watched.
struct DoubleRewardForAdEvent : AbstractEvent {};

}  // namespace Tarnwick
