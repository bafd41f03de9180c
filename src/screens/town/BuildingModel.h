// One building of the town as the screens see it: its definition, the player's record of it and the scene pieces
// that show it. The town screen makes one for each building and keeps them; the town's widgets and the detail window
// read them. The level reads through to the record and the prices are worked out anew on each call.
#pragma once

#include <cstdint>

#include "game_logic/currency/shared/Currency.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "runtime/Object.h"

namespace Tarnwick {

class BuildingVisual;
class BuildingWidget;
class ObjectRenderer;

class BuildingModel final : public Object {
public:
    Ref<IBuildingDefinition> Definition;
    Ref<IBuildingEntity> Entity;
    bool IsUnlocked = false;
    bool IsSelected = false;
    /// The camera and object root that film the building for the town.
    Ref<ObjectRenderer> Renderer;
    Ref<BuildingVisual> Visual;
    Ref<BuildingWidget> Widget;

    /// The record's level; 0 while the building is not built.
    int32_t Level() const;
    /// The price of the level-up from `level` to the next, as the server charges it.
    Transactions BuildPriceOnLevel(int32_t level) const;
    /// What the next level-up costs.
    Transactions GetCurrentBuildPrice() const { return BuildPriceOnLevel(Level()); }
    /// All the level-ups from 0 up to `level` together, one entry for each currency of the base price. A negative
    /// level counts as 0.
    Transactions CummulativeBuildPrice(int32_t level) const;
};

}  // namespace Tarnwick
