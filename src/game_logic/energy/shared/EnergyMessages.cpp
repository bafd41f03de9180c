/*
 * Describes the fields of the energy definitions and messages to the type system, registers those
 * types, and defines the day by which purchases are counted. A field added to one of these structs
 * needs its entry in the matching Describe as well.
 */
#include "game_logic/energy/shared/EnergyMessages.h"

#include "data/version_contents/DefinitionTypes.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {

// `Name`, which the purchase cause uses, isn't a field of this struct and so comes with the base.
void EnergyDealDefinition::Describe(TypeBuilder<EnergyDealDefinition> type) {
    type.Base<VersionContentDefinition>().Fields(FIELD(InGamePrice), FIELD(BoughtRequirement), FIELD(EnergyAmount),
                                                 FIELD(StatisticDefinition));
}

void EnergyInfo::Describe(TypeBuilder<EnergyInfo> type) {
    type.Fields(FIELD(currentEnergy), FIELD(maxEnergy), FIELD(rechargeTimePerPoint), FIELD(nextUpdate));
}

void EnergyChangeContextData::Describe(TypeBuilder<EnergyChangeContextData> type) {
    type.Fields(FIELD(CurrentEnergy));
}

void EnergyInfoContextData::Describe(TypeBuilder<EnergyInfoContextData> type) {
    type.Fields(FIELD(EnergyData), FIELD(CurrentEnergy));
}

void LoadEnergyResult::Describe(TypeBuilder<LoadEnergyResult> type) {
    type.Base<Result>().Fields(FIELD(energyInfo), FIELD(definition), FIELD(currentEnergy));
}

void GetEnergyDealResult::Describe(TypeBuilder<GetEnergyDealResult> type) {
    type.Base<Result>().Fields(FIELD(definition));
}

void GetEnergyInfoResult::Describe(TypeBuilder<GetEnergyInfoResult> type) {
    type.Base<Result>().Fields(FIELD(energyInfo), FIELD(currentEnergy));
}

void RemoveEnergyRequest::Describe(TypeBuilder<RemoveEnergyRequest> type) {
    type.Fields(FIELD(amount), FIELD(cause), FIELD(subCause));
}

void RemoveEnergyResult::Describe(TypeBuilder<RemoveEnergyResult> type) {
    type.Base<Result>().Fields(FIELD(refreshedInfo));
}

void AddEnergyRequest::Describe(TypeBuilder<AddEnergyRequest> type) {
    type.Fields(FIELD(amount), FIELD(newVersion));
}

void AddEnergyResult::Describe(TypeBuilder<AddEnergyResult> type) {
    type.Base<Result>().Fields(FIELD(currentEnergy));
}

void BuyEnergyResult::Describe(TypeBuilder<BuyEnergyResult> type) {
    type.Base<Result>().Fields(FIELD(refreshedInfo));
}

// Marks the moment as UTC before converting, so that the local offset is applied to it, then drops
// the time of day. At UTC+2, 22:30 UTC on the 1st is 00:30 on the 2nd and counts for the 2nd.
DateTime EnergyDealsDay(DateTime now) {
    return now.WithKind(DateTimeKind::Utc).ToLocalTime().Date();
}

// The deal is registered as a definition, the others as plain types. The empty requests are listed
// too, though they have no Describe of their own.
void RegisterEnergyMessages() {
    RegisterDefinitions<EnergyDealDefinition>();
    RegisterTypes<EnergyInfo, EnergyChangeContextData, EnergyInfoContextData, LoadEnergyResult, GetEnergyDealRequest,
                  GetEnergyDealResult, GetEnergyInfoRequest, GetEnergyInfoResult, RemoveEnergyRequest,
                  RemoveEnergyResult, AddEnergyRequest, AddEnergyResult, BuyEnergyRequest, BuyEnergyResult>();
}

}  // namespace Tarnwick
