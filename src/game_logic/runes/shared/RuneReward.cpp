/*
 * Describes the fields of a rune reward to the type system.
 */
#include "game_logic/runes/shared/RuneReward.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void RuneReward::Describe(TypeBuilder<RuneReward> type) {
    type.Fields(FIELD(RuneDefinitionId), FIELD(Tier), FIELD(Amount));
}

}  // namespace Tarnwick
