/*
 * Joining a formation adds a slot component to the minion, and each run works out the slot's
 * target again from the owner's placement. Swarm slots keep an offset fixed at the join, while
 * circling and familiar slots go by their order and by a tally per stats in a formation component.
 * Run advances the formations' clocks before it visits the members, so that the minions circling
 * one owner read the same time. Circling minions and familiars also get a velocity, which the
 * movement system turns into displacement.
 */
#include "battle/systems/MinionFormationSystem.h"

#include <algorithm>

#include "battle/model/BattleServices.h"
#include "battle/visuals/UnitVisuals.h"
#include "framework/logging/Log.h"
#include "platform/math/Quaternion.h"

namespace Tarnwick {

namespace {

constexpr float DegreesPerRadian = 57.29578f;

Vector3 Turned(Vector3 vector, float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::Up) * vector;
}

}  // namespace

MinionFormationSystem::MinionFormationSystem(IRunContext& context, IPlayerLookup& playerLookup)
    : AEntitySystem(context),
      playerLookup(playerLookup),
      slots(Manager().GetListFor<MinionFormationSlotComponent>()),
      formations(Manager().GetListFor<MinionFormationComponent>()),
      owners(Manager().GetListFor<OwnerComponent>()),
      placements(Manager().GetListFor<PlacementComponent>()),
      movements(Manager().GetListFor<MovementComponent>()),
      healths(Manager().GetListFor<HealthComponent>()),
      visuals(Manager().GetListFor<AVisualComponent>()),
      members(Manager()) {}

void MinionFormationSystem::JoinSwarmFormation(Entity minion) {
    const PlacementComponent* ownerPlacement = placements.Find(OwnerOf(minion.id).id);
    // The hero's position stands in when the owner has no placement. The minion's behaviour, stats
    // and placement are read without a test, so they must be there before the join.
    const Vector3 ownerPosition = ownerPlacement ? ownerPlacement->position : playerLookup.Position();
    const float keepDistance = minion.Get<MinionBehaviourComponent>().stats->KeepDistanceFromOwner;
    JoinSwarmFormationOptimized(minion, keepDistance, placements[minion].position, ownerPosition);
}

Vector3 MinionFormationSystem::JoinSwarmFormationOptimized(Entity minion, float keepDistanceFromOwner,
                                                           Vector3 minionPosition, Vector3 ownerPosition) {
    // Positive on the +z side of the owner, so the place lies where the minion stands now.
    const float angle = Vector3::SignedAngle(minionPosition - ownerPosition, Vector3::Right, Vector3::Up);
    const float radians = angle / DegreesPerRadian;
    // A minion straight out on the +z side has an angle of 90, which gives an offset of (0, 0,
    // keepDistanceFromOwner). Any difference in height is dropped.
    const Vector3 offset{keepDistanceFromOwner * std::cos(radians), 0, keepDistanceFromOwner * std::sin(radians)};
    MinionFormationSlotComponent slot;
    slot.formationGroup = MinionFormationGroup::Default;
    // Swarm places are not numbered: the update reads only the offset.
    slot.orderInFormation = -1;
    slot.targetOffset = offset;
    // Filled in at once, so that the place can be used before the next run.
    slot.targetPosition = ownerPosition + offset;
    minion.Add(slot);
    return slot.targetPosition;
}

void MinionFormationSystem::JoinCirclingFormation(Entity minion, const Ref<MinionStats>& stats,
                                                  bool oppositeDirection) {
    if (RefusesSecondJoin(minion)) return;

    const Entity owner = OwnerOf(minion.id);
    MinionFormationSlotComponent slot;
    slot.formationGroup = MinionFormationGroup::Circling;
    // Counted before the slot is added, so the first to join gets order 1 and the count does not
    // include the minion itself.
    slot.orderInFormation = CountInFormation(MinionFormationGroup::Circling, stats, owner) + 1;
    slot.alternateDirection = oppositeDirection;
    minion.Add(slot);
    // Without a formation component on the owner the slot is still added, but the size stays 0 and
    // Circle leaves the minion alone.
    if (auto* formation = formations.Find(owner.id)) ++formation->circlingFormationSizes[stats];
}

void MinionFormationSystem::JoinFamiliarFormation(Entity minion, const Ref<MinionStats>& stats) {
    if (RefusesSecondJoin(minion)) return;

    MinionFormationSlotComponent slot;
    slot.formationGroup = MinionFormationGroup::Familiar;
    // Entity::None makes the count span the familiars of every owner.
    slot.orderInFormation = CountInFormation(MinionFormationGroup::Familiar, stats, Entity::None) + 1;
    minion.Add(slot);
    // The tally goes to the hero's formation, in the same map that circling minions use, keyed by
    // the stats.
    if (auto* formation = formations.Find(playerLookup.Entity().id)) ++formation->circlingFormationSizes[stats];
}

void MinionFormationSystem::Run() {
    const float deltaTime = DeltaTime();
    // Despite its name the field gathers seconds; Circle turns them into degrees with the speed
    // and radius of the kind.
    for (MinionFormationComponent& formation : formations.Values()) formation.roundFormationStartAngle += deltaTime;
    // Circle and Accompany divide by the frame's length, so a frame of no length must not reach
    // them.
    if (deltaTime == 0) return;

    members.Run([this](int32_t minionId, MinionFormationSlotComponent& slot, PlacementComponent& placement,
                       MinionBehaviourComponent& behaviour) {
        RunSwarmSlotUpdateMethod(minionId, slot, placement, behaviour.stats);
    });
}

Entity MinionFormationSystem::OwnerOf(int32_t minionId) const {
    const OwnerComponent* owner = owners.Find(minionId);
    // Only a missing component falls back to the hero. An owner that is gone is still returned,
    // and the update then finds no placement for it.
    return owner ? owner->owner : playerLookup.Entity();
}

// Tested before a join changes anything: a second pass would raise the tally for a place that
// nobody fills, and so narrow the spacing of the whole circle.
bool MinionFormationSystem::RefusesSecondJoin(Entity minion) const {
    if (!IsInFormation(minion)) return false;
    Log::Warning(fmt::format("Minion already in formation {0}", minion.ToString()));
    return true;
}

int32_t MinionFormationSystem::CountInFormation(MinionFormationGroup group, const Ref<MinionStats>& stats,
                                                Entity owner) const {
    int32_t count = 0;
    auto& behaviours = Manager().GetListFor<MinionBehaviourComponent>();
    // The two views run in parallel: an id and the slot at the same position belong to the same
    // minion.
    const auto ids = slots.EntityIds();
    const auto values = slots.Values();
    for (size_t position = 0; position < ids.size(); ++position) {
        if (values[position].formationGroup != group) continue;
        const MinionBehaviourComponent* behaviour = behaviours.Find(ids[position]);
        if (!behaviour || behaviour->stats != stats) continue;
        if (!owner.IsNone()) {
            const OwnerComponent* memberOwner = owners.Find(ids[position]);
            if (!memberOwner || memberOwner->owner.id != owner.id) continue;
        }
        ++count;
    }
    return count;
}

int32_t MinionFormationSystem::FormationSize(Entity owner, const Ref<MinionStats>& stats) const {
    const MinionFormationComponent* formation = formations.Find(owner.id);
    if (!formation) return 0;
    const int32_t* size = formation->circlingFormationSizes.Find(stats);
    return size ? *size : 0;
}

void MinionFormationSystem::RunSwarmSlotUpdateMethod(int32_t minionId, MinionFormationSlotComponent& slot,
                                                     PlacementComponent& placement, const Ref<MinionStats>& stats) {
    const Entity owner = OwnerOf(minionId);
    const PlacementComponent* ownerPlacement = owner.IsNone() ? nullptr : placements.Find(owner.id);
    // An owner that has gone leaves the place where it was.
    if (!ownerPlacement) return;

    switch (slot.formationGroup) {
        // The offset lies along the world's axes, so the place travels with the owner but does not
        // swing round when the owner turns.
        case MinionFormationGroup::Default: slot.targetPosition = ownerPlacement->position + slot.targetOffset; break;
        case MinionFormationGroup::Circling:
            Circle(minionId, owner, ownerPlacement->position, slot, placement, stats);
            break;
        case MinionFormationGroup::Familiar:
            // Unlike a circling minion, a familiar without an owner component is not steered round
            // the hero; its slot stays as it is.
            if (owners.Contains(minionId)) Accompany(minionId, owner, *ownerPlacement, slot, placement.position, stats);
            break;
        case MinionFormationGroup::Bullet: break;
    }
}

void MinionFormationSystem::Circle(int32_t minionId, Entity owner, Vector3 ownerPosition,
                                   MinionFormationSlotComponent& slot, PlacementComponent& placement,
                                   const Ref<MinionStats>& stats) {
    const int32_t size = FormationSize(owner, stats);
    // Also keeps the spacing below from dividing by zero. A size above 0 further proves that the
    // owner has the formation component read next.
    if (size == 0) return;

    const float time = formations[owner].roundFormationStartAngle;
    const float distance = stats->KeepDistanceFromOwner;
    const int32_t order = slot.orderInFormation;
    // The degrees that the minion has run round a circle of that radius; a small circle turns as one of radius 1.
    const float spin = time * stats->MovementSpeed / std::max(distance, 1.0f) * DegreesPerRadian;
    // Four minions stand at 90, 180, 270 and 360 degrees. With a speed of 3 and a distance of 3,
    // the spin adds about 57.3 degrees a second to each.
    const float place = 360.0f / static_cast<float>(size) * static_cast<float>(order);
    const float angle = slot.alternateDirection ? place - spin : place + spin;

    slot.targetPosition = ownerPosition + Turned({distance, 0, 0}, angle);
    TellVisual(minionId, ownerPosition, distance, order);
    // A quarter turn from the radius, so the orientation lies along the tangent; the sign swaps
    // with the direction of circling.
    placement.orientation = Turned(Vector3::Right, slot.alternateDirection ? angle + 90 : angle - 90);
    // Uncapped, so that it is on its orbit by the end of the frame.
    if (MovementComponent* movement = movements.Find(minionId)) {
        // A gap of 0.5 in a frame of 0.02 s asks for a velocity of 25, which covers the gap
        // exactly at a movement coefficient of 1.
        movement->velocity = (slot.targetPosition - placement.position) / DeltaTime();
    }
}

void MinionFormationSystem::Accompany(int32_t minionId, Entity owner, const PlacementComponent& ownerPlacement,
                                      MinionFormationSlotComponent& slot, Vector3 position,
                                      const Ref<MinionStats>& stats) {
    const int32_t size = FormationSize(owner, stats);
    if (size == 0) return;
    const Entity minion = GetEntity(minionId);
    if (!healths.Contains(minionId)) {
        // Takes the familiar out of the movement system's walk, so that its last velocity does not
        // carry it on. The slot stays, and with it the place.
        minion.TryRemove<MovementComponent>();
        return;
    }

    // Without a layout for this many, right behind the owner.
    float angle = 180;
    float distanceMultiplier = 1;
    const int32_t order = slot.orderInFormation;
    const Ref<AVisualComponent>* visual = visuals.Find(minionId);
    const auto* minionVisual = visual ? As<MinionVisualComponent>(visual->Get()) : nullptr;
    // The layouts are ordered by member count, so the third of three familiars reads
    // Formations[2].Slots[2]. An order beyond the layout's slots keeps the defaults above.
    if (minionVisual && minionVisual->CustomFormation &&
        std::ssize(minionVisual->CustomFormation->Formations) >= size) {
        const auto& layout = minionVisual->CustomFormation->Formations[size - 1].Slots;
        if (order >= 1 && order <= std::ssize(layout)) {
            angle = layout[order - 1].Angle;
            distanceMultiplier = layout[order - 1].DistanceMultiplier;
        }
    }

    const float distance = stats->KeepDistanceFromOwner;
    const Vector3 facing = ownerPlacement.orientation.Normalized();
    // The angle is measured from the owner's facing, 0 being straight ahead, so these places do
    // swing round as the owner turns.
    slot.targetPosition = ownerPlacement.position + Turned(facing, angle) * distanceMultiplier * distance;
    // The visual is told the plain distance, without the layout's multiplier.
    TellVisual(minionId, ownerPlacement.position, distance, order);

    Vector3 velocity = (slot.targetPosition - position) / DeltaTime();
    const float speed = velocity.Length();
    if (speed <= 1e-5f) {
        velocity = {};
    } else if (speed > stats->MovementSpeed) {
        // Capped, so a familiar can fall behind: a gap of 1 in 0.02 s asks for 50, but at a
        // MovementSpeed of 5 it covers only 0.1 in that frame.
        velocity = velocity / speed * stats->MovementSpeed;
    }
    // Replaces the whole component on each run, so a coefficient set elsewhere goes back to 1.
    // Movement is not among the components that the members query walks.
    minion.AddOrReplace(MovementComponent(velocity, 1));
}

void MinionFormationSystem::TellVisual(int32_t minionId, Vector3 ownerPosition, float distance, int32_t order) const {
    const Ref<AVisualComponent>* visual = visuals.Find(minionId);
    if (!visual) return;
    if (auto* minionVisual = As<MinionVisualComponent>(visual->Get())) {
        minionVisual->MinionOwnerMoved(ownerPosition, distance, order);
    }
}

}  // namespace Tarnwick
