// The last system of every frame: it gives the objects of the entities marked for deletion back to their pools, then
// deletes the entities all at once.
#pragma once

#include <vector>

#include "battle/world/Fwd.h"
#include "data/assets/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class TrashSystem final : public AEntitySystem, public virtual IECSService {
public:
    TrashSystem(IRunContext& context, IGamePoolManager& poolManager);

    void Run() override;

private:
    /// About a twentieth of a packed field's bars.
    static constexpr int32_t BarsDespawnedPerFrame = 24;

    IGamePoolManager& poolManager;
    QueryView<DestroyedComponent> destroyed;
    /// Kept between frames, so that a frame allocates nothing.
    std::vector<int32_t> entitiesToTrash;
    /// Their visuals, despawned together once the bars are hidden.
    std::vector<Poolable*> visualsToDespawn;
};

}  // namespace Tarnwick
