/*
 * Gives behaviours short operations on an entity, from moving and turning it to building its blows
 * and queueing its summons. Lookups go through VisualOf, AgentOf and StatsOf, which return null
 * for a missing part, and the callers here test for that. Component changes that may happen while
 * a list is being walked go through the safe helpers of the header. State stays in the components;
 * only the global random source is shared.
 */
#include "battle/behaviours/UnitTools.h"

#include <cmath>

#include "battle/visuals/AttackVisuals.h"
#include "battle/visuals/UnitVisuals.h"
#include "battle/world/Targeting.h"
#include "framework/logging/Log.h"
#include "platform/math/Scalar.h"
#include "platform/scene/Random.h"

namespace Tarnwick::UnitTools {

// Existence is tested first, so the component is looked up only on a live entity.
std::optional<Vector3> TryGetPosition(Entity entity) {
    const auto* placement = entity.Exists() ? entity.TryGet<PlacementComponent>() : nullptr;
    return placement ? std::optional(placement->position) : std::nullopt;
}

Vector3 Turned(Vector3 direction, float degrees) {
    return Quaternion::AngleAxis(degrees, Vector3::Up) * direction;
}

Vector3 Face(Entity entity, Vector3 point) {
    auto& placement = entity.Get<PlacementComponent>();
    // Only the placement turns here; TurnVisual is what sets the visual's direction directly.
    return placement.orientation = FlatDirectionTo(placement.position, point);
}

void Teleport(Entity entity, Vector3 position) {
    entity.Get<PlacementComponent>().position = position;
    if (auto* visual = VisualOf(entity)) visual->GetTransform()->SetPosition(position);
}

void SetVelocity(Entity entity, Vector3 velocity) {
    // An existing component is overwritten in place, which leaves the list's shape alone; only a
    // missing one has to be added.
    ReplaceSafely(entity, MovementComponent(velocity, 1));
}

void StopWalking(Entity entity) {
    // The agent is stopped only if a walk was really removed, so the agent of a unit without one
    // is left as it was.
    if (!RemoveSafely<NavigationComponent>(entity)) return;
    if (auto* agent = AgentOf(entity)) agent->IsStopped = true;
}

NavigationAgent* AgentOf(Entity entity) {
    const auto* visual = VisualOf(entity);
    if (!visual) return nullptr;
    // As for the visual: the agent's liveness lies beside what its callers read next.
    NavigationAgent* agent = visual->NavAgent.GetEvenIfDestroyed();
    // An active agent with a live identity is returned on this short path; the others go through
    // the full check of Get.
    if (visual->NavAgent.Identity() && agent && agent->IsActiveAndEnabled()) return agent;
    return visual->NavAgent.Get();
}

void SetAgentSpeed(Entity entity, float speed) {
    // The end of a status divides its factor out again, so a speed that is set meanwhile must include it.
    if (const auto* slow = entity.TryGet<SlowComponent>()) speed *= slow->Coefficient();
    // Both factors multiply: a speed of 4 with a slow coefficient of 0.5 and a speedup of 1.2 sets
    // 2.4.
    if (const auto* speedup = entity.TryGet<GradualSpeedupComponent>()) speed *= speedup->CurrentValue;
    if (auto* agent = AgentOf(entity)) agent->Speed = speed;
}

float BodyRadiusOf(Entity entity) {
    const auto* visual = VisualOf(entity);
    return visual ? visual->BodyRadius : 0;
}

void TurnVisual(Entity entity, Vector3 direction) {
    if (auto* visual = VisualOf(entity)) visual->GetTransform()->SetForward(direction);
}

void PlaySfx(Entity entity, std::string_view key) {
    if (auto* visual = VisualOf(entity)) visual->PlaySfx(key);
}

void SetHitBoxActive(Entity entity, bool active) {
    const auto* visual = VisualOf(entity);
    if (visual && visual->HasAttackHitbox()) visual->AttackHitbox()->SetActive(active);
}

// Only enemy visuals have the line. For any other visual the cast in VisualOf gives null, so
// showing and hiding do nothing.
static ITargetingLine* TargetingLineOf(Entity entity) {
    const auto* visual = VisualOf<EnemyVisualComponent>(entity);
    return visual ? visual->TargetingLine.Get() : nullptr;
}

void ShowTargetingLine(Entity entity, Vector3 end) {
    if (auto* line = TargetingLineOf(entity)) line->Show(end);
}

void HideTargetingLine(Entity entity) {
    if (auto* line = TargetingLineOf(entity)) line->Hide();
}

Ref<IVFXPlayer> FindEffect(Entity entity, std::string_view key) {
    auto* visual = VisualOf(entity);
    return visual ? visual->GetEffect(key) : nullptr;
}

// The result tells whether the effect was found, so a caller can fall back on something else.
bool StartEffect(Entity entity, std::string_view key, const EffectParameter& parameter) {
    const auto effect = FindEffect(entity, key);
    if (effect) effect->StartAnimation(parameter);
    return effect != nullptr;
}

bool StopEffect(Entity entity, std::string_view key) {
    auto* visual = VisualOf(entity);
    return visual && visual->StopEffect(key);
}

const AUnitStats* StatsOf(Entity entity) {
    if (const auto* minion = entity.TryGet<MinionBehaviourComponent>()) return minion->stats.Get();
    if (const auto* player = entity.TryGet<PlayerBehaviourComponent>()) return player->stats.Get();
    if (const auto* enemy = entity.TryGet<EnemyBehaviourComponent>()) return enemy->stats.Get();
    return nullptr;
}

// Carries the critical chance and multiplier, unlike PlainBlowOf for the same minion.
DamagingComponent BlowOf(const MinionStats& stats) {
    return {stats.AttackGetter(),        stats.Force,          stats.Element,
            stats.StatusesApplyOnAttack, stats.CriticalChance, stats.CriticalMultiplier};
}

DamagingComponent BlowOf(const EnemyBehaviourComponent& enemy) {
    const EnemyStats& stats = *enemy.stats;
    // The scaled power loses its fraction: 15 at a multiplier of 1.25 is 18.75 and becomes 18.
    return {Scaled(stats.AttackPower, enemy.scalingMultiplier), stats.Force, stats.Element,
            stats.StatusesApplyOnAttack};
}

// An enemy's blow has no critical values to begin with, so it is reused; a minion's is built again
// without them.
DamagingComponent PlainBlowOf(Entity unit) {
    if (const auto* enemy = unit.TryGet<EnemyBehaviourComponent>()) return BlowOf(*enemy);
    const auto* minion = unit.TryGet<MinionBehaviourComponent>();
    if (!minion) return {};
    const MinionStats& stats = *minion->stats;
    return {stats.AttackGetter(), stats.Force, stats.Element, stats.StatusesApplyOnAttack};
}

Entity NearestOpponent(Entity unit, ITargeting& targeting) {
    const auto* side = unit.TryGet<SideComponent>();
    if (!side) {
        Log::Error("Missing side component");
        return Entity::None;
    }
    const Vector3 position = PositionOf(unit);
    // A unit of any side but the player's looks for friendlies. The search gives a pair, of which
    // only the entity is needed.
    const Entity nearest =
        (side->side == PlayerSide ? targeting.GetNearestEnemy(position) : targeting.GetNearestFriendly(position)).first;
    return nearest.Exists() ? nearest : Entity::None;
}

void Shoot(Entity unit, const Ref<ProjectileStats>& projectile, Vector3 direction) {
    if (projectile && projectile->Generator) projectile->Generator->Trigger(unit, projectile, direction);
}

void ReportMissingGenerator(const Ref<ProjectileStats>& projectile) {
    if (!projectile || !projectile->Generator) Log::Error("The \"DirectionShot\" projectile generator does not exist.");
}

void Kill(Entity unit, Entity killer) {
    const auto* health = unit.TryGet<HealthComponent>();
    // Uses the maximum, not the current health, and combines with damage already waiting on the
    // unit instead of replacing it. A unit without health is left alone.
    if (health) CombineSafely(unit, DamageSufferedComponent{health->maxHealth, killer});
}

static Vector3 SummonDirection(SpawnPattern pattern, Vector3 facing) {
    if (pattern == SpawnPattern::Front) return facing;
    if (pattern == SpawnPattern::Behind) return -facing;
    // A circle is drawn only on its quarter towards +x and +z.
    const float x = GlobalRandom.Value();
    const float z = GlobalRandom.Value();
    // Normalizing puts the point on the unit circle, so the summon distance holds: 0.3 and 0.4
    // become 0.6 and 0.8.
    return Vector3(x, 0, z).Normalized();
}

void QueueSummons(Entity summoner, const Summons& summons) {
    const auto directors = summoner.EntityManager().GetListFor<GameDirectorStateComponent>().Values();
    // With no director there is nobody to make the enemies, so the request is dropped.
    if (directors.empty()) return;

    const auto& placement = summoner.Get<PlacementComponent>();
    const auto* enemy = summoner.TryGet<EnemyBehaviourComponent>();
    // An enemy passes its own scaling on: with 2, an attack multiplier of 0.5 is queued as 1.
    // Other summoners count as 1.
    const float scaling = enemy ? enemy->scalingMultiplier : 1;
    for (int32_t i = 0; i < summons.Amount; ++i) {
        // Chosen inside the loop, so a circle draws a new direction for each summon, while Front
        // and Behind give all of them the same point.
        const Vector3 direction = SummonDirection(summons.Pattern, placement.orientation.Normalized());
        directors.front()->spawnerEnemiesToSpawn.push_back(
            {summons.EnemyId, summons.AttackMultiplier * scaling, summons.HealthMultiplier * scaling,
             Placement{placement.position + direction * summons.Distance, Vector3::Forward}});
    }
}

Vector3 RandomYaw() {
    const float yaw = GlobalRandom.Range(-180.0f, 180.0f) * Math::DegToRad;
    // Sine and cosine of one angle give length 1 without normalizing: a yaw of 90 degrees is +x,
    // and 0 is +z.
    return {std::sin(yaw), 0, std::cos(yaw)};
}

}  // namespace Tarnwick::UnitTools
