/*
 * Translates the battle's numeric states into animator triggers and parameters, or into a change
 * of particle list. The base module holds the shared mapping. Several variants treat a few states
 * of their own first and pass the rest down to it, while the enemy's lets through a chosen set and
 * the special objective's passes on none. Pausing is kept apart from the states: the animator's
 * speed is saved, set to zero and given back later. The player's module also loads the controller
 * that suits a weapon, and keeps the present one until the load is done.
 */
#include "battle/visuals/AnimatorModules.h"

#include "battle/model/AnimationStates.h"
#include "battle/visuals/Optional.h"
#include "battle/visuals/effects/IVFXPlayer.h"
#include "battle/visuals/effects/ScytheAttack.h"
#include "data/assets/IAssetManager.h"
#include "framework/core/CommonLocator.h"
#include "framework/logging/Log.h"
#include "platform/animation/Animator.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/Random.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "services/audio/Triggers.h"

namespace Tarnwick {
namespace {

using namespace AnimationStates;

// The parameters that are set all the time.
constexpr NameHash Walking{"Walking"};
constexpr NameHash Attack{"Attack"};
constexpr NameHash WalkSpeed{"WalkSpeed"};
constexpr NameHash AttackSpeed{"AttackSpeed"};
constexpr NameHash VelocityRatio{"VelocityRatio"};

/// One time in three. The side decides whom a swing reaches first, so it draws from the game's own stream.
bool PicksRightHand() {
    // The draw gives 0, 1 or 2, and 2 alone means the right hand. Each call takes a number from
    // the shared stream, so an extra call would shift what later draws give.
    return GlobalRandom.Range(0, 3) == 2;
}

}  // namespace

void AnimatedVisualModule::Describe(TypeBuilder<AnimatedVisualModule> type) {
    type.Base<Component>().Fields(FIELD(Animator), FIELD(walkSpeedMultiplier), FIELD(attackSpeedMultiplier),
                                  FIELD(supportVictoryAnimation), FIELD(ReviveAnimationDuration));
}

void AnimatedVisualModule::OnCreated() {
    // The type is written with its namespace because inside this class the plain name means the
    // field.
    if (!Animator) Animator = FindInChildren<Quorvel::Animator>();
}

void AnimatedVisualModule::SetTrigger(NameHash name) const {
    if (Animator) Animator->SetTrigger(name);
}

void AnimatedVisualModule::ResetTrigger(NameHash name) const {
    if (Animator) Animator->ResetTrigger(name);
}

void AnimatedVisualModule::SetWalking(bool walking) const {
    if (Animator) Animator->SetBool(Walking, walking);
}

// A state without a case here changes nothing, so a variant can pass down whatever it does not
// handle itself.
void AnimatedVisualModule::SetAnimationState(int32_t state) {
    switch (state) {
        case IDLE:
        case LOSE: return SetWalking(false);
        case WALKING: return SetWalking(true);
        case ATTACK: return SetTrigger(Attack);
        case SHOOT: return SetTrigger("Shoot");
        case SPECIAL_ACTION1: return SetTrigger("SpecialAction1");
        case SPECIAL_ACTION2: return SetTrigger("SpecialAction2");
        case SPECIAL_ACTION3: return SetTrigger("SpecialAction3");
        case SPECIAL_ACTION4: return SetTrigger("SpecialAction4");
        case HIT: return SetTrigger("Hit");
        case DIE:
            SetTrigger("Die");
            SetTrigger("Inactive");
            // A revive still waiting would otherwise be able to pull the figure out of its death.
            // REVIVE clears "Die" for the same reason.
            return ResetTrigger("Revive");
        case REVIVE: SetTrigger("Revive"); return ResetTrigger("Die");
        case WIN:
            // Walking ends on a victory even for a figure that has no victory animation.
            SetWalking(false);
            if (supportVictoryAnimation) SetTrigger("Victory");
    }
}

void AnimatedVisualModule::SetVelocityRatio(float ratio) {
    if (Animator) Animator->SetFloat(VelocityRatio, ratio);
}

void AnimatedVisualModule::SetWalkSpeed(float walkSpeed) {
    // The multiplier fits the clip to the figure: with 1.5, a walk speed of 2 sets the parameter
    // to 3.
    if (Animator) Animator->SetFloat(WalkSpeed, walkSpeedMultiplier * walkSpeed);
}

void AnimatedVisualModule::SetAttackSpeed(float attackSpeed) {
    if (Animator) Animator->SetFloat(AttackSpeed, attackSpeedMultiplier * attackSpeed);
}

void AnimatedVisualModule::PauseAnimation() {
    // The flag guards the saved speed. At speed 1.2, the first pause saves 1.2 and sets 0; a
    // second one is skipped, as it would save the 0 and the figure would stay frozen after
    // unpausing.
    if (Animator && !std::exchange(paused, true)) pausedAnimatorSpeed = std::exchange(Animator->Speed, 0);
}

void AnimatedVisualModule::UnpauseAnimation() {
    // Does nothing unless paused, so the call that AVisualComponent makes each time it is enabled
    // leaves a running animator's speed alone.
    if (Animator && std::exchange(paused, false)) Animator->Speed = pausedAnimatorSpeed;
}

void AnimatedArmoredGiantVisualModule::SetAnimationState(int32_t state) {
    // States of its own return before the base is asked; the other variants with extra states
    // follow the same pattern.
    if (state == SHIELD_SLAM) return SetTrigger("ShieldSlam");
    if (state == SHIELD_GET_UP) return SetTrigger("ShieldGetUp");
    AnimatedVisualModule::SetAnimationState(state);
}

void AnimatedChargingGiantVisualModule::SetAnimationState(int32_t state) {
    if (state == CHARGE_START) return SetTrigger("ChargeStart");
    if (state == CHARGE_STOP) return SetTrigger("ChargeStop");
    AnimatedVisualModule::SetAnimationState(state);
}

void AnimatedDemonicGhostVisualModule::SetAnimationState(int32_t state) {
    if (state == LASER_START) return SetTrigger("LaserStart");
    if (state == LASER_END) return SetTrigger("LaserEnd");
    AnimatedVisualModule::SetAnimationState(state);
}

void ScytheFamiliarAnimatedVisualModule::SetAnimationState(int32_t state) {
    if (state == DOUBLE_ATTACK) return SetTrigger("DoubleAttack");
    if (state == TRIPLE_ATTACK) return SetTrigger("TripleAttack");
    AnimatedVisualModule::SetAnimationState(state);
}

void AnimatedEnemyVisualModule::Describe(TypeBuilder<AnimatedEnemyVisualModule> type) {
    type.Base<AnimatedVisualModule>().Fields(FIELD(deathAnimation));
}

void AnimatedEnemyVisualModule::SetAnimationState(int32_t state) {
    // Relies on the special actions being numbered in a row: a new state with a number between the
    // first and the fourth would pass as one of them.
    const bool isSpecialAction = state >= SPECIAL_ACTION1 && state <= SPECIAL_ACTION4;
    const bool isEveryday = state == IDLE || state == WALKING || state == ATTACK || state == SHOOT;
    // HIT, REVIVE, WIN and LOSE are dropped here, and so is DIE unless the template provides a
    // death animation.
    if (isEveryday || isSpecialAction || (state == DIE && deathAnimation))
        AnimatedVisualModule::SetAnimationState(state);
}

void AnimatedHellHoundVisualModule::Describe(TypeBuilder<AnimatedHellHoundVisualModule> type) {
    type.Base<AnimatedVisualModule>().Fields(FIELD(chargeHitBox), FIELD(hurtBox), FIELD(effect), FIELD(sound));
}

void AnimatedHellHoundVisualModule::SetAnimationState(int32_t state) {
    if (state != CHARGE_START && state != CHARGE_STOP) return AnimatedVisualModule::SetAnimationState(state);
    const bool charging = state == CHARGE_START;
    // The two boxes are switched in opposition: CHARGE_START turns the charge's hit box on and the
    // hurt box off, and CHARGE_STOP reverses both. Other states go to the base and leave the boxes
    // as they are.
    Optional::SetActive(chargeHitBox, charging);
    Optional::SetActive(hurtBox, !charging);
    SetTrigger(charging ? "Jump" : "Land");
    StartFlame(charging);
    if (charging) Optional::Fire(sound);
}

void AnimatedHellHoundVisualModule::StartFlame(bool start) {
    // Comes after the boxes and the trigger have been set, so a missing flame costs a warning but
    // not the leap.
    if (!effect) return Log::Warning("There is no flame animation attached");
    start ? effect->StartAnimation() : effect->StopAnimation();
}

void AnimatedObjectiveChestVisualModule::SetAnimationState(int32_t state) {
    if (state == OPEN) return SetTrigger("Open");
    // Taken before the base, which would answer IDLE by clearing the walking parameter instead of
    // firing a trigger.
    if (state == IDLE) return SetTrigger("Idle");
    AnimatedVisualModule::SetAnimationState(state);
}

void AnimatedObjectiveSpecialVisualModule::SetAnimationState(int32_t state) {
    // Nothing goes on to the base, so states other than these three have no effect, walking and
    // dying among them.
    if (state == IDLE) SetTrigger("Idle");
    if (state == INTERACTING) SetTrigger("Interacting");
    if (state == COMPLETED) SetTrigger("Completed");
}

void AnimatorPair::Describe(TypeBuilder<AnimatorPair> type) {
    type.Fields(FIELD(Weapon), FIELD(AnimatorAddressable).With(HoldsAssetKey{}));
}

void PlayerAnimatorSetup::Describe(TypeBuilder<PlayerAnimatorSetup> type) {
    type.Base<Asset>().Fields(FIELD(Setups));
}

void AnimatedPlayerVisualModule::Describe(TypeBuilder<AnimatedPlayerVisualModule> type) {
    type.Base<AnimatedVisualModule>().Fields(FIELD(animatorSetups));
}

void AnimatedPlayerVisualModule::SetAnimationState(int32_t state) {
    switch (state) {
        // One draw settles both the trigger and the side given to the slash, so the two agree.
        // Double and triple attacks start from the left and draw nothing.
        case ATTACK: return PicksRightHand() ? Swing("Attack2", true, 1) : Swing(Attack, false, 1);
        case DOUBLE_ATTACK: return Swing("DoubleAttack", false, 2);
        case TRIPLE_ATTACK: return Swing("TripleAttack", false, 3);
        // An end left over from the previous shot would cut the new one short, so it is cleared
        // before the shot is triggered.
        case SHOOT: ResetTrigger("ShootEnd"); return SetTrigger(PicksRightHand() ? "Shoot2" : "Shoot");
        case SHOOT_END: return SetTrigger("ShootEnd");
        case SPECIAL_SHOOT: return SetTrigger("ShootSpecial");
        case WAVE: return SetTrigger("Wave");
        case WIN: return SetTrigger("Victory");
        case LOSE: ResetTrigger("Revive"); return SetTrigger("Defeat");
        // Stops the base from setting "Die" and "Inactive" on a player.
        case DIE: return;
        default: AnimatedVisualModule::SetAnimationState(state);
    }
}

void AnimatedPlayerVisualModule::Swing(NameHash trigger, bool right, int32_t count) {
    SetTrigger(trigger);
    // Looked up at each swing rather than stored, so a slash that was replaced in the meantime is
    // found. Without one, the trigger alone is set.
    if (const auto slash = FindInChildren<IAttackVisual>()) slash->Attack(right, count);
}

Task<> AnimatedPlayerVisualModule::SetupAnimator(WeaponType weaponType) {
    if (!animatorSetups) co_return Log::Error("Missing player animator setup.");
    // The first entry for the weapon is used; further ones for the same weapon are ignored.
    const auto pair = std::ranges::find(animatorSetups->Setups, weaponType, &AnimatorPair::Weapon);
    if (pair == animatorSetups->Setups.end())
        co_return Log::Error(Format("Missing animator for weapon {0}.", weaponType));
    // A copy of its own, so the key outlasts the wait below whatever happens to the list, and can
    // still be named in the error after it.
    const std::string key = pair->AnimatorAddressable;
    if (key.empty()) Log::Error(Format("Missing addressable in weapon {0}.", weaponType));

    const auto controller = co_await CommonLocator::Get<IAssetManager>()->LoadAssetAsync<AnimatorController>(key);
    if (!controller) co_return Log::Error("Addressable for \"" + key + "\" does not exist.");
    // Checked after the wait, because the animator may have changed or gone while the controller
    // was loading.
    if (Animator) Animator->SetController(controller);
}

void AnimatedParticleVisualModule::Describe(TypeBuilder<AnimatedParticleVisualModule> type) {
    type.Base<Component>().Fields(FIELD(hardTransition), FIELD(idleParticles), FIELD(movingParticles),
                                  FIELD(attackParticles), FIELD(dieParticles), FIELD(reviveParticles));
}

void AnimatedParticleVisualModule::OnEnabled() {
    // Deactivation stopped whatever was playing. The emitters under it are enabled after this call, so they are left
    // to start by themselves.
    current = idleParticles.empty() ? &dieParticles : &idleParticles;
    for (const auto& emitter : idleParticles) emitter->PlayOnEnable = true;
    Optional::Play(idleParticles);
}

void AnimatedParticleVisualModule::SetAnimationState(int32_t state) {
    const Emitters* target = state == IDLE      ? &idleParticles
                             : state == WALKING ? &movingParticles
                             : state == ATTACK  ? &attackParticles
                             : state == DIE     ? &dieParticles
                             : state == REVIVE  ? &reviveParticles
                                                : nullptr;
    // A state without a list, one whose list is empty, or the one already playing leaves the
    // particles as they are: a unit with no moving particles keeps its idle ones while it walks,
    // and a repeated ATTACK does not restart them.
    if (!target || target == current || target->empty()) return;
    for (const auto& emitter : *current) {
        emitter->Stop();
        // Stopping ends the emission, while particles already out live on; clearing removes those
        // as well.
        if (hardTransition) emitter->Clear();
    }
    current = target;
    // Also serves to start a list: it plays whatever current points to, so current has to be
    // changed first.
    UnpauseAnimation();
}

void AnimatedParticleVisualModule::PauseAnimation() {
    // Looping emitters are held where they are. The others are stopped, and unpausing plays them
    // from the beginning.
    for (const auto& emitter : *current) emitter->Looping ? emitter->Pause() : emitter->Stop();
}

void AnimatedParticleVisualModule::UnpauseAnimation() {
    for (const auto& emitter : *current) {
        // Stopped before it is played, so that a single burst starts over, while a looping emitter
        // resumes from its pause.
        if (!emitter->Looping) emitter->Stop();
        emitter->Play();
    }
}

}  // namespace Tarnwick
