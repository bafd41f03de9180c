// What the elemental dungeons screen's controls ask of it; the data with which a dungeon battle's result opens it is
// with the other records that screens hand each other.
#pragma once

#include "game/launch/BattleLaunchParameters.h"
#include "game/launch/EndGameParameters.h"
#include "game_logic/elemental_dungeons/client/ElementalDungeonsApi.h"
#include "ui/navigation/EventBuilder.h"

namespace Tarnwick {

struct BuyAttemptEvent : AbstractEvent {
    Ref<ElementalDungeonModel> Dungeon;
};

struct PlayDungeonEvent : AbstractEvent {
    Ref<ElementalDungeonModel> Dungeon;
    Ref<BattleLaunchParameters> LaunchParameters;
};

/// Opens a dungeon that the schedule keeps closed today, for its price.
struct OpenTabEvent : AbstractEvent {
    Ref<ElementalDungeonModel> Dungeon;
};

}  // namespace Tarnwick
