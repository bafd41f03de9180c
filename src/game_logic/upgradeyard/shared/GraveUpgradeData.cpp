#include "game_logic/upgradeyard/shared/GraveUpgradeData.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void UpgradeValueData::Describe(TypeBuilder<UpgradeValueData> type) {
    type.Fields(FIELD(definition), FIELD(value), FIELD(level));
}

void GraveUpgradeData::Describe(TypeBuilder<GraveUpgradeData> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(PaidLevels), FIELD(CurrentLevel), FIELD(FreePulls),
                                                 FIELD(Reshuffles), FIELD(ReshufflesForAdFinished),
                                                 FIELD(UpgradeValues), FIELD(ChosenBonuses), FIELD(UserId));
}

void RegisterGraveUpgradeData() {
    RegisterTypes<GraveUpgradeData>();
}

}  // namespace Tarnwick
