// The skin wardrobe: which hero skins a player owns and wears, and the actions of the skin service.
#pragma once

#include <cstdint>
#include <vector>

#include "communication/Result.h"
#include "communication/ServiceAction.h"
#include "data/version_contents/SerializableObject.h"
#include "runtime/TypeFwd.h"

namespace Tarnwick {

struct SkinWardrobe : SerializableObjectWithId {
    int64_t UserId = 0;
    int64_t Equipped = 0;        // A skin definition's id: the base skin or an owned one.
    std::vector<int64_t> Owned;  // In the order added, without repeats.

    static void Describe(TypeBuilder<SkinWardrobe> type);
};

using ISkinWardrobe = SkinWardrobe;

/// The whole wardrobe after the server gave skins on the player's behalf.
struct SkinUpdateDataContext : IContextData {
    Ref<ISkinWardrobe> playerWardrobe;

    static void Describe(TypeBuilder<SkinUpdateDataContext> type);
};

struct LoadWardrobeResult : Result {
    Ref<ISkinWardrobe> playerWardrobe;

    static void Describe(TypeBuilder<LoadWardrobeResult> type);
};

struct EquipSkinRequest : Object {
    int64_t SkinId = 0;

    static void Describe(TypeBuilder<EquipSkinRequest> type);
};

struct AddSkinsRequest : Object {
    std::vector<int64_t> SkinsToAdd;

    static void Describe(TypeBuilder<AddSkinsRequest> type);
};

namespace SkinWardrobeServiceConstants {
inline constexpr uint8_t SERVICE_ID = 42;
inline constexpr ServiceAction<void, LoadWardrobeResult> LOAD_WARDROBE{SERVICE_ID, 1};
inline constexpr ServiceAction<EquipSkinRequest, LoadWardrobeResult> EQUIP_SKIN{SERVICE_ID, 2};
inline constexpr ServiceAction<AddSkinsRequest, LoadWardrobeResult> ADD_SKINS{SERVICE_ID, 3};
}  // namespace SkinWardrobeServiceConstants

void RegisterSkinMessages();

}  // namespace Tarnwick
