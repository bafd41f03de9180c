/*
 * Describes what minigames store about a player. The base is polymorphic, with a discriminator to
 * tell its kinds apart, and the concrete Gates type is registered.
 */
#include "game_logic/settings/shared/MinigameUserData.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void IMinigameUserData::Describe(TypeBuilder<IMinigameUserData> type) {
    type.Base<SerializableObject>().Polymorphic(Discriminator::TypeAndKind);
}

void GatesMinigameUserData::Describe(TypeBuilder<GatesMinigameUserData> type) {
    type.Base<IMinigameUserData>().Fields(FIELD(UsedStages));
}

void RegisterMinigameUserData() {
    RegisterTypes<GatesMinigameUserData>();
}

}  // namespace Tarnwick
