/*
 * Describes the requirement root as polymorphic, and the numeric requirement on top of it through
 * ARequirement, an alias of that root.
 */
#include "game_logic/requirements/shared/IRequirement.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void IRequirement::Describe(TypeBuilder<IRequirement> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void ANumericUnlockRequirement::Describe(TypeBuilder<ANumericUnlockRequirement> type) {
    type.Base<ARequirement>().Fields(FIELD(Condition), FIELD(Value));
}

}  // namespace Tarnwick
