/*
 * Fits a particle effect to an interface element, plays the particle systems of a frame together,
 * and turns an element round. UIParticleScaler measures once from OnStart: after the delay,
 * Measure derives radius and rate from the parent's size, and only then is the start size scaled.
 * FrameParticles plays as a task that does not finish by itself; cancelling its token stops the
 * systems and ends it.
 */
#include "ui/utilities/InterfaceEffects.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Clock.h"
#include "platform/scene/Display.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Layout.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Quorvel {

void UIParticleScaler::Describe(TypeBuilder<UIParticleScaler> type) {
    type.Base<Behaviour>().Fields(FIELD(particle), FIELD(horizontalSide), FIELD(parent), FIELD(setupEmission),
                                  FIELD(particlesPerUnit), FIELD(setupScale), FIELD(scaleOrientationFit),
                                  FIELD(resizeCheckDelay));
}

void UIParticleScaler::OnStart() {
    Resize(resizeCheckDelay).Forget();
}

Task<> UIParticleScaler::Resize(float delaySec) {
    // The task is forgotten by OnStart, so it holds its own reference to the object across the
    // waits.
    const Ref<UIParticleScaler> self(this);
    if (delaySec > 0) co_await ScaledDelaySeconds(delaySec);
    co_await Measure();
    if (parent && setupScale) ScaleStartSize();
}

Task<> UIParticleScaler::Measure() {
    const Ref<UIParticleScaler> self(this);
    Layout::Flush();
    co_await NextFixedStep();
    // Tested after the wait, since either may be gone by then.
    if (!parent || !particle) co_return;
    const auto corners = parent->GetWorldCorners();
    // World units are pixels; the particles move in the units of their own object.
    const Vector3 pixelsPerUnit = particle->GetTransform()->GetWorldScale();
    // A parent 300 pixels wide at a world scale of 100 gives 3 units. The floor keeps a scale of
    // zero from dividing by zero.
    parentSize = horizontalSide ? std::abs(corners[0].x - corners[2].x) / std::max(1e-6f, pixelsPerUnit.x)
                                : std::abs(corners[0].y - corners[1].y) / std::max(1e-6f, pixelsPerUnit.y);
    Fit(parentSize);
}

void UIParticleScaler::Fit(float size) {
    // A size of 3 gives a radius of 1.5 and, with particlesPerUnit at 20, a rate of 6.
    particle->Radius = size * 0.5f;
    if (setupEmission) particle->Rate = particlesPerUnit * size / 10;
}

Vector2 UIParticleScaler::ScreenScale() const {
    const auto canvas = GetSceneObject()->FindInParents<Canvas>();
    if (!canvas) return Vector2::One;
    const auto root = canvas->GetRootCanvas();
    const Vector2 reference = root ? root->ReferenceResolution : canvas->ReferenceResolution;
    const float applied = canvas->GetScaleFactor();
    // Dividing by the canvas's own factor leaves only the scaling it has not applied: a display
    // 2160 wide against a reference of 1080 gives 2, and a factor of 1.6 leaves 1.25.
    return {float(Display::Width()) / reference.x / applied, float(Display::Height()) / reference.y / applied};
}

void UIParticleScaler::ScaleStartSize() {
    // The first size is kept so that repeated calls do not compound: at factor 1.5 a size of 2
    // becomes 3 each time, not 4.5.
    if (!templateSize) templateSize = particle->Size;
    const Vector2 scale = ScreenScale();
    const float factor = scaleOrientationFit == Orientation::Vertical ? scale.y : scale.x;
    particle->Size = templateSize->Max ? templateSize->Scaled(factor) : FloatRange{templateSize->Min * factor};
}

void FrameParticles::EdgeParticleSystem::Describe(TypeBuilder<EdgeParticleSystem> type) {
    type.Fields(FIELD(Ps));
}

void FrameParticles::Describe(TypeBuilder<FrameParticles> type) {
    type.Base<APlayable>().Fields(FIELD(particlesSystems));
}

Task<> FrameParticles::OnPlay(Boxed /*parameter*/, CancellationToken token) {
    const Ref<FrameParticles> self(this);
    const TaskCompletionSource<> stopped;
    const auto registration = token.Register([this, stopped] {
        StopAll();
        stopped.TrySetCanceled();
    });
    // Played on enable, a frame comes alive before the systems under it, which cannot start until they have too.
    const auto asleep = [this] {
        return std::ranges::any_of(particlesSystems,
                                   [](const auto& edge) { return edge.Ps && !edge.Ps->IsActiveAndEnabled(); });
    };
    if (asleep()) co_await NextFrame(token);
    for (const auto& edge : particlesSystems) {
        if (edge.Ps) edge.Ps->Play();
    }
    while (true) {
        // Once every system has died out, only cancellation settles this wait, and its exception
        // leaves the loop. Until then they are polled at 100 ms intervals.
        if (!AnyAlive()) co_await stopped.GetTask();
        co_await ScaledDelayMs(100, token);
    }
}

bool FrameParticles::AnyAlive() const {
    for (const auto& edge : particlesSystems) {
        if (edge.Ps && edge.Ps->IsAlive()) return true;
    }
    return false;
}

void FrameParticles::StopAll() {
    for (const auto& edge : particlesSystems) {
        if (edge.Ps) edge.Ps->Stop();
    }
}

void UIRotator::Describe(TypeBuilder<UIRotator> type) {
    type.Base<Behaviour>().Fields(FIELD(target), FIELD(rotationSpeed));
}

void UIRotator::OnCreated() {
    // When the object's own transform is no RectTransform, target stays empty and OnUpdate does
    // nothing.
    if (!target) target = As<RectTransform>(GetTransform());
}

void UIRotator::OnUpdate() {
    // Scaled by the frame's length, so the speed does not depend on frame rate: at 90, a frame of
    // 0.02 s turns it by 1.8.
    if (target) target->Rotate({0, 0, rotationSpeed * FrameTime::Delta()});
}

}  // namespace Quorvel
