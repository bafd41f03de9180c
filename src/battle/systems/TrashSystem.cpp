#include "battle/systems/TrashSystem.h"

#include "battle/factories/GamePoolManager.h"
#include "battle/hud/HealthBar.h"
#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"

namespace Tarnwick {

TrashSystem::TrashSystem(IRunContext& context, IGamePoolManager& poolManager)
    : AEntitySystem(context), poolManager(poolManager), destroyed(Manager()) {
    entitiesToTrash.reserve(1024);
}

void TrashSystem::Run() {
    auto& visuals = Manager().GetListFor<AVisualComponent>();
    auto& anchors = Manager().GetListFor<HealthBarAnchorComponent>();
    destroyed.Run([&](int32_t entityId, DestroyedComponent&) {
        entitiesToTrash.push_back(entityId);
        if (const auto* visual = visuals.Find(entityId); visual && *visual) poolManager.Despawn(*visual);
        if (const auto* anchor = anchors.Find(entityId)) {
            if (const auto bar = As<HealthBar>(anchor->healthBar)) poolManager.Despawn(bar);
        }
    });
    Manager().DeleteEntities(entitiesToTrash);
    entitiesToTrash.clear();
}

}  // namespace Tarnwick
