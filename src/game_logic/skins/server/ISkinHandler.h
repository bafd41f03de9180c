// How server code gives a player skins.
#pragma once

#include <vector>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/skins/shared/SkinMessages.h"

namespace Tarnwick {

/// Each player's wardrobe: one record for each player.
class SkinWardrobeDataRepository final : public PlayerTable<SkinWardrobe> {
public:
    SkinWardrobeDataRepository() : PlayerTable("SkinWardrobeData") {}

    Ref<SkinWardrobe> GetDataByUserId(int64_t userId) const { return FirstOfUser(userId); }
    /// An empty wardrobe that wears the skin of id 1 until the caller gives it the game's base skin. Not saved.
    Ref<SkinWardrobe> AddNew(int64_t userId) {
        const auto wardrobe = PlayerTable::AddNew(userId);
        wardrobe->Equipped = 1;
        return wardrobe;
    }
};
using ISkinWardrobeRepository = SkinWardrobeDataRepository;

class ISkinHandler : public virtual Object {
public:
    /// Passes over those that the player owns, saves and tells the client.
    virtual void AddSkins(const ActionContext& context, const std::vector<int64_t>& skinDefinitionIds) = 0;
};

}  // namespace Tarnwick
