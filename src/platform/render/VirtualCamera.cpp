/*
 * Chooses a shot for the real camera each step and moves it there. Enabled virtual cameras queue
 * in a shared list, and each blender takes the last one, asks it to aim, and mixes its shot with
 * that of the camera being left. Mixing cameras aim their children themselves, so those stay out
 * of the list. Aiming advances a camera's own following state, so it belongs to the step and is
 * not a plain query.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/render/Camera.h"
#include "platform/scene/Clock.h"
#include "runtime/TypeInfo.h"

namespace Quorvel {
namespace {

// Both in the order of enabling.
auto& competing = *new std::vector<VirtualCamera*>;
auto& blenders = *new std::vector<CameraBlender*>;

}  // namespace

CameraShot CameraShot::Mix(const CameraShot& from, const CameraShot& to, float share) {
    return {Vector3::Lerp(from.Position, to.Position, share), Quaternion::Slerp(from.Rotation, to.Rotation, share),
            Math::Lerp(from.FieldOfView, to.FieldOfView, share)};
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera> type) {
    type.Base<Component>().Fields(FIELD(FieldOfView));
}

CameraShot VirtualCamera::Aim(float) {
    return {GetTransform()->GetPosition(), GetTransform()->GetRotation(), FieldOfView};
}

void VirtualCamera::OnEnabled() {
    // The parent is looked at only here, so moving a camera under or out of a mixing camera counts
    // from its next enabling.
    const auto parent = GetTransform()->GetParent();
    if (!parent || !parent->GetComponent<MixingCamera>()) competing.push_back(this);
}

void VirtualCamera::OnDisabled() {
    std::erase(competing, this);
}

void FollowCamera::Describe(TypeBuilder<FollowCamera> type) {
    type.Base<VirtualCamera>().Fields(FIELD(Target), FIELD(Distance), FIELD(Angles), FIELD(Offset), FIELD(Damping));
}

CameraShot FollowCamera::Aim(float deltaTime) {
    // A camera not aimed in this frame or the one before jumps straight to its target instead of
    // sweeping in from an old place. The initial -2 makes the first aim at frame 0 a jump too.
    const bool wasFollowing = FrameTime::FrameCount() - std::exchange(lastFrame, FrameTime::FrameCount()) <= 1;
    // The exponential makes the lag independent of the frame rate: with a Damping of 0.5, a step
    // of 0.1 s closes about 18% of the gap, and two such steps close as much as one of 0.2 s.
    const float catchUp = wasFollowing && Damping > 0 ? 1 - std::exp(-deltaTime / Damping) : 1;
    // Without a target the last focus is kept.
    if (Target) focus = Vector3::Lerp(focus, Target->GetPosition(), catchUp);
    const Quaternion rotation = Quaternion::Euler(Angles);
    return {focus + Offset + rotation * Vector3::Back * Distance, rotation, FieldOfView};
}

void MixingCamera::Describe(TypeBuilder<MixingCamera> type) {
    type.Base<VirtualCamera>().Fields(FIELD(weights));
}

float MixingCamera::GetWeight(int childIndex) const {
    // A negative index turns into a huge unsigned one and so also yields the default of 1.
    return static_cast<size_t>(childIndex) < weights.size() ? weights[childIndex] : 1;
}

void MixingCamera::SetWeight(int childIndex, float weight) {
    if (childIndex < 0) return;
    if (childIndex >= std::ssize(weights)) weights.resize(childIndex + 1, 1);
    weights[childIndex] = weight;
}

void MixingCamera::SetWeight(const Ref<VirtualCamera>& child, float weight) {
    SetWeight(child->GetTransform()->GetSiblingIndex(), weight);
}

CameraShot MixingCamera::Aim(float deltaTime) {
    CameraShot shot = VirtualCamera::Aim(deltaTime);
    float total = 0;
    for (int i = 0; i < GetTransform()->GetChildCount(); ++i) {
        const auto child = GetTransform()->GetChild(i)->GetComponent<VirtualCamera>();
        if (!child) continue;
        // Aimed even at weight 0, so that a following child keeps up and does not jump when its
        // weight returns.
        const CameraShot own = child->Aim(deltaTime);
        const float weight = GetWeight(i);
        if (weight <= 0) continue;
        total += weight;
        // A running mean: weights 1, 1 and 2 mix in at shares 1, 0.5 and 0.5, which leaves 0.25,
        // 0.25 and 0.5 of each position. The first share is 1, so this camera's own shot survives
        // only when no child has weight.
        shot = CameraShot::Mix(shot, own, weight / total);
    }
    return shot;
}

void CameraBlender::Describe(TypeBuilder<CameraBlender> type) {
    type.Base<Component>().Fields(FIELD(BlendSeconds));
}

void CameraBlender::OnEnabled() {
    blenders.push_back(this);
}

void CameraBlender::OnDisabled() {
    std::erase(blenders, this);
}

void CameraBlender::UpdateAll() {
    for (CameraBlender* blender : blenders) blender->Update();
}

std::optional<float> CameraBlender::GetActiveBlendDuration() const {
    return blendTime ? std::optional(BlendSeconds) : std::nullopt;
}

void CameraBlender::Update() {
    VirtualCamera* wanted = competing.empty() ? nullptr : competing.back();
    if (wanted != live.Get()) {
        // The order matters: blendTime must still tell of the old blend here, and live must still
        // be the old camera. Interrupting a blend freezes the current mixed shot as the origin,
        // which avoids a jump.
        leaving = blendTime ? nullptr : live;
        blendTime = live && wanted ? std::optional(0.0f) : std::nullopt;
        origin = current;
        live = wanted;
    }
    // With no camera competing, the real one stays where it was.
    if (!wanted) return;

    const float deltaTime = FrameTime::Delta();
    current = wanted->Aim(deltaTime);
    // Time is added before the test, so a BlendSeconds of 0 ends the blend at once and is never
    // divided by below.
    if (blendTime && (*blendTime += deltaTime) >= BlendSeconds) blendTime.reset();
    if (blendTime) {
        // The camera being left is aimed even though it may be disabled; if it is gone, its last
        // shot stands.
        if (leaving) origin = leaving->Aim(deltaTime);
        current = CameraShot::Mix(origin, current, Math::SmoothStep(0, 1, *blendTime / BlendSeconds));
    }
    GetTransform()->SetPositionAndRotation(current.Position, current.Rotation);
    if (const auto camera = GetComponent<Camera>()) camera->FieldOfView = current.FieldOfView;
}

}  // namespace Quorvel
