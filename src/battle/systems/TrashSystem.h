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

    /// As many bodies going at once as a blast or a wave's end fells: their frame switches off that many figures.
    static constexpr int32_t CrowdGoing = 8;

private:
    /// About a twentieth of a packed field's bars.
    static constexpr int32_t BarsDespawnedPerFrame = 24;
    /// A frame's battle time at full speed; a pass within it of a crowd's going belongs to that frame.
    static constexpr float FrameSeconds = 1.0f / 60;

    IGamePoolManager& poolManager;
    QueryView<DestroyedComponent> destroyed;
    /// The battle time of the last pass that took a crowd's bodies away.
    float crowdGoneAt = -1;
    /// Kept between frames, so that a frame allocates nothing.
    std::vector<int32_t> entitiesToTrash;
    /// Their visuals, despawned together once the bars are hidden.
    std::vector<Poolable*> visualsToDespawn;
};

}  // namespace Tarnwick
