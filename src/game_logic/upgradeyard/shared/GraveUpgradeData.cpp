/*
 * Describes the fields of the upgrade yard's saved record and its bonus values to the runtime type
 * system, and registers the record type.
 */
#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void UpgradeValueData::Describe(TypeBuilder<UpgradeValueData> type) {
    type.Fields(FIELD(definition), FIELD(value), FIELD(level).NeverNegative());
}

void GraveUpgradeData::Describe(TypeBuilder<GraveUpgradeData> type) {
    // Reshuffles is the one count here without the NeverNegative mark, so code that reads it has
    // no such rule to lean on.
    type.Base<SerializableObjectWithId>().Fields(FIELD(PaidLevels).NeverNegative(), FIELD(CurrentLevel).NeverNegative(),
                                                 FIELD(FreePulls).NeverNegative(), FIELD(Reshuffles),
                                                 FIELD(ReshufflesForAdFinished).NeverNegative(), FIELD(UpgradeValues),
                                                 FIELD(ChosenBonuses), FIELD(UserId));
}

void RegisterGraveUpgradeData() {
    RegisterTypes<GraveUpgradeData>();
}

}  // namespace Tarnwick
