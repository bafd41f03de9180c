#include "battle/systems/UnitParts.h"

#include <algorithm>
#include <utility>

#include "battle/visuals/UnitVisuals.h"
#include "platform/navigation/NavigationAgent.h"

namespace Tarnwick {

namespace {

/// How many units ahead a walk asks for a unit's memory; twice as far ahead it asks for the unit's entry.
constexpr int32_t UnitsAhead = 8;

/// The line of a component that holds whether it is live, all that the walks read of a visual: the flag lies at the
/// end of the fields that every component has.
void PrefetchLiveness(const void* component) {
    constexpr size_t LivenessAt = 58;
    __builtin_prefetch(static_cast<const char*>(component) + LivenessAt);
}

}  // namespace

UnitParts::UnitParts(const Object& owner, ComponentList<AVisualComponent>& visuals, int32_t entityCapacity) {
    // Every entry made now, as the battle loads, one for each place that a list of the manager's entities can have:
    // entries made as lists grew would touch their pages for the first time inside battle frames, a fault for each.
    const auto capacity = static_cast<size_t>(std::max(entityCapacity, 0));
    byPosition.resize(capacity);
    entryOf.resize(capacity, -1);
    visuals.AddSelfContainedRemovalHandler(&owner, [this](Entity entity) { Forget(entity); });
}

const UnitParts::Parts& UnitParts::Fill(int32_t position, int32_t entityId, AVisualComponent& visual) {
    const auto grow = [](auto& values, int32_t index, auto blank) {
        if (static_cast<size_t>(index) >= values.size()) values.resize(static_cast<size_t>(index) + 1, blank);
    };
    grow(byPosition, position, Parts{});
    grow(entryOf, entityId, -1);
    Parts& parts = byPosition[position];
    // The place's former entity keeps no entry, and the entity none elsewhere.
    if (parts.EntityId >= 0 && parts.EntityId != entityId) entryOf[parts.EntityId] = -1;
    if (const int32_t before = entryOf[entityId]; before >= 0 && before != position) byPosition[before] = {};
    entryOf[entityId] = position;
    parts = {
        .Visual = &visual,
        .Agent = visual.NavAgent.Get(),
        .Transform = visual.MyTransform.Get(),
        .Body = visual.Rigidbody.Get(),
        .Mover = visual.CharController.Get(),
        .EntityId = entityId,
        .HasPhysics = visual.HasPhysics,
        .SlowTurning = visual.SlowTurning,
        .IsEnemy = Is<EnemyVisualComponent>(&visual),
    };
    return parts;
}

void UnitParts::AskAhead(int32_t at, bool withAgent) const {
    if (at < 0) return;
    const auto size = std::ssize(byPosition);
    if (at + 2 * UnitsAhead < size) __builtin_prefetch(&byPosition[at + 2 * UnitsAhead]);
    if (at + UnitsAhead >= size) return;
    const Parts& unit = byPosition[at + UnitsAhead];
    if (!unit.Visual) return;
    PrefetchLiveness(unit.Visual);
    if (unit.Transform) NavigationAgent::AskAhead(unit.Transform);
    if (withAgent && unit.Agent) unit.Agent->AskAhead();
}

void UnitParts::Forget(Entity entity) {
    if (static_cast<size_t>(entity.id) >= entryOf.size()) return;
    const int32_t at = std::exchange(entryOf[entity.id], -1);
    if (at >= 0) byPosition[at] = {};
}

}  // namespace Tarnwick
