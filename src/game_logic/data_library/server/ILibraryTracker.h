// Opens the records of the player's library as other features report progress.
#pragma once

#include <vector>

#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/stage/shared/StageRecords.h"

namespace Tarnwick {

class ILibraryTracker : public virtual Object {
public:
    virtual void EvaluateLevelUp(const ActionContext& context, int32_t playerLevel) = 0;
    /// From a finished battle: the enemies killed, and the abilities taken. `oldAbilityLevels` comes from clients
    /// older than the abilities map, and is used when it is not empty.
    virtual void EvaluateStageResult(const ActionContext& context, const CountsById& oldAbilityLevels,
                                     const AbilitiesByTree& abilities, const CountsById& enemyKills) = 0;
    /// A building's level granted these ability trees.
    virtual void EvaluateBuildingUnlockAbilityTree(const ActionContext& context,
                                                   const std::vector<int64_t>& abilityTreeIds) = 0;
};

}  // namespace Tarnwick
