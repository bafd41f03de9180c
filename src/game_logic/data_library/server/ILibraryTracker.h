// Discovers the records of the player's library and counts their kills, inside the actions of the features that
// report progress: stages, gear, the profile, buildings and the library itself.
#pragma once

#include <vector>

#include "game_logic/gear/shared/GearRecords.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/stage/shared/StageRecords.h"

namespace Tarnwick {

class ILibraryTracker : public virtual Object {
public:
    /// From a finished battle: the enemies killed, and the abilities taken. `oldAbilityLevels` comes from clients
    /// older than the abilities map, and is used when it is not empty.
    virtual void EvaluateStageResult(const ActionContext& context, const CountsById& oldAbilityLevels,
                                     const AbilitiesByTree& abilities, const CountsById& enemyKills) = 0;
    /// While a stage loads: works out what the game data alone decides of its result, so that finishing the stage
    /// does not. The next evaluation of a stage result uses it, and drops it.
    virtual void PrepareForStage() = 0;
    /// A piece of gear was put on; a weapon discovers its record.
    virtual void EvaluateGearEquip(const ActionContext& context, const IGearItem& equippedGear) = 0;
    /// After any grant of experience, with the level that the player has now.
    virtual void EvaluateLevelUp(const ActionContext& context, int32_t playerLevel) = 0;
    /// The skills that the player's progression and buildings unlock.
    virtual void EvaluateProgressionUnlock(const ActionContext& context) = 0;
    /// A building's level granted these ability trees.
    virtual void EvaluateBuildingUnlockAbilityTree(const ActionContext& context,
                                                   const std::vector<int64_t>& abilityTreeIds) = 0;
};

}  // namespace Tarnwick
