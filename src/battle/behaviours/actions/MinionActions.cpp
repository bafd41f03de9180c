// The special actions that are made for minions.
#include "battle/behaviours/actions/APhasedAction.h"
#include "battle/behaviours/generators/ExplosionGenerators.h"
#include "battle/behaviours/generators/ProjectileGenerators.h"
#include "battle/combat/StatusManager.h"
#include "battle/factories/EntityFactory.h"
#include "battle/model/ConversionFactory.h"
#include "battle/model/StatsCache.h"
#include "battle/visuals/effects/Players.h"
#include "battle/world/Targeting.h"
#include "framework/logging/Log.h"
#include "platform/scene/Random.h"
#include "runtime/Waits.h"

namespace Tarnwick {

using namespace UnitTools;

namespace {

// Gives minions four special actions: a taunt that draws nearby enemies, a plain dash, a dash
// flown as a volley of projectiles, and the raising of a retinue. They build on APhasedAction:
// IsWanted decides whether to start, and Advance moves the use along, in the longer ones by
// switching on the phase in the unit's data and entering the next once step.IsDue() holds. What
// belongs to one use lives in that data, while the action objects keep definitions and prepared
// stats. Both dashes share aiming, damage and clean-up through AChargeAction. The Abort of the
// taunt and the dashes takes back the ring, the dash components or the hiding of the body.
enum class ActionState { NotInUse, Aiming, StartChanneling, Channeling, StopChanneling };

struct TauntData : PhaseData<ActionState> {
    // Written by IsWanted alone: Aim keeps facing the spot where the enemy stood then, even if it
    // walks on.
    Vector3 targetPosition;
    float timeOfNextChannelTick = 0;
    std::optional<float> timeOfAoe;  // Of the closing one, until it has gone off.
};

/// Slams its shield down, draws the enemies round it onto itself for a while, and strikes again as it gets up.
class AreaTauntSpecialAction final : public APhasedAction<TauntData> {
public:
    // The blasts and statuses are built once here and serve every use, so nothing that belongs to
    // a single unit may be written into them.
    AreaTauntSpecialAction(Ref<AreaTauntSpecialActionDefinition> definition, IConfigurator& world,
                           ITargeting& targeting, IStatusManager& statusManager, IStatusFactory& statuses,
                           IAoeGeneratorSelector& generators)
        : APhasedAction(world, "areaTaunt"),
          definition(definition),
          targeting(targeting),
          statusManager(statusManager),
          generators(generators),
          startChannelAoe(AoeStats::Create(definition->StartChannelAoe, statuses)),
          stopChannelAoe(AoeStats::Create(definition->StopChannelAoe, statuses)),
          statusesOnSelf(statuses.CreateAll<StatusList>(definition->StatusesApplyOnSelf)) {}

private:
    // Has a side effect: it leaves the enemy's position for Aim. There is no test against Radius,
    // so the taunt can start with nobody in its reach.
    bool IsWanted(const Step& step) override {
        const auto position = TryGetPosition(NearestOpponent(step.unit, targeting));
        if (position) step.data.targetPosition = *position;
        return position.has_value();
    }

    void Begin(const Step& step) override { step.Enter(Phase::Aiming, definition->AimingTime); }

    void Advance(const Step& step) override {
        switch (step.data.state) {
            case Phase::Aiming: return Aim(step);
            case Phase::StartChanneling: return StartChanneling(step);
            case Phase::Channeling: return Channel(step);
            default: return StopChanneling(step);
        }
    }

    void Aim(const Step& step) const {
        step.unit.AddOrReplace(Standing);
        Face(step.unit, step.data.targetPosition);
        if (!step.IsDue()) return;
        Play(step.unit, AnimationStates::SHIELD_SLAM);
        step.Enter(Phase::StartChanneling, definition->StartChannelAoeDelay);
    }

    // Everything waits for the delay after the slam, so that the blast, the ring and the shield
    // statuses come in the same step.
    void StartChanneling(const Step& step) const {
        if (!step.IsDue()) return;
        TryTriggerAoe(step.unit, startChannelAoe, definition->AoeOffset);
        EnableTauntRing(step.unit);
        GainShieldStatus(step.unit);
        step.unit.TryRemove<MovementComponent>();
        // The first taunt comes one tick into the channel, not with the opening blast.
        step.data.timeOfNextChannelTick = step.now + definition->ChannelTick;
        step.Enter(Phase::Channeling, definition->ChannelTime);
    }

    // The tick is tested before the end of the phase, so a tick that falls on the last step still
    // taunts. With ChannelTick 0.5 and ChannelTime 2, a channel entered at 10 can taunt at 10.5,
    // 11, 11.5 and 12.
    void Channel(const Step& step) {
        if (step.now >= step.data.timeOfNextChannelTick) {
            // Counted from this step and not from the planned time: a tick due at 10.5 but run at
            // 10.52 puts the next at 11.02. A long frame thus gives one taunt, not several to
            // catch up.
            step.data.timeOfNextChannelTick = step.now + definition->ChannelTick;
            Taunt(step.unit);
        }
        if (!step.IsDue()) return;
        Play(step.unit, AnimationStates::SHIELD_GET_UP);
        // Runs beside the phase's own time. The closing blast needs a StopChannelAoeDelay no
        // longer than GetUpTime, or the phase ends before it.
        step.data.timeOfAoe = step.now + definition->StopChannelAoeDelay;
        step.Enter(Phase::StopChanneling, definition->GetUpTime);
    }

    /// An enemy that is after somebody already stays so.
    void Taunt(Entity unit) {
        constexpr size_t mostPerTick = 100;
        targeting.GetEnemyEntitiesWithinRange(PositionOf(unit), definition->Radius, targetBuffer, mostPerTick);
        for (const Entity enemy : targetBuffer) {
            // The skip also keeps the anger effect from being started again on each tick for those
            // already taunted.
            if (!enemy.Exists() || enemy.Has<StickyTargetComponent>()) continue;
            enemy.Add(StickyTargetComponent{unit});
            // A missing effect is reported only for an enemy that has a visual and is not a
            // destructible.
            if (StartEffect(enemy, EffectsKeys::ANGER) || enemy.Has<DestructibleBehaviourComponent>()) continue;
            if (const auto* visual = VisualOf(enemy)) Log::Error("missing Anger on " + visual->GetName());
        }
    }

    void StopChanneling(const Step& step) const {
        auto& timeOfAoe = step.data.timeOfAoe;
        if (timeOfAoe && step.now >= *timeOfAoe) {
            // Emptied so that the blast goes off once, though this phase runs for further steps.
            timeOfAoe.reset();
            TryTriggerAoe(step.unit, stopChannelAoe, 0);
            DisableTauntRing(step.unit);
        }
        if (!step.IsDue()) return;
        // Still set here means that the blast never came, and with it the ring was not taken down
        // above. With a delay of 1.5 and a GetUpTime of 1, this is where the ring ends.
        if (timeOfAoe) DisableTauntRing(step.unit);
        step.Finish(definition->Cooldown);
    }

    void Abort(Entity unit, TauntData&) override { DisableTauntRing(unit); }

    /// The ring shows the reach of the taunt.
    void EnableTauntRing(Entity unit) const {
        const auto ring = FindEffect(unit, EffectsKeys::TAUNT_EFFECT);
        if (!ring) return;
        // The radius is set before the animation starts. An effect of another kind is still
        // started, just without a radius.
        if (const auto taunt = As<TauntPlayer>(ring)) taunt->SetupData(definition->Radius);
        ring->StartAnimation();
    }
    static void DisableTauntRing(Entity unit) { StopEffect(unit, EffectsKeys::TAUNT_EFFECT); }

    void GainShieldStatus(Entity unit) const {
        for (const auto& status : statusesOnSelf) statusManager.AddStatusBySource(unit, status);
    }

    // Without stats there is neither blast nor sound. The offset runs along the facing: a unit at
    // (2, 0, 3) that faces (0, 0, 1) with an offset of 1.5 strikes round (2, 0, 4.5).
    void TryTriggerAoe(Entity unit, const Ref<AoeStats>& stats, float offset) const {
        if (!stats) return;
        generators.Trigger(unit, stats, PositionOf(unit) + OrientationOf(unit) * offset);
        PlaySfx(unit, "Attack");
    }

    static void Play(Entity unit, int32_t animationState) {
        const auto* visual = VisualOf(unit);
        if (visual && visual->Animated) visual->Animated->SetAnimationState(animationState);
    }

    Ref<AreaTauntSpecialActionDefinition> definition;
    ITargeting& targeting;
    IStatusManager& statusManager;
    IAoeGeneratorSelector& generators;
    Ref<AoeStats> startChannelAoe;
    Ref<AoeStats> stopChannelAoe;
    StatusList statusesOnSelf;
    // Scratch space for Taunt, kept as a member to reuse its memory. It carries nothing from one
    // tick to the next.
    std::vector<Entity> targetBuffer;
};

/// Only the head charge has the two phases before Recovering.
enum class ChargeState { NotInUse, Aiming, Readying, MovingForward, WaitingBeforeCurve, MovingBack, Recovering };

struct ChargeData : PhaseData<ChargeState> {
    // Follows the enemy while readying and is fixed from the start of the dash.
    Vector3 direction;

    // Relies on the order of ChargeState: a new dash phase has to stand between MovingForward and
    // MovingBack, or Abort will not clean up after it.
    bool IsDashing() const { return state >= Phase::MovingForward && state <= Phase::MovingBack; }
};

/// Takes aim at the nearest enemy, dashes in that direction hurting what it touches, and recovers.
template <class TDefinition>
class AChargeAction : public APhasedAction<ChargeData> {
protected:
    AChargeAction(Ref<TDefinition> definition, IConfigurator& world)
        : APhasedAction(world, "charge"), definition(std::move(definition)), targeting(*world.Resolve<ITargeting>()) {}

    /// The unit is under way already; this enters the first phase of the dash.
    virtual void OnDashStarted(const Step& step) = 0;
    /// At the end of each phase of the dash.
    virtual void ContinueDash(const Step& step) = 0;

    // Range over speed: a ChargeRange of 12 at a ChargeSpeed of 8 takes 1.5 seconds.
    float DashTime() const { return definition->ChargeRange / definition->ChargeSpeed; }
    void SetOff(const Step& step) const { SetVelocity(step.unit, step.data.direction * definition->ChargeSpeed); }

    void EndDash(const Step& step) const {
        RemoveDashComponents(step.unit);
        Queue(step.unit, AnimationStates::CHARGE_STOP);
        step.Enter(Phase::Recovering, definition->RecoveryTime);
    }

    // The damage and movement of a dash are on the unit only during its phases, so an abort while
    // readying or recovering has none to remove.
    void Abort(Entity unit, ChargeData& data) override {
        if (data.IsDashing()) RemoveDashComponents(unit);
        APhasedAction::Abort(unit, data);
    }

    Ref<TDefinition> definition;

private:
    // The second part of the target is compared with the squared range: for a ChargeRange of 6 it
    // may be up to 36.
    bool IsWanted(const Step& step) final { return NearestEnemy(step.unit).second <= Squared(definition->ChargeRange); }

    // Aiming lasts a single step, which halts the unit and passes on to Readying. The default
    // branch serves the dash phases, whose order the derived class decides.
    void Advance(const Step& step) final {
        switch (step.data.state) {
            case Phase::Aiming:
                step.unit.TryRemove<TargetComponent>();
                step.unit.AddOrReplace(Standing);
                TrackEnemy(step);
                Queue(step.unit, AnimationStates::IDLE);
                return step.Enter(Phase::Readying, definition->ReadyingTime);
            // The step that starts the dash no longer tracks, so the unit sets off in the
            // direction found one step earlier.
            case Phase::Readying: return step.IsDue() ? StartDash(step) : TrackEnemy(step);
            case Phase::Recovering:
                if (step.IsDue()) step.Finish(definition->AbilityCooldown);
                return;
            default:
                if (step.IsDue()) ContinueDash(step);
        }
    }

    Target NearestEnemy(Entity unit) const { return targeting.GetNearestEnemyInEngagementZone(PositionOf(unit)); }

    // With no enemy in the zone the last direction stays, and the dash goes that way.
    void TrackEnemy(const Step& step) const {
        if (const auto enemy = TryGetPosition(NearestEnemy(step.unit).first))
            step.data.direction = Face(step.unit, *enemy);
    }

    void StartDash(const Step& step) {
        // The unit's plain blow is the base: 10 damage with an AttackMul of 2 makes a dash of 20.
        // The element carries over, while the force is the definition's.
        const DamagingComponent own = PlainBlowOf(step.unit);
        step.unit.Add(DamagingComponent{Scaled(own.damage, definition->AttackMul), definition->Force, own.element});
        SetOff(step);
        OnDashStarted(step);
    }

    static void RemoveDashComponents(Entity unit) {
        RemoveSafely<DamagingComponent>(unit);
        RemoveSafely<MovementComponent>(unit);
    }

    ITargeting& targeting;
};

class ChargeSpecialAction final : public AChargeAction<ChargeSpecialActionDefinition> {
public:
    ChargeSpecialAction(Ref<ChargeSpecialActionDefinition> definition, IConfigurator& world)
        : AChargeAction(std::move(definition), world) {}

private:
    void OnDashStarted(const Step& step) override {
        Queue(step.unit, AnimationStates::CHARGE_START);
        step.Enter(Phase::MovingForward, DashTime());
    }
    void ContinueDash(const Step& step) override { EndDash(step); }
};

/// The body is hidden and flies as a volley, which spreads for half the way, halts, and closes again.
class HeadChargeSpecialAction final : public AChargeAction<HeadChargeSpecialActionDefinition> {
public:
    HeadChargeSpecialAction(Ref<HeadChargeSpecialActionDefinition> definition, IConfigurator& world,
                            IStatusFactory& statuses, IProjectileGeneratorFactory& projectileGenerators,
                            IAoeGeneratorSelector& generators)
        : AChargeAction(definition, world),
          projectile(ProjectileStats::Create(definition->Projectile, statuses, projectileGenerators)),
          aoeStats(AoeStats::Create(definition->Aoe, statuses)),
          generators(generators) {
        ReportMissingGenerator(projectile);
        if (!projectile) return;
        // The volley has to keep pace with the hidden unit, so its speed and lifetime come from
        // the charge. For a dash of 1.5 seconds and an idle time of 0.5 it lives 2 seconds: 0.75
        // out, 0.5 halted, 0.75 closing.
        projectile->Speed = definition->ChargeSpeed;
        projectile->LifeTime = DashTime() + definition->IdleTimeInCharge;
        curving = As<CurvingProjectileGenerator>(projectile->Generator);
    }

private:
    void OnDashStarted(const Step& step) override {
        if (auto* visual = VisualOf(step.unit)) visual->GetSceneObject()->SetActive(false);
        PlaySfx(step.unit, "ChargedAttack");
        step.Enter(Phase::MovingForward, DashTime() / 2);
        Shoot(step.unit, projectile, step.data.direction);
    }

    // The unit goes through the same three parts as its volley, and both must halt and set off
    // together. DamagingComponent stays on through the halt.
    void ContinueDash(const Step& step) override {
        const Entity unit = step.unit;
        if (step.data.state == Phase::MovingForward) {
            unit.TryRemove<MovementComponent>();
            if (curving) curving->StopMyProjectiles(unit.id);
            step.Enter(Phase::WaitingBeforeCurve, definition->IdleTimeInCharge);
        } else if (step.data.state == Phase::WaitingBeforeCurve) {
            // Uses the same direction as the first half: the unit goes on forward in MovingBack,
            // and only the projectiles curve.
            SetOff(step);
            if (curving) curving->CurveMyProjectiles(unit.id);
            step.Enter(Phase::MovingBack, DashTime() / 2);
        } else {
            ShowBody(unit);
            // Before the dash's damage is taken off the unit: the explosion is as strong as that.
            if (definition->HasExplosion) Explode(unit);
            EndDash(step);
        }
    }

    // The body is hidden in the dash phases alone, and the state is read before the base class
    // handles the abort.
    void Abort(Entity unit, ChargeData& data) override {
        if (data.IsDashing()) ShowBody(unit);
        AChargeAction::Abort(unit, data);
    }

    void Explode(Entity unit) const { generators.Trigger(unit, aoeStats, PositionOf(unit)); }

    static void ShowBody(Entity unit) {
        auto* visual = VisualOf(unit);
        if (!visual) return;
        visual->GetSceneObject()->SetActive(true);
        // The unit has moved on while its body was hidden, so the agent is brought to where the
        // unit is now.
        if (visual->NavAgent && !visual->NavAgent->Warp(PositionOf(unit))) Log::Error("warp failed");
    }

    Ref<ProjectileStats> projectile;
    Ref<CurvingProjectileGenerator> curving;  // None when the projectile has a generator of another kind.
    Ref<AoeStats> aoeStats;
    IAoeGeneratorSelector& generators;
};

enum class SpawnState { NotInUse, Spawning };

struct RetinueData : PhaseData<SpawnState> {
    // Counts the minions ordered, not those alive, and is never lowered; hence the fallen leave no
    // gap to fill.
    int32_t spawnedMinionsCount = 0;
};

/// Gives its unit minions of its own, up to their MaxCount. The fallen are not replaced.
class SpawnMinionsSpecialAction final : public APhasedAction<RetinueData>, public WorldMember {
public:
    SpawnMinionsSpecialAction(Ref<SpawnMinionsSpecialActionDefinition> definition, IConfigurator& world,
                              IEntityFactory& entityFactory, IStatsCache& statsCache)
        : APhasedAction(world, "SpawnMinion"),
          minionId(definition->MinionToSpawn.DefinitionId),
          entityFactory(entityFactory),
          statsCache(statsCache) {}

private:
    // MaxCount is looked up each time, so a raised limit is noticed: with 3 spawned and a MaxCount
    // of 5, 2 are missing.
    int32_t MissingCount(const RetinueData& data) const {
        return statsCache.Minions.at(minionId)->MaxCount - data.spawnedMinionsCount;
    }

    bool IsWanted(const Step& step) override { return MissingCount(step.data) > 0; }

    void Advance(const Step& step) override {
        step.Finish(0);
        const int32_t missing = MissingCount(step.data);
        if (missing < 1) return;
        // Added before the first minion exists, since creation goes on after this step and a
        // further use must not order the same ones again.
        step.data.spawnedMinionsCount += missing;
        step.unit.Add<MinionFormationComponent>();
        SpawnMinions(step.unit, statsCache.Minions.at(minionId), missing);
    }

    void Abort(Entity, RetinueData&) override {}

    // A coroutine that outlives the step that called it, so it takes its arguments by value. The
    // centre is read before any wait: the minions appear round the place where the owner stood
    // when they were ordered.
    Task<> SpawnMinions(Entity owner, Ref<MinionStats> stats, int32_t count) {
        const Vector3 centre = PositionOf(owner);
        // This runs in the pass over special actions, during which no unit can be given one.
        if (stats->SpecialAction) co_await NextFrame();
        // Each creation is awaited and the owner may be gone by then, so it is checked before
        // every minion.
        for (int32_t i = 0; i < count && owner.Exists(); ++i) {
            const Vector3 offset = Vector3::FromXZ(GlobalRandom.OnUnitCircle()) * stats->KeepDistanceFromOwner;
            co_await entityFactory.CreateMinion(stats, {centre + offset, RandomYaw()}, owner);
        }
    }

    int64_t minionId;
    IEntityFactory& entityFactory;
    IStatsCache& statsCache;
};

}  // namespace

// The classes above are local to this file, so an action made here can be used elsewhere only
// through a line in this function.
void RegisterMinionActions(IUnitSpecialActionFactory& factory) {
    factory.CreateFactory<AreaTauntSpecialActionDefinition, AreaTauntSpecialAction>();
    factory.CreateFactory<ChargeSpecialActionDefinition, ChargeSpecialAction>();
    factory.CreateFactory<HeadChargeSpecialActionDefinition, HeadChargeSpecialAction>();
    factory.CreateFactory<SpawnMinionsSpecialActionDefinition, SpawnMinionsSpecialAction>();
}

}  // namespace Tarnwick
