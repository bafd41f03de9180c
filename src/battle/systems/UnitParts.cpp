#include "battle/systems/UnitParts.h"

#include <algorithm>

#include "battle/visuals/UnitVisuals.h"

namespace Tarnwick {

UnitParts::UnitParts(const Object& owner, ComponentList<AVisualComponent>& visuals, int32_t entityCapacity) {
    byId.reserve(static_cast<size_t>(std::max(entityCapacity, 0)));
    visuals.OnRemoved.Add(&owner, [this](Entity entity) { Forget(entity); });
}

const UnitParts::Parts& UnitParts::Fill(int32_t entityId, AVisualComponent& visual) {
    if (static_cast<size_t>(entityId) >= byId.size()) byId.resize(static_cast<size_t>(entityId) + 1);
    Parts& parts = byId[entityId];
    parts = {
        .Visual = &static_cast<const Object&>(visual),
        .Agent = visual.NavAgent.Get(),
        .Transform = visual.MyTransform.Get(),
        .Body = visual.Rigidbody.Get(),
        .Mover = visual.CharController.Get(),
        .HasPhysics = visual.HasPhysics,
        .SlowTurning = visual.SlowTurning,
        .IsEnemy = Is<EnemyVisualComponent>(&visual),
    };
    return parts;
}

void UnitParts::Forget(Entity entity) {
    if (static_cast<size_t>(entity.id) < byId.size()) byId[entity.id] = {};
}

}  // namespace Tarnwick
