// The actions of the building service.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "runtime/Object.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct LoadBuildingsRequest : Object {};

struct LoadBuildingsResult : Result {
    std::vector<Ref<IBuildingEntity>> BuildingEntities;
    Transactions HotfixCurrency{};  // The refund that a player's first load pays.

    static void Describe(TypeBuilder<LoadBuildingsResult> type);
};

struct LevelUpBuildingRequest : Object {
    int64_t BuildingId = 0;  // Of the record, not of the definition.

    static void Describe(TypeBuilder<LevelUpBuildingRequest> type);
};

struct LevelUpBuildingResult : Result {
    Ref<IBuildingEntity> buildingEntity;

    static void Describe(TypeBuilder<LevelUpBuildingResult> type);
};

namespace BuildingServiceConstants {
inline constexpr uint8_t SERVICE_ID = 90;
inline constexpr ServiceAction<LoadBuildingsRequest, LoadBuildingsResult> LOAD_BUILDINGS{SERVICE_ID, 1};
inline constexpr ServiceAction<LevelUpBuildingRequest, LevelUpBuildingResult> LEVEL_UP_BUILDING{SERVICE_ID, 2};
}  // namespace BuildingServiceConstants

void RegisterBuildingMessages();

}  // namespace Tarnwick
