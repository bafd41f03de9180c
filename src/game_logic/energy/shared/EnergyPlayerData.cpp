/*
 * Describes the player's energy record to the type system and registers it, so that generic code
 * can work with its fields by description.
 */
#include "game_logic/energy/shared/EnergyPlayerData.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

// NeverNegative marks the amounts and the recharge time; the dates and UserId go without it.
void EnergyPlayerData::Describe(TypeBuilder<EnergyPlayerData> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(Energy).NeverNegative(), FIELD(MaxEnergy).NeverNegative(),
                                                 FIELD(RechargeTimePerPoint).NeverNegative(), FIELD(NextEnergyUpdate),
                                                 FIELD(EnergyTodayBought).NeverNegative(), FIELD(LastEnergyBought),
                                                 FIELD(UserId), FIELD(LastAdGrantWatch));
}

void RegisterEnergyPlayerData() {
    RegisterTypes<EnergyPlayerData>();
}

}  // namespace Tarnwick
