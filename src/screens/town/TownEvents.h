// What the town's widgets and buttons ask of the town screen and of the building detail window. A component fires
// one on the event bus that its displayable handed it; the displayable's listener answers it.
#pragma once

#include <cstdint>

#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "runtime/OrderedMap.h"
#include "ui/navigation/EventBuilder.h"

namespace Quorvel {
class Transform;
}  // namespace Quorvel

namespace Tarnwick {

class BuildingModel;
class CollectionTarget;

/// The town's buildings by the id of their definition, in the building API's order.
using BuildingModelMap = OrderedMap<int64_t, Ref<BuildingModel>>;

/// Raise the building one level. Fired by an upgrade button only when the wallet can pay.
struct LevelUpBuildingEvent : AbstractEvent {
    Ref<BuildingModel> Building;
    /// Where the spent currency starts its flight: the button's price icon.
    Ref<Transform> CurrencyAnimationSource;
    /// Where it lands; none skips the flight.
    Ref<CollectionTarget> CurrencyAnimationTarget;
};

/// Show a building's details. Fired by the detail button of a building that is unlocked; it is also the detail
/// window's transition data.
struct OpenBuildingDetailEvent : AbstractEvent {
    BuildingModelMap BuildingModels;
    Ref<BuildingModel> Building;
};

/// Show what one level of a battle-bonus building brings.
struct OpenLevelDetailEvent : AbstractEvent {
    /// Counted from 1.
    int32_t Level = 0;
    LevelUpBattleRewards Rewards;
};

}  // namespace Tarnwick
