// The client's cache of the player's buildings, and the features that they unlock.
#pragma once

#include <optional>

#include "communication/IApi.h"
#include "game_logic/buildings/shared/BuildingMessages.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IBuildingApi : public virtual IApi {
public:
    /// Also has the server make the records that the player lacks. A failure changes no cache.
    virtual Task<Ref<LoadBuildingsResult>> Load() = 0;

    /// None when there is no such record.
    virtual Ref<IBuildingEntity> TryGetBuilding(int64_t definitionId) const = 0;
    virtual const BuildingMap& GetAllBuildings() const = 0;
    /// The tree that lists each ability; of two, the later one.
    virtual const OrderedMap<int64_t, Ref<IAbilityTreeDefinition>>& AbilityIdToTreeId() const = 0;

    /// Sends nothing when the wallet cannot pay.
    virtual Task<Ref<LevelUpBuildingResult>> LevelUpBuilding(int64_t definitionId) = 0;

    virtual bool IsUnlocked(const UnlockableEnum& feature) const = 0;
    virtual bool IsUnlockableByBuilding(const UnlockableEnum& feature) const = 0;
};

/// The version content and the currency API must be in the common locator.
Ref<IBuildingApi> MakeBuildingApi();

namespace BuildingDefinitionExtensions {
/// What it costs to leave that level. Empty, and logged, when the price's formula is missing.
Transactions BuildPriceOnLevel(const IBuildingDefinition& definition, int32_t level);
/// The feature that the building unlocks from level 1 on.
std::optional<Unlockable> TryGetUnlockableFeatureId(const IBuildingDefinition& definition);
}  // namespace BuildingDefinitionExtensions

}  // namespace Tarnwick
