// How server code gives a player skins.
#pragma once

#include <vector>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/PlayerTable.h"
#include "game_logic/skins/shared/SkinMessages.h"

namespace Tarnwick {

using ISkinWardrobeRepository = PlayerTable<SkinWardrobe>;

class ISkinHandler : public virtual Object {
public:
    /// Passes over those that the player owns, saves and tells the client.
    virtual void AddSkins(const ActionContext& context, const std::vector<int64_t>& skinDefinitionIds) = 0;
};

}  // namespace Tarnwick
