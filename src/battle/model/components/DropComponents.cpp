/*
 * Builds and merges the state behind loot: the limits on what a unit may drop, the landing place
 * of a scattered drop, and the pools that meter drops out. Limits merge through set unions, a
 * landing place is drawn at random once, at construction, and a pool turns its settings into drop
 * stats up front.
 */
#include "battle/model/components/DropComponents.h"

#include <numbers>

#include "platform/scene/Random.h"
#include "runtime/Errors.h"

namespace Tarnwick {

namespace {

// An absent set differs from an empty one, so the result stays absent only if both are. Absent
// with {A} gives {A}.
void Unite(std::optional<DropTypeSet>& stored, const std::optional<DropTypeSet>& added) {
    if (!added) return;
    if (!stored) stored.emplace();
    stored->Unite(*added);
}

DropItemStats CertainDrop(const Selection<IDropDefinition>& drop) {
    return drop.IsEmpty() ? DropItemStats() : DropItemStats(100, *drop.Get(), 1);
}

}  // namespace

DropTypeSet::DropTypeSet(std::initializer_list<DropType> types) {
    for (const DropType type : types) Add(type);
}

DropTypeSet::DropTypeSet(const std::vector<DropType>& types) {
    for (const DropType type : types) Add(type);
}

bool DropTypeSet::Contains(DropType type) const {
    const auto index = static_cast<size_t>(type);
    return index < Range && bits.test(index);
}

void DropTypeSet::Add(DropType type) {
    // A negative kind wraps to a huge index, so the one check below catches both ends.
    const auto index = static_cast<size_t>(type);
    if (index >= Range) throw ArgumentOutOfRangeException("type", "A drop kind past the set's range.");
    bits.set(index);
}

void LimitLootComponent::Combine(const LimitLootComponent& addition) {
    Unite(disabledLoot, addition.disabledLoot);
    Unite(allowedLoot, addition.allowedLoot);
    // The mark survives only if both limits carry it: one that counts as a kill makes the result
    // count.
    doesntCountAsKill &= addition.doesntCountAsKill;
}

static Vector3 DrawLanding(const LootsplosionStats& stats, Vector3 source, Vector3 player) {
    const float radius = GlobalRandom.Range(stats.RadiusMin, stats.RadiusMax);
    switch (stats.Direction) {
        case LootsplosionDirection::Angle: {
            // The sign is dropped so that the range below runs from low to high.
            const float spread = std::abs(stats.AngleDispersion);
            const float angle = (stats.Angle + GlobalRandom.Range(-spread, spread)) * std::numbers::pi_v<float> / 180;
            return source + Vector3(std::cos(angle), 0, std::sin(angle)) * radius;
        }
        case LootsplosionDirection::ToPlayer:
            // The drop never flies past the player: with a radius of 5 and a player 3 away, it
            // lands on the player.
            return Vector3::Distance(source, player) > radius ? source + (player - source).Normalized() * radius
                                                              : player;
        case LootsplosionDirection::Random: {
            // The sphere's z is discarded, so the flat direction can be shorter than 1 and the
            // radius is an upper bound: (0.6, 0, 0.8) with a radius of 5 lands 3 away.
            const Vector3 direction = GlobalRandom.OnUnitSphere();
            return source + Vector3(direction.x, 0, direction.y) * radius;
        }
    }
    return source;
}

// The drawn point goes through nearestOnMesh first and is flattened to height 0 afterwards, so the
// mesh's own height is not kept.
LootsplosionComponent::LootsplosionComponent(Ref<LootsplosionStats> stats, const Placement& source,
                                             const std::function<Vector3(Vector3)>& nearestOnMesh,
                                             Vector3 playerPosition, Ref<LootsplosionAnimationCurves> curves)
    : stats(stats),
      sourcePlacement(source),
      targetPlacement{nearestOnMesh(DrawLanding(*stats, source.position, playerPosition)).WithY(0), source.orientation},
      curves(std::move(curves)) {}

DropPoolState::DropPoolState(const DropPoolSettings& pool)
    : mapLimit(pool.MapDropLimit),
      pools(pool.Thresholds.size()),
      overflowDropThreshold(pool.OverflowDropThreshold),
      overFlowDropDefinition(CertainDrop(pool.OverflowDropDefinition)),
      globalMultiplier(pool.GlobalMultiplier) {
    // Filled in the order of the thresholds, so that settings and pools, which has one zeroed
    // entry for each, line up by index.
    for (const auto& item : pool.Thresholds) settings.emplace_back(item.Threshold, CertainDrop(item.DropDefinition));
}

}  // namespace Tarnwick
