/*
 * Describes the fields of the wardrobe record, its requests and its answers to the type system.
 * SkinWardrobe and LoadWardrobeResult also name their base type. RegisterSkinMessages registers
 * the context data type alone; the other types are described here but not registered by it.
 */
#include "game_logic/skins/shared/SkinMessages.h"

#include "runtime/TypeInfo.h"

namespace Tarnwick {

void SkinWardrobe::Describe(TypeBuilder<SkinWardrobe> type) {
    type.Base<SerializableObjectWithId>().Fields(FIELD(UserId), FIELD(Equipped), FIELD(Owned));
}

void SkinUpdateDataContext::Describe(TypeBuilder<SkinUpdateDataContext> type) {
    type.Fields(FIELD(playerWardrobe));
}

void LoadWardrobeResult::Describe(TypeBuilder<LoadWardrobeResult> type) {
    type.Base<Result>().Fields(FIELD(playerWardrobe));
}

void EquipSkinRequest::Describe(TypeBuilder<EquipSkinRequest> type) {
    type.Fields(FIELD(SkinId));
}

void AddSkinsRequest::Describe(TypeBuilder<AddSkinsRequest> type) {
    type.Fields(FIELD(SkinsToAdd));
}

void RegisterSkinMessages() {
    RegisterTypes<SkinUpdateDataContext>();
}

}  // namespace Tarnwick
