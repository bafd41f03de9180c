// The special actions that are made for enemies.
#include "battle/behaviours/actions/APhasedAction.h"
#include "battle/director/ISpawnGate.h"
#include "battle/model/BattleServices.h"
#include "battle/model/ConversionFactory.h"
#include "battle/world/NavMeshHelper.h"
#include "battle/world/Targeting.h"
#include "services/geometry/MotionCalculator.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

// The order matters at the start: Use enters the member with value 1, here TargetPicking. A full
// charge then runs through the members in turn and returns to NotInUse.
enum class ChargeState { NotInUse, TargetPicking, Readying, LineDrawing, MovingForward, WindDown };

// Kept per unit, because one action object serves every unit that has this charge.
struct AimedChargeData : PhaseData<ChargeState> {
    Vector3 direction;
    Vector3 targetPosition;  // Where the dash ends.
    // Set once the stop animation has been queued, or from the start of the dash when no charge
    // animation is used.
    bool chargeAnimationFinished = false;
    // What the dash changes and must put back.
    bool originalHitBoxActive = false;
    // Saved in StartDash, and only when the unit has an agent; EndDash writes it back.
    float originalStoppingDistance = 0;
    int originalAvoidancePriority = 0;
};

/// Turns to its victim at a limited rate, shows the line that it will take, then runs along it with its hit box on.
class AimedChargeSpecialAction final : public APhasedAction<AimedChargeData> {
public:
    AimedChargeSpecialAction(Ref<AimedChargeSpecialActionDefinition> definition, IConfigurator& world,
                             ITargeting& targeting, IPlayerLookup& player, INavMeshLocator& navMesh)
        : APhasedAction(world, "aimedCharge"),
          definition(std::move(definition)),
          targeting(targeting),
          player(player),
          navMesh(navMesh) {}

private:
    void Advance(const Step& step) override {
        switch (step.data.state) {
            // Use sets this phase without an end time, so the first update after it starts the
            // aiming without waiting.
            case Phase::TargetPicking: return StartAiming(step);
            case Phase::Readying: return step.IsDue() ? StartLine(step) : TrackEnemy(step);
            case Phase::LineDrawing: return step.IsDue() ? StartDash(step) : GrowLine(step);
            case Phase::MovingForward: return Dash(step);
            default:
                if (!step.IsDue()) return;
                // EndDash stops the agent but leaves the navigation component, which goes only
                // when the wind-down is over.
                step.unit.TryRemove<NavigationComponent>();
                step.Finish(definition->AbilityCooldown);
        }
    }

    void StartAiming(const Step& step) {
        step.unit.TryRemove<TargetComponent>();
        // An enemy starts turning from where it faces, so the limited turn rate holds from the
        // first step.
        if (step.unit.Has<EnemyBehaviourComponent>()) step.data.direction = OrientationOf(step.unit);
        TrackEnemy(step);
        Queue(step.unit, AnimationStates::IDLE);
        // Holds the unit in place while it aims; StartLine takes this movement away again.
        step.unit.AddOrReplace(Standing);
        step.Enter(Phase::Readying, definition->AimingTime);
    }

    // An enemy that targets only the player aims at the hero, other enemies at the nearest
    // friendly. A unit that is no enemy looks for the nearest enemy on the navmesh. If the target
    // has no position, the unit's own is returned, and the charge length then falls back on
    // MinDistance.
    Vector3 VictimPosition(Entity unit) const {
        const Vector3 own = PositionOf(unit);
        const auto* enemy = unit.TryGet<EnemyBehaviourComponent>();
        if (enemy && enemy->stats->TargetsPlayerOnly) return player.Position();
        const Target nearest =
            enemy ? targeting.GetNearestFriendly(own) : targeting.GetNearestEnemy(own, EnemyTargetingFlags::OnNavmesh);
        return TryGetPosition(nearest.first).value_or(own);
    }

    // Runs on every aiming frame and sets direction, end point and placement together, so that the
    // line and the dash later use the same values. After the aiming phase nothing calls it, and
    // the victim can step out of the way.
    void TrackEnemy(const Step& step) const {
        AimedChargeData& data = step.data;
        const Vector3 own = PositionOf(step.unit);
        const Vector3 aim = AimPast(own, VictimPosition(step.unit));
        const Vector3 desired = FlatDirectionTo(own, aim);

        // The limit is per frame: 180 degrees per second over 0.02 seconds allows 3.6 degrees.
        const float maxTurn = definition->MaxDegreesPerSecond * step.deltaTime;
        const float angle = Vector3::SignedAngle(data.direction, desired, Vector3::Up);
        // Within the limit it takes the desired direction outright; a full step would swing past
        // it and back. With 3.6 allowed, 10 degrees left turns by 3.6, and 2 degrees left ends
        // exactly on target.
        data.direction = std::abs(angle) > maxTurn ? Turned(data.direction, maxTurn * Math::Sign(angle)) : desired;

        // Measured to the point past the victim: one 4 away gives an aim 6 away, which a
        // MaxDistance of 5 cuts to 5.
        const float length = Math::Clamp(Vector3::Distance(own, aim), definition->MinDistance, definition->MaxDistance);
        // The length is laid along the limited direction, not towards the victim, so the end point
        // swings round with the unit.
        data.targetPosition = navMesh.GetRaycastValidPosition(own, own + data.direction * length);
        step.unit.Get<PlacementComponent>().orientation = data.direction;
    }

    void StartLine(const Step& step) {
        step.unit.TryRemove<MovementComponent>();
        if (definition->UseChargeAnimation) Queue(step.unit, AnimationStates::CHARGE_START);
        step.Enter(Phase::LineDrawing, definition->LineDrawingTime);
    }

    void GrowLine(const Step& step) const {
        // Falls from 1 to 0, so the line grows out of the unit: with a quarter of the time left it
        // reaches three quarters of the way. A drawing time of 0 never gets to this division,
        // since the phase is then already due.
        const float left = (step.data.timeOfNextStep - step.now) / definition->LineDrawingTime;
        ShowTargetingLine(step.unit, Vector3::Lerp(step.data.targetPosition, PositionOf(step.unit), left));
    }

    // Puts the dash's blow, speed, agent settings and hit box on the unit. Whatever is changed
    // here must be taken back in EndDash, which also serves an interrupted dash.
    void StartDash(const Step& step) {
        constexpr float timeMargin = 0.15f;
        constexpr float shortestStop = 0.5f;
        constexpr int dashPriority = 10;
        const Entity unit = step.unit;
        AimedChargeData& data = step.data;
        const float speed = WalkingSpeed(unit) + definition->SpeedAdded;

        unit.Add(PlainBlowOf(unit));
        unit.AddOrReplace(NavigationComponent{data.targetPosition});
        NavigationAgent* agent = AgentOf(unit);
        if (agent) {
            SetAgentSpeed(unit, speed);
            agent->IsStopped = false;
            data.originalStoppingDistance = agent->StoppingDistance;
            // Raises a stopping distance below 0.5 to 0.5 and keeps a larger one. The old value
            // has to be saved first.
            agent->StoppingDistance = std::max(agent->StoppingDistance, shortestStop);
            // The exchange stores the old priority and sets the dash's in one step.
            data.originalAvoidancePriority = std::exchange(agent->AvoidancePriority, dashPriority);
        }
        const auto* visual = VisualOf(unit);
        // Must be read before the hit box is switched on below, or the saved value would always be
        // on for a unit that has one.
        data.originalHitBoxActive = visual && visual->HasAttackHitbox() && visual->AttackHitbox()->IsActiveSelf();
        SetHitBoxActive(unit, true);
        ShowTargetingLine(unit, data.targetPosition);

        if (!definition->UseChargeAnimation) Queue(unit, AnimationStates::WALKING);
        data.chargeAnimationFinished = !definition->UseChargeAnimation;
        const float length = Vector3::Distance(PositionOf(unit), data.targetPosition);
        // The phase ends by time, not by arrival: the travel time for this length, speed and
        // acceleration, plus the margin. Without an agent an acceleration of 1 is assumed.
        step.Enter(Phase::MovingForward,
                   MotionCalculator::CalculateTravelTime(length, speed, agent ? agent->Acceleration : 1) + timeMargin);
    }

    void Dash(const Step& step) {
        // Queues the stop animation once, WindDownTime before the end: a dash due at 10.0 with 0.4
        // of wind-down does so from 9.6. As the end is in the other branch, it comes at the
        // earliest one update later.
        if (!step.data.chargeAnimationFinished && step.now >= step.data.timeOfNextStep - definition->WindDownTime) {
            step.data.chargeAnimationFinished = true;
            Queue(step.unit, AnimationStates::CHARGE_STOP);
        } else if (step.IsDue()) {
            EndDash(step.unit, step.data);
            // Without a charge animation the dash used the walking state, which has to be ended
            // here.
            if (!definition->UseChargeAnimation) Queue(step.unit, AnimationStates::IDLE);
            step.Enter(Phase::WindDown, definition->WindDownTime);
        }
    }

    // Valid only after StartDash, since it restores what that saved. The blow, hit box and line
    // are handled before the agent is looked up, so they are put right even when there is no
    // agent.
    static void EndDash(Entity unit, const AimedChargeData& data) {
        RemoveSafely<DamagingComponent>(unit);
        SetHitBoxActive(unit, data.originalHitBoxActive);
        HideTargetingLine(unit);
        NavigationAgent* agent = AgentOf(unit);
        if (!agent) return;
        agent->IsStopped = true;
        agent->StoppingDistance = data.originalStoppingDistance;
        agent->AvoidancePriority = data.originalAvoidancePriority;
        // Set through the helper, so a slow or speedup that is still running stays included in the
        // walking speed.
        SetAgentSpeed(unit, WalkingSpeed(unit));
    }

    /// The visual goes back to a pool, and must not bring the dash's settings to its next enemy.
    void Abort(Entity unit, AimedChargeData& data) override {
        // Only a running dash has saved settings. In an earlier phase the data may still hold its
        // initial zeros, and restoring those would overwrite the agent's real values.
        if (data.state == Phase::MovingForward) EndDash(unit, data);
        // The line is already visible while it is being drawn, before there is a dash to end.
        HideTargetingLine(unit);
        APhasedAction::Abort(unit, data);
    }

    static float WalkingSpeed(Entity unit) {
        const AUnitStats* stats = StatsOf(unit);
        return stats ? stats->MovementSpeed : 0;
    }

    Ref<AimedChargeSpecialActionDefinition> definition;
    ITargeting& targeting;
    IPlayerLookup& player;
    INavMeshLocator& navMesh;
};

// New data starts in Calming with an end time of 0, so the first update is due at once and begins
// the cooldown. A use starts in Charging.
enum class SpawnState { NotInUse, Charging, Spawning, Calming };

/// Calls up enemies through the director. A new unit waits one cooldown first, as does one that the director refuses.
class SpawnEnemySpecialAction final : public APhasedAction<PhaseData<SpawnState, SpawnState::Calming>> {
public:
    SpawnEnemySpecialAction(Ref<SpawnEnemySpecialActionDefinition> definition, IConfigurator& world)
        : APhasedAction(world, "SpawnEnemy"), definition(std::move(definition)), world(world) {}

private:
    void Begin(const Step& step) override {
        Ref<ISpawnGate> director;
        // The gate is looked up at each use and is optional: without one the spawn goes ahead.
        // Finishing here undoes the Charging state that Use has just set, so no animation is
        // queued.
        if (world.TryResolve(director) && !director->IsSpawnAllowed()) return step.Finish(definition->AbilityCooldown);
        Queue(step.unit, ToAnimationState(definition->Animation));
        step.Enter(Phase::Charging, definition->ChargingDuration);
    }

    void Advance(const Step& step) override {
        if (!step.IsDue()) return;
        // Spawning has no length of its own; it is due on the next update, which queues the
        // summons.
        if (step.data.state == Phase::Charging) return step.Enter(Phase::Spawning, 0);
        if (step.data.state == Phase::Calming) return step.Finish(definition->AbilityCooldown);

        // Reached only in Spawning, as both other running phases have returned above. Leaving for
        // Calming straight afterwards makes it one batch per use.
        QueueSummons(step.unit,
                     {definition->EnemyToSpawn, definition->SpawnAmount, definition->SpawnStyle,
                      definition->SpawnDistance, definition->AttackScaleMultiplier, definition->HealthScaleMultiplier});
        step.Enter(Phase::Calming, definition->SpawningDuration);
    }

    Ref<SpawnEnemySpecialActionDefinition> definition;
    IConfigurator& world;
};

// Aiming only sets up and is left in its first update; the aiming time is spent in Fire, and the
// volleys leave in Firing.
enum class ActionState { NotInUse, Aiming, Fire, Firing, Cooldown };

struct BreathData : PhaseData<ActionState> {
    Vector3 direction;
    // An absolute time that starts at 0, so the first volley need not wait.
    float innerFireTime = 0;  // After which the next volley may leave.
};

/// Follows the hero with its eyes, then fires a stream in one direction.
class FireBreathSpecialAction final : public APhasedAction<BreathData> {
public:
    FireBreathSpecialAction(Ref<FireBreathSpecialActionDefinition> definition, IConfigurator& world,
                            IPlayerLookup& player, IStatusFactory& statuses, IProjectileGeneratorFactory& generators)
        : APhasedAction(world, "firebreath"),
          definition(definition),
          player(player),
          projectile(ProjectileStats::Create(definition->Projectile, statuses, generators)) {
        ReportMissingGenerator(projectile);
    }

private:
    bool IsWanted(const Step& step) override {
        return Vector3::Distance(PositionOf(step.unit), player.Position()) <= definition->FireRange;
    }

    void Advance(const Step& step) override {
        switch (step.data.state) {
            case Phase::Aiming:
                step.unit.TryRemove<TargetComponent>();
                step.unit.AddOrReplace(Standing);
                step.data.direction = Face(step.unit, player.Position());
                Queue(step.unit, AnimationStates::SPECIAL_ACTION1);
                // The time is stored with Fire, the phase that waits for it.
                return step.Enter(Phase::Fire, definition->AimingTime);
            case Phase::Fire:
                // Once due, the unit no longer turns, so the stream keeps the direction of the
                // last aiming frame.
                if (step.IsDue()) return StartFiring(step);
                step.data.direction = Face(step.unit, player.Position());
                return;
            case Phase::Firing: return Breathe(step);
            default: return step.Finish(definition->AbilityCooldown);
        }
    }

    void StartFiring(const Step& step) const {
        DamagingComponent blow = PlainBlowOf(step.unit);
        // The blow that the unit itself carries while firing keeps its damage but applies no
        // statuses.
        blow.statuses.clear();
        step.unit.Add(std::move(blow));
        step.Enter(Phase::Firing, definition->FireTime);
    }

    void Breathe(const Step& step) const {
        // The next volley is timed from this frame, so a late frame delays the rest and missed
        // volleys are not made up. This comes before the end check, so the last frame of the phase
        // can still fire.
        if (step.now > step.data.innerFireTime) {
            Shoot(step.unit, projectile, step.data.direction);
            step.data.innerFireTime = step.now + definition->InnerFireTime;
        }
        if (!step.IsDue()) return;
        step.unit.TryRemove<DamagingComponent>();
        // No end time is needed, since Cooldown does not look at it: the next update finishes, and
        // the real cooldown counts from there.
        step.data.state = Phase::Cooldown;
    }

    Ref<FireBreathSpecialActionDefinition> definition;
    IPlayerLookup& player;
    Ref<ProjectileStats> projectile;
};

// Animating does the aiming and ends with the shot; Pull then waits for FireTime before a shove.
enum class PullPhase { NotInUse, StartAnimation, Animating, Pull, Cooldown };

struct PullData : PhaseData<PullPhase> {
    Vector3 direction;
};

/// Fires at the hero or, with no projectile, shoves the hero: away with a positive force, closer with a negative.
class TelekinesisPullSpecialAction final : public APhasedAction<PullData> {
public:
    TelekinesisPullSpecialAction(Ref<TelekinesisPullSpecialActionDefinition> definition, IConfigurator& world,
                                 IPlayerLookup& player, IStatusFactory& statuses,
                                 IProjectileGeneratorFactory& generators)
        : APhasedAction(world, "firebreath"),
          definition(definition),
          player(player),
          projectile(ProjectileStats::Create(definition->Projectile, statuses, generators)) {}

private:
    // The range is checked only before a use starts; a hero who leaves it later does not stop the
    // action.
    bool IsWanted(const Step& step) override {
        return Vector3::Distance(PositionOf(step.unit), player.Position()) <= definition->FireRange;
    }

    void Advance(const Step& step) override {
        switch (step.data.state) {
            case Phase::StartAnimation:
                step.unit.AddOrReplace(Standing);
                step.data.direction = Face(step.unit, player.Position());
                return step.Enter(Phase::Animating, definition->AimingTime);
            case Phase::Animating:
                if (!step.IsDue()) return void(step.data.direction = Face(step.unit, player.Position()));
                // Does nothing without a projectile, which leaves the shove at the end of the next
                // phase as the whole effect.
                Shoot(step.unit, projectile, step.data.direction);
                return step.Enter(Phase::Pull, definition->FireTime);
            case Phase::Pull:
                if (!step.IsDue()) return;
                if (!projectile) ResolveKnockbackForce(PositionOf(step.unit));
                return step.Enter(Phase::Cooldown, 0);
            default: return step.Finish(definition->AbilityCooldown);
        }
    }

    /// The hero has no resistance to it.
    void ResolveKnockbackForce(Vector3 origin) const {
        // With no force the hero does not even get a knockback component.
        if (definition->Force == 0) return;
        const Entity hero = player.Entity();
        hero.Add<KnockbackComponent>();
        // The direction runs from the unit to the hero, so the sign decides: with the hero towards
        // +x, a force of -3 adds -3 on x and draws the hero closer.
        hero.Get<KnockbackComponent>().remainingVelocity +=
            FlatDirectionTo(origin, player.Position()) * definition->Force;
    }

    Ref<TelekinesisPullSpecialActionDefinition> definition;
    IPlayerLookup& player;
    Ref<ProjectileStats> projectile;
};

}  // namespace

// Pairs each definition type with the action it converts to. A new enemy action needs its own line
// here, because the classes above are private to this file.
void RegisterEnemyActions(IUnitSpecialActionFactory& factory) {
    factory.CreateFactory<AimedChargeSpecialActionDefinition, AimedChargeSpecialAction>();
    factory.CreateFactory<SpawnEnemySpecialActionDefinition, SpawnEnemySpecialAction>();
    factory.CreateFactory<FireBreathSpecialActionDefinition, FireBreathSpecialAction>();
    factory.CreateFactory<TelekinesisPullSpecialActionDefinition, TelekinesisPullSpecialAction>();
}

}  // namespace Tarnwick
