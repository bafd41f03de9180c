/*
 * Names the fields that carry pity counters in a load result and in change data, and registers
 * both types with the runtime.
 */
#include "game_logic/rewards/shared/PityMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void LoadPityEntityResult::Describe(TypeBuilder<LoadPityEntityResult> type) {
    type.Base<Result>().Fields(FIELD(PityEntities));
}

void PityChangeContextData::Describe(TypeBuilder<PityChangeContextData> type) {
    type.Fields(FIELD(PityEntities));
}

void RegisterPityMessages() {
    RegisterTypes<LoadPityEntityResult, PityChangeContextData>();
}

}  // namespace Tarnwick
