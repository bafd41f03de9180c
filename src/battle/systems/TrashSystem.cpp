#include "battle/systems/TrashSystem.h"

#include "battle/factories/GamePoolManager.h"
#include "battle/hud/HealthBar.h"
#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"

namespace Tarnwick {

TrashSystem::TrashSystem(IRunContext& context, IGamePoolManager& poolManager)
    : AEntitySystem(context), poolManager(poolManager), destroyed(Manager()) {
    entitiesToTrash.reserve(1024);
    visualsToDespawn.reserve(1024);
}

void TrashSystem::Run() {
    // Hidden bars go back a few a frame, but not in a frame that takes a crowd's bodies away, which switches off
    // their figures: they wait for the frames after it. A spawn that finds its pool empty still takes them back.
    if (Manager().GetListFor<DestroyedComponent>().Count() >= CrowdGoing) crowdGoneAt = TotalTime();
    if (crowdGoneAt < 0 || TotalTime() - crowdGoneAt >= FrameSeconds) poolManager.DespawnDue(BarsDespawnedPerFrame);
    auto& visuals = Manager().GetListFor<AVisualComponent>();
    auto& anchors = Manager().GetListFor<HealthBarAnchorComponent>();
    destroyed.Run([&](int32_t entityId, DestroyedComponent&) {
        entitiesToTrash.push_back(entityId);
        // Taken as they stand: the visual lives to the frame's end, even once its component is removed.
        if (const auto* visual = visuals.Find(entityId); visual && *visual) {
            visualsToDespawn.push_back(visual->GetEvenIfDestroyed());
        }
        if (const auto* anchor = anchors.Find(entityId)) {
            // A bar plays no part in the battle: hidden now, it goes back over the next frames, so that a crowd that
            // falls together does not switch off all of its bars in one frame.
            if (const auto bar = As<HealthBar>(anchor->healthBar)) {
                bar->Hide();
                poolManager.DespawnSoon(bar);
            }
        }
    });
    poolManager.Despawn(visualsToDespawn);
    visualsToDespawn.clear();
    Manager().DeleteEntities(entitiesToTrash);
    entitiesToTrash.clear();
}

}  // namespace Tarnwick
