// Opens the records of the player's library as other features report progress.
#pragma once

#include "game_logic/hosting/server/ActionContext.h"

namespace Tarnwick {

class ILibraryTracker : public virtual Object {
public:
    virtual void EvaluateLevelUp(const ActionContext& context, int32_t playerLevel) = 0;
};

}  // namespace Tarnwick
