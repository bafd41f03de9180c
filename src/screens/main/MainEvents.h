// The home screen's events. Its view, panels and controller fire them on the screen's bus; MainState turns each into
// navigation or a flow.
#pragma once

#include "game/launch/BattleLaunchParameters.h"
#include "game/launch/EndGameParameters.h"
#include "game_logic/player_profile/shared/ProgressMode.h"
#include "game_logic/rewards/shared/Reward.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

/// The battle button's press.
struct StartBattleEvent : AbstractEvent {
    Ref<Tarnwick::BattleLaunchParameters> BattleLaunchParameters;
};

/// The resume dialog's answer on a battle left unfinished by an earlier run.
struct ResolveUnfinishedBattleEvent : AbstractEvent {
    bool ContinueBattle = false;
    Ref<Tarnwick::BattleLaunchParameters> BattleLaunchParameters;
};

struct OpenStageSelectionEvent : AbstractEvent {
    explicit OpenStageSelectionEvent(ProgressMode selectedMode = ProgressMode::Base) : SelectedMode(selectedMode) {}

    ProgressMode SelectedMode{};
};

/// The levels gained since the last home screen, with what they pay.
struct LevelUpEvent : AbstractEvent {
    LevelUpEvent(int32_t maxLevel, Ref<Tarnwick::Reward> rewards) : MaxLevel(maxLevel), Rewards(std::move(rewards)) {}

    int32_t MaxLevel = 0;
    Ref<Tarnwick::Reward> Rewards;
};

/// Switches the chapter visualization between the base and the hell progression.
struct ChangeModeEvent : AbstractEvent {};
struct OpenIdleEvent : AbstractEvent {};
struct InboxOpenEvent : AbstractEvent {};
struct ElementalDungeonsOpenEvent : AbstractEvent {};
struct JoyrideOpenEvent : AbstractEvent {};

}  // namespace Tarnwick
