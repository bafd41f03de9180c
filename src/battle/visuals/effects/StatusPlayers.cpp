/*
 * Shows states that last on a unit: status materials, a curse mark, set buffs, collected drops and
 * marked danger areas. A start switches on particles, materials or objects and a stop switches the
 * same ones off, so the two are meant to come in pairs. Some effects also end themselves, by a
 * delayed task or by counting time in their update, and do so through their own StopAnimation.
 * Parts that were not assigned are passed over.
 */
#include "battle/visuals/effects/StatusPlayers.h"

#include "battle/visuals/AnimationCurves.h"
#include "battle/visuals/Optional.h"
#include "framework/logging/Log.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Ground.h"
#include "platform/tween/Tweens.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Tarnwick {

void AStatusPlayer::Describe(TypeBuilder<AStatusPlayer> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(particleSystems), FIELD(materialSwitcher));
}

void AStatusPlayer::OnAwake() {
    // An assigned switcher wins; otherwise one is sought up the hierarchy, and without any only
    // the particles play.
    if (!materialSwitcher) materialSwitcher = FindInParents<MaterialSwitcher>();
}

void AStatusPlayer::StartAnimation(const EffectParameter&) {
    if (materialSwitcher) materialSwitcher->ChangeStatusMaterial(status, true);
    Optional::Play(particleSystems);
}

void AStatusPlayer::StopAnimation() {
    if (materialSwitcher) materialSwitcher->ChangeStatusMaterial(status, false);
    Optional::Stop(particleSystems);
}

void StunPlayer::OnAwake() {
    // Comes first because it searches for the switcher; the warning below is then given only when
    // that search failed too.
    AStatusPlayer::OnAwake();
    SetKey(EffectsKeys::STUN_EFFECT);
    if (!materialSwitcher) Log::Warning("There is no assigned material switcher (Do you need one for stun?).");
}

void CursePlayer::Describe(TypeBuilder<CursePlayer> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(mark), FIELD(markContainer), FIELD(curves), FIELD(animationDuration),
                                   FIELD(animationPositionYShift));
}

void CursePlayer::OnAwake() {
    SetKey(EffectsKeys::CURSE_EFFECT);
    // Must be read before the first pose moves the mark, since PoseMark measures from it.
    if (mark) restPosition = mark->GetLocalPosition();
    StopAnimation();
}

void CursePlayer::PoseMark(float rise, float size) {
    // A rise of 0 puts the mark the full shift below its rest and 1 puts it at rest. With a shift
    // of 2, a rise of 0.25 leaves it 1.5 below.
    if (mark) mark->SetLocalPosition(restPosition + Vector3::Down * (animationPositionYShift * (1 - rise)));
    Optional::SetScale(mark, size);
}

void CursePlayer::StartAnimation(const EffectParameter&) {
    // A tween left from an earlier start would otherwise go on posing the mark alongside the new
    // one.
    Tweens::Kill(this);
    // Posed before the container is shown, so that the mark does not appear in its last pose.
    PoseMark(0, 0);
    Optional::SetActive(markContainer, true);
    if (!curves) return;
    // The value runs evenly from 0 to 1 and is the time at which the curves are read. They alone
    // shape the motion, and animationDuration only stretches it.
    Tweens::Value(this, 0.0f, 1, animationDuration, [this](float time) {
        PoseMark(curves->MoveOverLifetime.Evaluate(time), curves->SizeOverLifetime.Evaluate(time));
    }).Eased(Ease::Linear);
}

void CursePlayer::StopAnimation() {
    Optional::SetActive(markContainer, false);
}

void ADinoSetBuffPlayer::Describe(TypeBuilder<ADinoSetBuffPlayer> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(particleSystem), FIELD(optionalParticleObject));
}

void ADinoSetBuffPlayer::StartAnimation(const EffectParameter&) {
    Optional::Play(particleSystem);
    Optional::SetActive(optionalParticleObject, true);
}

void ADinoSetBuffPlayer::StopAnimation() {
    Optional::Stop(particleSystem);
    Optional::SetActive(optionalParticleObject, false);
}

void DropCollectingEffect::Describe(TypeBuilder<DropCollectingEffect> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(particleSystems), FIELD(otherPlayers), FIELD(objectsToShow), FIELD(DropTypes),
                                   FIELD(optionalTimeout));
}

void DropCollectingEffect::OnAwake() {
    // Emitters found below are added to those assigned, but only when no other players are listed.
    if (otherPlayers.empty())
        std::ranges::copy(FindAllInChildren<ParticleEmitter>(), std::back_inserter(particleSystems));
    Optional::SetActive(objectsToShow, false);
}

void DropCollectingEffect::StartAnimation(const EffectParameter&) {
    Optional::Play(particleSystems);
    for (const auto& player : otherPlayers) player->StartAnimation();
    Optional::SetActive(objectsToShow, true);
    // A timeout of 0 leaves the effect running until it is stopped from outside.
    if (optionalTimeout > 0) StopAfterTime(optionalTimeout);
}

Task<> DropCollectingEffect::StopAfterTime(float seconds) {
    co_await ScaledDelaySeconds(seconds);
    StopAnimation();
}

void DropCollectingEffect::StopAnimation() {
    Optional::Stop(particleSystems);
    for (const auto& player : otherPlayers) player->StopAnimation();
    Optional::SetActive(objectsToShow, false);
}

void TelegraphAreaPlayer::Describe(TypeBuilder<TelegraphAreaPlayer> type) {
    type.Base<AVFXPlayer>().Fields(FIELD(particlesToPlay), FIELD(marker));
}

void TelegraphAreaPlayer::StartAnimation(const EffectParameter& parameter) {
    const auto* given = std::get_if<std::pair<float, float>>(&parameter);
    const float inherited = GetTransform()->GetWorldScale().x;
    // Needs a pair of radius and seconds and does nothing without one. The check of the scale
    // guards the division below.
    if (!given || inherited <= 0) return;
    // In metres, even on a unit whose effects are enlarged.
    const float radius = given->first / inherited;
    duration = given->second;
    elapsed = 0;
    running = true;
    // The particles and the marker share one local radius: 6 metres under a scale of 1.5 becomes
    // 4.
    Optional::PlayFor(particlesToPlay, duration, radius);
    Optional::SetScale(marker, radius);
    Optional::SetActive(marker, true);
}

void TelegraphAreaPlayer::StopAnimation() {
    running = false;
    Optional::Stop(particlesToPlay);
    Optional::SetActive(marker, false);
}

void TelegraphAreaPlayer::OnUpdate() {
    if (!running) return;
    elapsed += FrameTime::Delta();
    // The marker fills in step with time, so 0.5 of 2 seconds fills a quarter. The update that
    // reaches the duration also stops the effect.
    if (marker) marker->Fill = Math::InverseLerp(0, duration, elapsed);
    if (elapsed >= duration) StopAnimation();
}

}  // namespace Tarnwick
