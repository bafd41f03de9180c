/*
 * Drives the hero in two steps each frame: the joystick sets its movement, orientation and place
 * on the navigation mesh, then an attack is started or kept on target. An attack consists of
 * components put on the hero, and as long as its AttackComponent is there no other begins.
 * `stopped` and `lastSpeedMagnitude` carry the wind-down of the walk from frame to frame. The
 * intro gate and the stats cache are looked up when first needed and asked for again until they
 * are found.
 */
#include "battle/systems/PlayerBehaviourSystem.h"

#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/model/StatsCache.h"
#include "battle/model/UnitReactions.h"
#include "battle/systems/AnimationStateSystem.h"
#include "battle/systems/IIntroGate.h"
#include "battle/visuals/effects/ScytheAttack.h"
#include "battle/world/NavMeshHelper.h"
#include "battle/world/Targeting.h"
#include "ecs/IConfigurator.h"
#include "framework/logging/Log.h"

namespace Tarnwick {

namespace {

/// The hero's hex timer on the HUD stands for its attack.
constexpr int64_t AttackTimerId = 0;

// The double attack flag wins over the count. Any count other than 1 or 2, 0 included, plays the
// triple attack.
int32_t MeleeAnimation(const PlayerStats& stats) {
    if (stats.HasDoubleMeleeAttack) return AnimationStates::DOUBLE_ATTACK;
    switch (stats.NumberOfMeleeAttacks) {
        case 1: return AnimationStates::ATTACK;
        case 2: return AnimationStates::DOUBLE_ATTACK;
        default: return AnimationStates::TRIPLE_ATTACK;
    }
}

}  // namespace

PlayerBehaviourSystem::PlayerBehaviourSystem(IRunContext& context, IConfigurator& registry, IPlayerInputSystem& input,
                                             ITargeting& targeting, IAnimationStateChangeQueue& animations,
                                             INavMeshLocator& navMeshLocator, IUIBattle& hud)
    : ACommonEntitySystem(context, Queries::CreateExcludeFilter<StunComponent>(context.Manager())),
      registry(registry),
      input(input),
      targeting(targeting),
      animations(animations),
      navMeshLocator(navMeshLocator),
      hud(hud),
      placements(Manager().GetListFor<PlacementComponent>()),
      visuals(Manager().GetListFor<AVisualComponent>()),
      movements(Manager().GetListFor<MovementComponent>()) {}

void PlayerBehaviourSystem::Run() {
    if (InIntro()) return;
    ACommonEntitySystem::Run();
}

bool PlayerBehaviourSystem::InIntro() {
    // The director may come into the world after this system.
    if (!introGate) registry.TryResolve(introGate);
    // While no gate has been found, the battle counts as being past its intro.
    return introGate && introGate->IsStateInIntro();
}

void PlayerBehaviourSystem::RunMethod(int32_t entityId, PlayerBehaviourComponent& player, HealthComponent&) {
    const Entity hero = GetEntity(entityId);
    // Input goes first, since it writes the position from which the attack then measures its
    // range.
    ProcessInput(hero, *player.stats);
    ProcessAttacking(hero, *player.stats);
}

void PlayerBehaviourSystem::ProcessInput(Entity player, const PlayerStats& stats) {
    PlacementComponent& placement = placements[player];
    const Ref<AVisualComponent>* found = visuals.Find(player.id);
    AVisualComponent* visual = found && *found ? found->Get() : nullptr;
    IAnimatedVisual* animated = visual ? visual->Animated.Get() : nullptr;

    const Vector2 direction = input.InputDirection();
    // Both sides are squares, so the limit is a deflection of 0.3: (0.2, 0.2) gives 0.08 and
    // stands, (0.3, 0.1) gives 0.10 and walks.
    if (direction.LengthSquared() > DeadZoneSqr) {
        const Vector3 velocity{direction.x * stats.MovementSpeed, 0, direction.y * stats.MovementSpeed};
        // An existing component only gets the new velocity. The walking animation is queued just
        // when the component is added, so it isn't restarted in every frame of a walk.
        if (MovementComponent* movement = movements.Find(player.id)) {
            movement->velocity = velocity;
        } else {
            player.Add(MovementComponent(velocity, 1));
            animations.QueueChange(player, AnimationStates::WALKING);
        }
        placement.orientation = velocity.Normalized();
        stopped = false;
        lastSpeedMagnitude = direction.Length();
        if (animated) animated->SetVelocityRatio(lastSpeedMagnitude);
    } else if (!stopped) {
        // Movement ends at once, while the animation winds down over the next frames: after a full
        // deflection of 1 this takes about 50 of them. The clamp to 0 is what lets the exact
        // comparison set `stopped`.
        player.TryRemove<MovementComponent>();
        lastSpeedMagnitude = std::max(lastSpeedMagnitude - WindDownPerFrame, 0.0f);
        stopped = lastSpeedMagnitude == 0;
        if (animated && lastSpeedMagnitude > 0) animated->SetVelocityRatio(lastSpeedMagnitude);
    }

    // The velocity and orientation are set even without a visual; only the position needs one.
    if (!visual) return;
    Transform& transform = *visual->MyTransform;
    // Done in every frame, standing or not, as moving by velocity can carry the hero off the mesh.
    // The placement is read back afterwards, so it holds the corrected position.
    transform.SetPosition(navMeshLocator.GetNearestNavMeshPosition(transform.GetPosition()));
    placement.position = transform.GetPosition();
    if (!stopped && !placement.orientation.IsNearZero()) {
        transform.SetRotation(Quaternion::LookRotation(placement.orientation));
    }
}

void PlayerBehaviourSystem::ProcessAttacking(Entity player, const PlayerStats& stats) {
    const AttackComponent* attack = player.TryGet<AttackComponent>();
    if (attack) hud.AdvanceHexTimer(AttackTimerId, attack->attackDuration);

    const Vector3 position = placements[player].position;
    // A hero that can't attack may still carry a target, which is kept up to date in the same way
    // as during an attack.
    if (attack || stats.NoAttack) {
        Retarget(player, position, stats);
        return;
    }

    const auto [enemy, distanceSqr] = targeting.GetNearestEnemy(position);
    // An enemy exactly at the range still counts: with a squared range of 9, one at distance 3 is
    // attacked.
    if (enemy.IsNone() || distanceSqr > stats.AttackRangeSqr) return;

    // The timer restarts before the reactions are asked, so it does so even when they hold the
    // attack back.
    hud.RestartHexTimer(AttackTimerId, stats.AttackDuration);
    const ReactionList* reactions = UnitReactions::FindReactions(player, ReactionEvent::OnAttackSequence);
    // Reactions that return false call off the attack for this frame. As no AttackComponent was
    // added, the next frame tries again.
    if (reactions && !reactions->empty() && !UnitReactions::React(reactions, player)) return;
    StartAttack(player, enemy, stats);
}

void PlayerBehaviourSystem::Retarget(Entity player, Vector3 position, const PlayerStats& stats) {
    const TargetComponent* target = player.TryGet<TargetComponent>();
    // Having no health marks a target as dead while its entity is still there. A target whose
    // entity is gone is left as it is.
    if (!target || !target->targetEntity.Exists() || target->targetEntity.Has<HealthComponent>()) return;

    const auto [enemy, distanceSqr] = targeting.GetNearestEnemy(position);
    // With nobody in range the dead target stays, and the attack runs on towards it.
    if (enemy.IsNone() || distanceSqr > stats.AttackRangeSqr) return;
    player.AddOrReplace(TargetComponent{enemy, placements[enemy].position, 1});
}

void PlayerBehaviourSystem::StartAttack(Entity player, Entity enemy, const PlayerStats& stats) {
    Ref<ProjectileStats> projectile;
    // The projectile is chosen before any component is added, so an unknown evolution leaves the
    // hero without a half-made attack.
    if (stats.IsRanged) {
        switch (stats.Evolution) {
            case EvolutionType::None: projectile = stats.Projectile; break;
            case EvolutionType::Evolution1: projectile = stats.EvolvedProjectile1; break;
            case EvolutionType::Evolution2: projectile = stats.EvolvedProjectile2; break;
            default:
                Log::Error(fmt::format("The hero's weapon has no evolution {0}", static_cast<int>(stats.Evolution)));
                return;
        }
    }

    player.AddOrReplace(TargetComponent{enemy, placements[enemy].position, 1});
    // An attack without timings of its own still gets one strike, almost at its start.
    const auto& timings = stats.AttackTimings.empty() ? fallbackAttackTimings : stats.AttackTimings;
    player.AddOrReplace(AttackComponent{StrikeTimings(timings.begin(), timings.end()), stats.AttackDuration, true,
                                        projectile, stats.DisableProjectileTargeting});
    // The cast drops the fraction: an attack of 15 with a multiplier of 1.25 does 18 damage, not
    // 19.
    const auto damage = static_cast<int32_t>(stats.DynamicAttackMultiplier * static_cast<float>(stats.Attack));
    player.AddOrReplace(DamagingComponent{damage, stats.Force, stats.Element, stats.StatusesApplyOnAttack,
                                          stats.CriticalChance, stats.CriticalMultiplier});

    if (!stats.IsRanged) FitSweepToReach(player, stats);
    const int32_t animation = !stats.IsRanged               ? MeleeAnimation(stats)
                              : stats.HasSpecialShootAttack ? AnimationStates::SPECIAL_SHOOT
                                                            : AnimationStates::SHOOT;
    animations.QueueChange(player, animation);
}

void PlayerBehaviourSystem::FitSweepToReach(Entity player, const PlayerStats& stats) {
    if (!statsCache) registry.TryResolve(statsCache);
    // Without the default player's stats there is nothing to compare with, and the sweep keeps its
    // present scale.
    if (!statsCache || !statsCache->DefaultPlayer) return;
    const float modelledReach = statsCache->DefaultPlayer->AttackRange;
    // Written as a negation so that NaN is turned away along with zero and negative reaches,
    // before the division below.
    if (!(modelledReach > 0)) return;
    const Ref<AVisualComponent>* found = visuals.Find(player.id);
    if (!found || !*found) return;
    // A reach of 3 on a sweep modelled for 2 gives a scale of 1.5. It is set from the ratio at
    // each melee attack, so it doesn't build up, and a changed range shows from the next swing.
    if (const auto sweep = (*found)->FindInChildren<ScytheAttack>()) sweep->SetScale(stats.AttackRange / modelledReach);
}

}  // namespace Tarnwick
