/*
 * Lists the fields of the building messages for the type system and registers requests and results
 * in one call; LoadBuildingsRequest has no fields and is registered without a Describe of its own.
 */
#include "game_logic/buildings/shared/BuildingMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void LoadBuildingsResult::Describe(TypeBuilder<LoadBuildingsResult> type) {
    type.Base<Result>().Fields(FIELD(BuildingEntities), FIELD(HotfixCurrency));
}

void LevelUpBuildingRequest::Describe(TypeBuilder<LevelUpBuildingRequest> type) {
    type.Fields(FIELD(BuildingId));
}

void LevelUpBuildingResult::Describe(TypeBuilder<LevelUpBuildingResult> type) {
    type.Base<Result>().Fields(FIELD(buildingEntity));
}

void RegisterBuildingMessages() {
    RegisterTypes<LoadBuildingsRequest, LoadBuildingsResult, LevelUpBuildingRequest, LevelUpBuildingResult>();
}

}  // namespace Tarnwick
