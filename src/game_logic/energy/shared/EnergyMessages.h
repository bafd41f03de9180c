// The energy deals of the data, the energy info that the server hands out, and the actions of the energy service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/Selection.h"
#include "game_logic/currency/shared/Currency.h"
#include "game_logic/statistics/shared/Statistics.h"
#include "runtime/DateTime.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

/// A rung of the daily ladder of energy purchases, offered when the player has bought `BoughtRequirement` today.
/// Its `Name` forms the analytics cause "refill_" and the name.
struct EnergyDealDefinition : VersionContentDefinition {
    Transactions InGamePrice;
    int32_t BoughtRequirement = 0;
    int32_t EnergyAmount = 0;
    StatisticDefinitionSelection StatisticDefinition;  // Raised by 1 on each purchase.

    static void Describe(TypeBuilder<EnergyDealDefinition> type);
};

using IEnergyDealDefinition = EnergyDealDefinition;

/// What the client needs to count down to the next point. All zero by default.
struct EnergyInfo {
    int32_t currentEnergy = 0;
    int32_t maxEnergy = 0;
    int64_t rechargeTimePerPoint = 0;  // In seconds.
    DateTime nextUpdate{};             // Server time at which the next point is due.

    static void Describe(TypeBuilder<EnergyInfo> type);
};

/// The wallet's energy after another feature added some on the player's behalf.
struct EnergyChangeContextData : IContextData {
    int32_t CurrentEnergy = 0;

    static void Describe(TypeBuilder<EnergyChangeContextData> type);
};

/// The energy after another feature spent some; without info when the player has no energy record.
struct EnergyInfoContextData : IContextData {
    std::optional<EnergyInfo> EnergyData;
    int32_t CurrentEnergy = 0;

    static void Describe(TypeBuilder<EnergyInfoContextData> type);
};

struct LoadEnergyResult : Result {
    EnergyInfo energyInfo{};
    Ref<IEnergyDealDefinition> definition;  // Today's deal, or none.
    int32_t currentEnergy = 0;

    static void Describe(TypeBuilder<LoadEnergyResult> type);
};

struct GetEnergyDealRequest : Object {};

struct GetEnergyDealResult : Result {
    Ref<IEnergyDealDefinition> definition;

    static void Describe(TypeBuilder<GetEnergyDealResult> type);
};

struct GetEnergyInfoRequest : Object {};

struct GetEnergyInfoResult : Result {
    EnergyInfo energyInfo{};
    int32_t currentEnergy = 0;

    static void Describe(TypeBuilder<GetEnergyInfoResult> type);
};

struct RemoveEnergyRequest : Object {
    int32_t amount = 0;
    std::string cause;
    std::string subCause;

    static void Describe(TypeBuilder<RemoveEnergyRequest> type);
};

struct RemoveEnergyResult : Result {
    EnergyInfo refreshedInfo{};

    static void Describe(TypeBuilder<RemoveEnergyResult> type);
};

struct AddEnergyRequest : Object {
    int32_t amount = 0;
    bool newVersion = true;  // Not read.

    static void Describe(TypeBuilder<AddEnergyRequest> type);
};

struct AddEnergyResult : Result {
    int32_t currentEnergy = 0;

    static void Describe(TypeBuilder<AddEnergyResult> type);
};

struct BuyEnergyRequest : Object {};

struct BuyEnergyResult : Result {
    EnergyInfo refreshedInfo{};

    static void Describe(TypeBuilder<BuyEnergyResult> type);
};

namespace EnergyManagementServiceConstants {
inline constexpr uint8_t SERVICE_ID = 32;
inline constexpr ServiceAction<void, LoadEnergyResult> LOAD{SERVICE_ID, 1};
inline constexpr ServiceAction<GetEnergyDealRequest, GetEnergyDealResult> GET_DEAL{SERVICE_ID, 2};
inline constexpr ServiceAction<GetEnergyInfoRequest, GetEnergyInfoResult> GET_ENERGY_INFO{SERVICE_ID, 3};
inline constexpr ServiceAction<RemoveEnergyRequest, RemoveEnergyResult> REMOVE_ENERGY{SERVICE_ID, 4};
inline constexpr ServiceAction<AddEnergyRequest, AddEnergyResult> ADD_ENERGY{SERVICE_ID, 5};
inline constexpr ServiceAction<BuyEnergyRequest, BuyEnergyResult> BUY_ENERGY{SERVICE_ID, 6};
inline constexpr ServiceAction<BuyEnergyRequest, BuyEnergyResult> BUY_ENERGY_WITH_AD{SERVICE_ID, 7};

inline constexpr auto CANNOT_SUBTRACT = "Cannot subtract energy.";
/// The only amount that the debug addition grants.
inline constexpr int32_t CHEAT_AMOUNT = 30;
}  // namespace EnergyManagementServiceConstants

/// The day by which the deals bought are counted: the local calendar's day of a moment of the shared clock. The count
/// starts again with each such day.
DateTime EnergyDealsDay(DateTime now);

void RegisterEnergyMessages();

}  // namespace Tarnwick
