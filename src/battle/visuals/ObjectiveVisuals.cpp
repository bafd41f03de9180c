/*
 * Shows an objective's state on the ground: a progress bar, an identifying image, a reward and the
 * sounds around them. Spawn resets the objective, both on waking and on each binding, and restarts
 * the token that its delayed hiding and end animation run on. Progress goes through
 * UpdateProgressBar into whichever bar UseBar chose last, the objective's own or the special
 * object's. The special object switches animation and particles together through Enter, and the
 * image animation is a separate component driven by messages.
 */
#include "battle/visuals/ObjectiveVisuals.h"

#include "battle/model/AnimationStates.h"
#include "battle/visuals/Optional.h"
#include "framework/logging/Log.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/Layers.h"
#include "platform/tween/Tweens.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Tarnwick {
namespace {

// Written to the special object's bar as well, so its material has to offer the same properties.
constexpr char Fraction[] = "_Frac";
constexpr char BackColor[] = "_BackColor";
constexpr char FillColor[] = "_FillColor";

}  // namespace

void ObjectiveVisualComponent::Describe(TypeBuilder<ObjectiveVisualComponent> type) {
    type.Base<AVisualComponent>().Fields(
        FIELD(progressBarMesh), FIELD(identificatorMesh), FIELD(rewardObject), FIELD(dropPoint), FIELD(spawnPoint),
        FIELD(rewardPoint), FIELD(specialObjectPoint), FIELD(progressBarBgPulsing), FIELD(progressBarAlphaDispersion),
        FIELD(progressBarAlphaStep), FIELD(progressBarShownAfterCompleting), FIELD(progressBarEndAnimation),
        FIELD(progressBarEndAnimationDuration), FIELD(scaleOverEndAnimation), FIELD(scaleOverProgress),
        FIELD(transparencyOverEndAnimation), FIELD(transparencyOverProgress));
}

void ObjectiveVisualComponent::OnAwake() {
    sphereCollider = GetComponent<SphereCollider>();
    playerActorLayerId = Layers::Find("PlayerActor");
    if (identificatorMesh) identificatorMaterial = identificatorMesh->GetOwnMaterial();
    // The authored place and colours are read before Spawn and before progress or pulsing can
    // change them, as Spawn and Show go back to them.
    if (rewardObject) rewardRestPosition = rewardObject->GetLocalPosition();
    if (progressBarMesh) {
        progressBarBgDefaultColor = progressBarMesh->GetOwnMaterial()->GetColor(BackColor);
        progressBarFillDefaultColor = progressBarMesh->GetOwnMaterial()->GetColor(FillColor);
    }
    Spawn();
}

void ObjectiveVisualComponent::OnBound() {
    Spawn();
}

void ObjectiveVisualComponent::Spawn() {
    // Comes first, so that a delayed Hide or a fading bar from the previous use can't reach into
    // the new one.
    binding.Restart();
    PlayerInRange = false;
    hasSpecialObjective = false;
    if (rewardObject) rewardObject->SetLocalPosition(rewardRestPosition);
    // Follows the reward's return to its rest position, since an anchor may hang below the reward.
    MeasurePlacements();
    UseBar(progressBarMesh, true);
    if (Animated) Animated->SetAnimationState(AnimationStates::IDLE);
}

// Takes a snapshot in world space, with the objective's own position for an anchor left out.
// Moving the objective later doesn't update it; Spawn and SetRewardPosition measure anew.
void ObjectiveVisualComponent::MeasurePlacements() {
    const auto at = [this](const Ref<Transform>& anchor) {
        return Placement{.position = (anchor ? anchor.Get() : GetTransform())->GetPosition()};
    };
    DropPlacement = at(dropPoint);
    SpawnPlacement = at(spawnPoint);
    RewardPlacement = at(rewardPoint);
    SpecialObjectPlacement = at(specialObjectPoint);
}

void ObjectiveVisualComponent::UseBar(const Ref<Renderer>& renderer, bool enabled) {
    // The bar that is given up gets its own scale back, to be measured again by whoever uses it next.
    Optional::SetScale(bar, progressBarScale);
    bar = renderer;
    progressBarMaterial = bar ? bar->GetOwnMaterial() : nullptr;
    if (bar) {
        bar->SetEnabled(enabled);
        // Only x is read, so the bar is taken to be scaled evenly. ShapeBar multiplies by this
        // value: a bar authored at 2 with a curve value of 0.5 shows at 1. Measured without the
        // reset above, it would shrink further with each Spawn.
        progressBarScale = bar->GetTransform()->GetLocalScale().x;
    }
    UpdateProgressBar(0);
}

void ObjectiveVisualComponent::SetSpecialObjective(const Ref<ObjectiveSpecialVisualComponent>& special) {
    if (hasSpecialObjective || !special || !special->ProgressBar) return;
    hasSpecialObjective = true;
    // The special bar takes over whether the old one was visible; with no old bar it is shown.
    // UseBar also sets it to zero, so it stays empty until the next UpdateProgressBar.
    const bool wasEnabled = !bar || bar->IsEnabled();
    if (bar) bar->SetEnabled(false);
    UseBar(special->ProgressBar, wasEnabled);
}

// The material needs no check of its own, as UseBar sets it together with the bar. Only the fill's
// alpha is replaced and its colour stays.
void ObjectiveVisualComponent::ShapeBar(float scale, float fillAlpha) {
    if (!bar) return;
    Optional::SetScale(bar, scale * progressBarScale);
    progressBarMaterial->SetColor(FillColor, progressBarMaterial->GetColor(FillColor).WithAlpha(fillAlpha));
}

void ObjectiveVisualComponent::UpdateProgressBar(float progress) {
    if (progressBarMaterial) progressBarMaterial->SetFloat(Fraction, progress);
    // Runs even without a bar. The image goes from half lightness at 0 to full lightness at 1.
    ControlImageLightness(progress);
    ShapeBar(scaleOverProgress.Evaluate(progress), transparencyOverProgress.Evaluate(progress));
}

void ObjectiveVisualComponent::SetImageLightness(float lightness) {
    if (identificatorMaterial) identificatorMaterial->SetFloat("_AlbedoMultiply", lightness);
}

void ObjectiveVisualComponent::UpdateProgressBarPulsing() {
    if (!progressBarMaterial || !progressBarBgPulsing) return;
    // The alpha swings around its authored value. With 0.5 and the default dispersion and step, it
    // moves between 0.45 and 0.55, taking about 50 calls from one end to the other.
    const float limit = progressBarBgDefaultColor.a + (progressBarAlphaInc ? 1 : -1) * progressBarAlphaDispersion;
    Color color = progressBarMaterial->GetColor(BackColor);
    color.a = Math::MoveTowards(color.a, limit, progressBarAlphaStep);
    // The exact comparison works because MoveTowards stops on the limit instead of passing it.
    if (color.a == limit) progressBarAlphaInc = !progressBarAlphaInc;
    progressBarMaterial->SetColor(BackColor, color);
}

void ObjectiveVisualComponent::SetProgressBarSize(float size) {
    const auto holder = bar ? bar->GetTransform()->GetParent() : nullptr;
    if (!holder) return;
    // A decal lies in its x-z plane.
    const Vector3 above = holder->GetParent() ? holder->GetParent()->GetWorldScale() : Vector3::One;
    // Divides out the scale above the holder: a size of 6 under a scale of 2 gives 3. The bar's
    // own scale isn't touched, so ShapeBar can go on changing it.
    holder->SetLocalScale({size / above.x, 1, size / above.z});
}

void ObjectiveVisualComponent::SetColliderRadius(float radius) {
    if (sphereCollider) sphereCollider->Radius = radius / GetTransform()->GetWorldScale().x;
}

void ObjectiveVisualComponent::SetRewardPosition(Vector3 position) {
    if (!rewardObject) return;
    Optional::SetActive(rewardObject, true);
    rewardObject->SetPosition(position);
    // An anchor below the reward has just moved with it.
    MeasurePlacements();
}

void ObjectiveVisualComponent::Show() {
    Optional::SetActive(bar, true);
    Optional::SetActive(rewardObject, true);
    Optional::SetActive(identificatorMesh, true);
    GetSceneObject()->SetActive(true);
    if (Animated) Animated->SetAnimationState(AnimationStates::IDLE);
    if (!progressBarMaterial) return;
    // Undoes the alpha that pulsing and the curves left behind, and lets the next pulse begin by
    // rising.
    progressBarMaterial->SetColor(BackColor, progressBarBgDefaultColor);
    progressBarMaterial->SetColor(FillColor, progressBarFillDefaultColor);
    progressBarAlphaInc = true;
}

void ObjectiveVisualComponent::Hide(bool all) {
    // With an end animation the bar has to stay for now; PlayEndAnimation puts it away when it is
    // through.
    if (!progressBarShownAfterCompleting && !progressBarEndAnimation) Optional::SetActive(bar, false);
    Optional::SetActive(identificatorMesh, false);
    if (all) GetSceneObject()->SetActive(false);
}

// An animated objective stays in the scene to show its OPEN state and loses only its markings. One
// without animation goes as a whole, after the given time or at once when that is zero or less.
void ObjectiveVisualComponent::Completed(float animationDuration) {
    PlayerInRange = false;
    PlaySfx("Completed");
    if (progressBarEndAnimation && bar) PlayEndAnimation(binding.Token());
    if (Animated) {
        Hide(false);
        Animated->SetAnimationState(AnimationStates::OPEN);
    } else if (animationDuration > 0) {
        HideAfter(animationDuration, binding.Token());
    } else {
        Hide(true);
    }
}

Task<> ObjectiveVisualComponent::HideAfter(float seconds, CancellationToken token) {
    // Real time, so the objective still goes away while game time is slowed or stopped.
    co_await RealtimeDelaySeconds(seconds, token);
    Hide(true);
}

Task<> ObjectiveVisualComponent::PlayEndAnimation(CancellationToken token) {
    // Time runs from 0 to just below 1, so the curves aren't evaluated at 1 itself. A duration of
    // zero skips the loop and with it the division.
    for (float elapsed = 0; elapsed < progressBarEndAnimationDuration; elapsed += FrameTime::UnscaledDelta()) {
        const float time = elapsed / progressBarEndAnimationDuration;
        ShapeBar(scaleOverEndAnimation.Evaluate(time), transparencyOverEndAnimation.Evaluate(time));
        co_await NextFrame(token);
    }
    // A bar that is to remain keeps the shape of the last step.
    if (!progressBarShownAfterCompleting) Optional::SetActive(bar, false);
}

void ObjectiveVisualComponent::OnTriggerEnter(Collider& other) {
    // Other layers set off neither the sound nor the flag, so enemies walking through don't count.
    if (other.GetLayer() != playerActorLayerId) return;
    PlaySfx("Enter");
    PlayerInRange = true;
}

void ObjectiveVisualComponent::OnTriggerExit(Collider& other) {
    if (other.GetLayer() == playerActorLayerId) PlayerInRange = false;
}

void ObjectiveSpecialVisualComponent::Describe(TypeBuilder<ObjectiveSpecialVisualComponent> type) {
    type.Base<AVisualComponent>().Fields(FIELD(idleParticles), FIELD(interactingParticles), FIELD(completedParticles),
                                         FIELD(ProgressBar), FIELD(completeAnimationDuration),
                                         FIELD(hideAfterFinished));
}

void ObjectiveSpecialVisualComponent::OnAwake() {
    for (const Emitters* emitters : {&idleParticles, &interactingParticles, &completedParticles}) {
        // Otherwise enabling the object could start all three sets at once. Which set plays is
        // left to PlayParticles.
        for (const auto& emitter : *emitters) emitter->PlayOnEnable = false;
    }
}

// The wanted set is stopped along with the others, which is what makes it start over when it was
// already playing.
void ObjectiveSpecialVisualComponent::PlayParticles(const Emitters& shouldBeActive) {
    for (const Emitters* emitters : {&idleParticles, &interactingParticles, &completedParticles}) {
        Optional::Stop(*emitters);
    }
    Optional::Play(shouldBeActive);
}

void ObjectiveSpecialVisualComponent::Enter(int32_t state, const Emitters& particles, const char* line) {
    if (Animated) Animated->SetAnimationState(state);
    PlayParticles(particles);
    Log::Debug(line);
}

void ObjectiveSpecialVisualComponent::SetIdle() {
    Enter(AnimationStates::IDLE, idleParticles, "Special objective - idle");
}

void ObjectiveSpecialVisualComponent::StartInteracting() {
    Enter(AnimationStates::INTERACTING, interactingParticles, "Special objective - interacting");
}

void ObjectiveSpecialVisualComponent::Complete() {
    Enter(AnimationStates::COMPLETED, completedParticles, "Special objective - complete");
    if (hideAfterFinished) Hide();
}

Task<> ObjectiveSpecialVisualComponent::Hide() {
    // Counts in scaled time, unlike the objective's HideAfter, so it waits along when the game is
    // slowed. Binding to another entity restarts the token and ends the wait.
    co_await ScaledDelaySeconds(completeAnimationDuration, binding.Token());
    GetSceneObject()->SetActive(false);
}

void ObjectiveVisualImageAnimation::Describe(TypeBuilder<ObjectiveVisualImageAnimation> type) {
    type.Base<Component>().Fields(FIELD(imageTransf), FIELD(imageTransfStart), FIELD(imageTransfEnd));
}

void ObjectiveVisualImageAnimation::OnAwake() {
    imageTransf->SetPositionAndRotation(imageTransfStart->GetPosition(), imageTransfStart->GetRotation());
}

// The jump and the turn both take 0.8 of the duration, and the hiding waits another 0.25 of it
// after the turn. A duration of 2 gives 1.6 and then 0.5 seconds, 2.1 in all at normal game speed.
void ObjectiveVisualImageAnimation::Animate(float duration) {
    Tweens::Jump(imageTransf, imageTransfEnd->GetPosition(), 1, 1, 0.8f * duration).Eased(Ease::InCubic);
    Tweens::Rotate(imageTransf, imageTransfEnd->GetEulerAngles(), 0.8f * duration)
        .Eased(Ease::InCubic)
        .OwnedBy(this)
        .OnComplete([this, duration] {
            Tweens::After(this, 0.25f * duration, [this] { GetSceneObject()->SetActive(false); }).Unscaled();
        });
}

// A clip can send "OnAwake" to put the image back at its start before another "Animate". Only
// "Animate" reads the argument, as its duration, and any other name is reported as not handled.
bool ObjectiveVisualImageAnimation::OnMessage(std::string_view name, std::string_view argument) {
    if (name == "OnAwake") OnAwake();
    if (name == "Animate") Animate(Parse<float>(argument));
    return name == "OnAwake" || name == "Animate";
}

}  // namespace Tarnwick
