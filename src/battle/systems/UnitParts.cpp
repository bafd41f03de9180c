#include "battle/systems/UnitParts.h"

#include <algorithm>

#include "battle/visuals/UnitVisuals.h"
#include "platform/navigation/NavigationAgent.h"

namespace Tarnwick {

namespace {

/// How many units ahead a walk asks for a unit's memory; twice as far ahead it asks for the unit's entry, which lies by
/// entity id, as scattered as the units.
constexpr int32_t UnitsAhead = 8;

/// The line of a component that holds whether it is live, all that the walks read of a visual: the flag lies at the
/// end of the fields that every component has.
void PrefetchLiveness(const void* component) {
    constexpr size_t LivenessAt = 58;
    __builtin_prefetch(static_cast<const char*>(component) + LivenessAt);
}

}  // namespace

UnitParts::UnitParts(const Object& owner, ComponentList<AVisualComponent>& visuals, int32_t entityCapacity) {
    // Every entry made now, as the battle loads: entries made as ids first came would touch their pages for the first
    // time inside battle frames, a fault for each.
    byId.resize(static_cast<size_t>(std::max(entityCapacity, 0)));
    visuals.OnRemoved.Add(&owner, [this](Entity entity) { Forget(entity); });
}

const UnitParts::Parts& UnitParts::Fill(int32_t entityId, AVisualComponent& visual) {
    if (static_cast<size_t>(entityId) >= byId.size()) byId.resize(static_cast<size_t>(entityId) + 1);
    Parts& parts = byId[entityId];
    parts = {
        .Visual = &visual,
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

void UnitParts::AskAhead(std::span<const int32_t> ids, int32_t at, bool withAgent) const {
    if (at < 0) return;
    const auto place = [this](int32_t entityId) {
        return static_cast<size_t>(entityId) < byId.size() ? &byId[entityId] : nullptr;
    };
    if (at + 2 * UnitsAhead < std::ssize(ids)) {
        if (const Parts* later = place(ids[at + 2 * UnitsAhead])) __builtin_prefetch(later);
    }
    if (at + UnitsAhead >= std::ssize(ids)) return;
    const Parts* unit = place(ids[at + UnitsAhead]);
    if (!unit || !unit->Visual) return;
    PrefetchLiveness(unit->Visual);
    if (unit->Transform) NavigationAgent::AskAhead(unit->Transform);
    if (withAgent && unit->Agent) unit->Agent->AskAhead();
}

void UnitParts::Forget(Entity entity) {
    if (static_cast<size_t>(entity.id) < byId.size()) byId[entity.id] = {};
}

}  // namespace Tarnwick
