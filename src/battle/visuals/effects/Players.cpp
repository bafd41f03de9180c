/*
 * Plays, stops and times the general battle effects. A start fires whatever emitters, sounds and
 * objects the template assigned. A stop halts or hides them, though two of the players throw there
 * instead. Effects that must not follow their owner are detached at the start and put back under a
 * remembered parent at a remembered local position, either by a stop or after a delay. Those
 * places are recorded before the first detach, so the creation hooks must have run before an
 * effect starts. Effects that move, shrink or time themselves keep a flag or counter that their
 * per-frame update or delayed task checks before acting.
 */
#include "battle/visuals/effects/Players.h"

#include "battle/visuals/Animators.h"
#include "battle/visuals/Optional.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Ribbons.h"
#include "platform/scene/Random.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"
#include "services/audio/Triggers.h"

namespace Tarnwick {

void ReturnToSender::Describe(TypeBuilder<ReturnToSender> type) {
    type.Base<Component>().Fields(FIELD(detachOnEnable), FIELD(baseTime));
}

// Home is recorded here, while the object still hangs under its owner; after a detach neither
// value could be read from the transform.
void ReturnToSender::OnCreated() {
    parent = GetTransform()->GetParent();
    basePosition = GetTransform()->GetLocalPosition();
}

void ReturnToSender::OnEnabled() {
    // The exchange runs only when detachOnEnable is set, so the first enabling with it set merely
    // clears firstTime, and the object leaves its parent from the second one on.
    if (detachOnEnable && !std::exchange(firstTime, false)) GoAndReturnInTime(baseTime);
}

Task<> ReturnToSender::GoAndReturnInTime(float time) {
    // Each trip takes a number, and after its wait only the latest may bring the object back. With
    // a trip of 1.5 seconds begun at 0 and another begun at 1, the first wakes at 1.5, finds
    // latestTrip at 2 and does nothing; the second returns the object at 2.5.
    const int32_t trip = ++latestTrip;
    Optional::Detach(this);
    co_await ScaledDelaySeconds(time);
    if (trip == latestTrip) Reattach();
}

void ReturnToSender::Reattach() {
    // With its owner gone the object has nowhere to return to and would otherwise stay in the
    // scene for good.
    if (!parent) return Destroy(GetSceneObject());
    // Makes a return that is still pending stale, so that one brought about early is not repeated
    // when the wait ends.
    ++latestTrip;
    GetTransform()->SetParent(parent.Lock());
    // Must follow SetParent, as the position is relative to the parent.
    GetTransform()->SetLocalPosition(basePosition);
}

void ADetachablePlayer::Describe(TypeBuilder<ADetachablePlayer> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(soundTrigger), FIELD(detach));
}

void ADetachablePlayer::OnAwake() {
    originalParent = GetTransform()->GetParent();
    startingPosition = GetTransform()->GetLocalPosition();
}

void ADetachablePlayer::GoHome() {
    GetTransform()->SetParent(originalParent.Lock());
    GetTransform()->SetLocalPosition(startingPosition);
}

void SimpleParticlePlayer::Describe(TypeBuilder<SimpleParticlePlayer> type) {
    type.Base<ADetachablePlayer>().Fields(FIELD(particleSystem));
}

void SimpleParticlePlayer::StartAnimation(const EffectParameter&) {
    if (detach) {
        // Going home first makes a restart begin at the owner's present place, even if the last
        // run left the object detached elsewhere.
        GoHome();
        Optional::Detach(this);
    }
    Optional::Play(particleSystem);
    Optional::Fire(soundTrigger);
}

void SimpleParticlePlayer::StopAnimation() {
    Optional::Stop(particleSystem);
    if (detach) GoHome();
}

void MultipleParticlePlayer::Describe(TypeBuilder<MultipleParticlePlayer> type) {
    type.Base<ADetachablePlayer>().Fields(FIELD(particleSystems), FIELD(optionalReturnTime));
}

void MultipleParticlePlayer::StartAnimation(const EffectParameter&) {
    // The component is looked up only when a timed return is wanted. Otherwise a detached start
    // goes by way of home, as in SimpleParticlePlayer, but an object without a parent at that
    // moment plays where it is.
    const auto returner = detach && optionalReturnTime > 0 ? GetComponent<ReturnToSender>() : nullptr;
    if (returner) {
        returner->GoAndReturnInTime(optionalReturnTime);
    } else if (detach && GetTransform()->GetParent()) {
        GoHome();
        Optional::Detach(this);
    }
    Optional::Play(particleSystems);
    Optional::Fire(soundTrigger);
}

void MultipleParticlePlayer::StopAnimation() {
    Optional::Stop(particleSystems);
    if (detach) GoHome();
}

void DoubleEffectPlayer::Describe(TypeBuilder<DoubleEffectPlayer> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(dots), FIELD(rays));
}

void DoubleEffectPlayer::StartAnimation(const EffectParameter&) {
    Optional::Play({dots, rays});
}

void DoubleEffectPlayer::StopAnimation() {
    throw NotImplementedException();
}

void FlameDash::Describe(TypeBuilder<FlameDash> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(flame));
}

void FlameDash::StartAnimation(const EffectParameter&) {
    Optional::Play(flame);
    jitter = true;
}

void FlameDash::StopAnimation() {
    Optional::Stop(flame);
    jitter = false;
}

void FlameDash::OnUpdate() {
    constexpr float Reach = 0.2f;
    if (!jitter || !flame) return;
    // The offset is set afresh around the parent's origin and not added to the last one, so the
    // flame never strays more than 0.2 along x or z.
    flame->GetTransform()->SetLocalPosition({VisualRandom.Range(-Reach, Reach), 0, VisualRandom.Range(-Reach, Reach)});
}

void TauntPlayer::Describe(TypeBuilder<TauntPlayer> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(icon), FIELD(area), FIELD(soundTrigger));
}

void TauntPlayer::SetupData(float range) {
    // In metres, even on a unit whose effects are enlarged.
    const float inherited = GetTransform()->GetWorldScale().x;
    // The area is one metre across, so its scale is a diameter divided by what it inherits. For a
    // range of 3 under a scale of 1.5 it gets 2 * 3 / 1.5 = 4, which shows as 6 metres. A scale of
    // zero or less gives 0 instead of a division by it.
    Optional::SetScale(area, inherited > 0 ? 2 * range / inherited : 0);
}

void TauntPlayer::StartAnimation(const EffectParameter&) {
    Optional::SetActive(SceneObjects{icon, area}, true);
    Optional::Fire(soundTrigger);
}

void TauntPlayer::StopAnimation() {
    Optional::SetActive(SceneObjects{icon, area}, false);
}

void VanishingPlayer::Describe(TypeBuilder<VanishingPlayer> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(time), FIELD(amplitude), FIELD(elasticityPeriod), FIELD(particlesToStop),
                                   FIELD(otherTrails));
}

void VanishingPlayer::OnAwake() {
    SetKey(EffectsKeys::VANISH_EFFECT);
    // Read before any tween touches the scale: a stop shrinks the object to zero, and the next
    // start needs the full size to grow back to.
    baseScale = GetTransform()->GetLocalScale();
}

void VanishingPlayer::SetTrailing(bool trailing) {
    // Entries of both lists are used unchecked, so none may be left empty.
    for (const auto& emitter : particlesToStop) emitter->Emitting = trailing;
    for (const auto& trail : otherTrails) trail->SetEnabled(trailing);
}

void VanishingPlayer::StartAnimation(const EffectParameter&) {
    SetTrailing(true);
    Tweens::Scale(this, baseScale, time).Eased(Ease::OutElastic, amplitude, elasticityPeriod);
}

void VanishingPlayer::StopAnimation() {
    SetTrailing(false);
    // The trails end at once, while the shrinking takes another `time` seconds. It swings half as
    // far as the growing does, 0.1 against 0.2 by default.
    Tweens::Scale(this, Vector3::Zero, time).Eased(Ease::InElastic, amplitude / 2, elasticityPeriod);
}

void ShowObjectPlayer::Describe(TypeBuilder<ShowObjectPlayer> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(targetObject), FIELD(timeShown));
}

void ShowObjectPlayer::SetShown(bool shown) {
    Optional::SetActive(targetObject, shown);
    if (const auto billboard = GetComponent<BillboardManual>()) billboard->RefreshActivity();
}

void ShowObjectPlayer::StartAnimation(const EffectParameter& parameter) {
    const float* given = std::get_if<float>(&parameter);
    // A given number wins even when it is 0, which starts no timer; timeShown counts only when
    // none is given.
    const float seconds = given ? *given : timeShown;
    ++running;
    SetShown(true);
    if (seconds != 0) EndShowAfter(seconds);
}

Task<> ShowObjectPlayer::EndShowAfter(float seconds) {
    co_await ScaledDelaySeconds(seconds);
    // Only the last running show hides the object. With one of 2 seconds begun at 0 and one of 3
    // begun at 1, the first ends at 2 with running at 2 and just lowers it; the second hides the
    // object at 4. A show without a timer keeps its count, so timed ones ending beside it leave
    // the object visible. At 0 nothing happens, which keeps the count from going negative.
    if (running == 1) SetShown(false);
    if (running > 0) --running;
}

// Ends all shows at once, however many are counted. Awaking and enabling run it too, so the object
// begins hidden.
void ShowObjectPlayer::StopAnimation() {
    SetShown(false);
    running = 0;
}

void BaseExplosionAnimation::Describe(TypeBuilder<BaseExplosionAnimation> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(sparkles), FIELD(fragments), FIELD(circle), FIELD(smoke), FIELD(soundEffect));
}

void BaseExplosionAnimation::StartAnimation(const EffectParameter& parameter) {
    // Without a number the circle keeps the scale it last had.
    if (const float* range = std::get_if<float>(&parameter)) Optional::SetScale(circle, *range);
    Optional::Fire(soundEffect);
    Optional::Play({sparkles, fragments, circle, smoke});
}

void BaseExplosionAnimation::StopAnimation() {
    Optional::Stop({sparkles, fragments, circle, smoke});
}

void BoneExplosionAnimation::Describe(TypeBuilder<BoneExplosionAnimation> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(bones), FIELD(fragments), FIELD(circle), FIELD(soundEffect), FIELD(cover));
}

void BoneExplosionAnimation::OnAwake() {
    SetKey(EffectsKeys::BONE_EXPLOSION);
    for (const auto& emitter : {bones, fragments, circle}) {
        // An emitter is done when the last particle it sends out has died: one that emits for 1
        // second with lifetimes up to 0.8 needs 1.8. The longest of the three decides how long the
        // cover stays away.
        if (emitter) estimatedTime = std::max(estimatedTime, emitter->Duration + emitter->Lifetime.Largest());
    }
}

void BoneExplosionAnimation::StartAnimation(const EffectParameter& parameter) {
    if (const float* range = std::get_if<float>(&parameter)) Optional::SetScale(circle, *range);
    if (cover) cover->GoAndReturnInTime(estimatedTime);
    Optional::Fire(soundEffect);
    Optional::Play({bones, fragments, circle});
}

void BoneExplosionAnimation::StopAnimation() {
    Optional::Stop({bones, fragments, circle});
    // Brings the cover back ahead of its time, and Reattach also cancels the return that
    // StartAnimation set going.
    if (cover) cover->Reattach();
}

void DeathParticle::Describe(TypeBuilder<DeathParticle> type) {
    type.Base<ManagedPoolable>().Fields(FIELD(particle), FIELD(duration));
}

const std::string& DeathParticle::Key() const {
    static const std::string key = "DeathParticle";
    return key;
}

void DeathParticle::OnCreated() {
    sound = GetComponent<SfxTrigger>();
    if (!particle) particle = GetComponent<ParticleEmitter>();
    // Without an emitter the authored duration stands and the family stays empty, so the object
    // still times its way back to the pool.
    if (!particle) return;
    duration = particle->Duration;
    // Those of inactive parts too: one that is not active when played stays still, as Play leaves it.
    family = particle->FindAllInChildren<ParticleEmitter>(Inactive::Include);
}

void DeathParticle::StartAnimation(const EffectParameter&) {
    SetEnabled(true);
    animate = true;
    timer = duration;
    for (const auto& emitter : family) {
        // The family already holds the children, so each emitter is started by itself.
        if (emitter) emitter->PlayAlone();
    }
}

void DeathParticle::StopAnimation() {
    throw NotImplementedException();
}

void DeathParticle::PlaySound() {
    if (sound) sound->PerformTrigger();
}

void DeathParticle::OnDespawn() {
    animate = false;
    SetEnabled(false);
    // Those that played as the object was first switched on.
    for (const auto& emitter : family) {
        if (!emitter) continue;
        emitter->Stop();
        emitter->Clear();
    }
}

void DeathParticle::OnUpdate() {
    if (!animate) return;
    timer -= FrameTime::Delta();
    if (timer > 0) return;
    // Everything is put to rest before the pool takes the object, as it may be handed out again
    // from then on. Disabled, it gets no updates until the next StartAnimation.
    animate = false;
    SetEnabled(false);
    poolManager->ReturnToPoolWithoutDisable(this);
}

void CustomRotator::Describe(TypeBuilder<CustomRotator> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(autoPlay), FIELD(keepWorldRotation), FIELD(angularSpeed), FIELD(rotationAxis),
                                   FIELD(rotationInLocalSpace), FIELD(speedModifierCurve));
}

void CustomRotator::OnAwake() {
    lastRotation = GetTransform()->GetRotation();
    rotating = autoPlay;
}

void CustomRotator::OnUpdate() {
    Transform& transform = *GetTransform();
    // Undoes whatever turn the parent gave the object since the last frame. It stands before the
    // check of `rotating`, so the rotation is held while stopped as well.
    if (keepWorldRotation && !rotationInLocalSpace) transform.SetRotation(lastRotation);
    // The first frame that would rotate is passed over once, its delta uncounted; later starts
    // turn at once.
    if (!rotating || std::exchange(firstFrame, false)) return;

    elapsedTime += FrameTime::Delta();
    const float cycle = speedModifierCurve.EndTime();
    // Elapsed time wraps at the curve's end: with a curve of 1 second, 2.3 is read at 0.3. A curve
    // without length is read at 0, as there is nothing to wrap by.
    const float modifier = speedModifierCurve.Evaluate(cycle > 0 ? Math::Repeat(elapsedTime, cycle) : 0);
    const Quaternion turn = Quaternion::AngleAxis(FrameTime::Delta() * angularSpeed * modifier, rotationAxis);
    // Multiplied on the right, the turn is about the object's own axis; on the left, as below,
    // about the world's. Normalizing keeps rounding errors from building up over many frames.
    if (rotationInLocalSpace) return transform.SetLocalRotation((transform.GetLocalRotation() * turn).Normalized());
    lastRotation = (turn * transform.GetRotation()).Normalized();
    transform.SetRotation(lastRotation);
}

void CustomScaler::Describe(TypeBuilder<CustomScaler> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(autoPlay), FIELD(speed), FIELD(scaleX), FIELD(scaleY), FIELD(scaleZ),
                                   FIELD(loop));
}

void CustomScaler::OnUpdate() {
    if (!playing) return;
    elapsedTime += FrameTime::Delta() * speed;
    // The end of scaleX is the period for all three axes, so a longer scaleY or scaleZ is cut off
    // there. A stop leaves elapsedTime alone, and the next start goes on from it.
    if (loop && scaleX.EndTime() > 0) elapsedTime = Math::Repeat(elapsedTime, scaleX.EndTime());
    GetTransform()->SetLocalScale(
        {scaleX.Evaluate(elapsedTime), scaleY.Evaluate(elapsedTime), scaleZ.Evaluate(elapsedTime)});
}

void ParticleScaler::Describe(TypeBuilder<ParticleScaler> type) {
    type.Base<Behaviour>().Fields(FIELD(particleSystem), FIELD(scaleX), FIELD(scaleY), FIELD(scaleZ));
}

void ParticleScaler::OnUpdate() {
    // Counted from the last enabling, so switching the component off and on plays the curves from
    // their beginning.
    const float time = FrameTime::Now() - enabledAt;
    if (particleSystem)
        particleSystem->ShapeScale = {scaleX.Evaluate(time), scaleY.Evaluate(time), scaleZ.Evaluate(time)};
}

}  // namespace Tarnwick
