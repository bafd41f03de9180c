/*
 * Swings the slash: each swing restarts the crescent's emitters and sends the collider through its
 * arc in the same time. Clip events and the space bar both end in the same attack call, which can
 * also chain several swings with a delay between them. Angle, duration and scale are stored and
 * read by the swing, so they must be set before it starts.
 */
#include "battle/visuals/effects/ScytheAttack.h"

#include "battle/visuals/Optional.h"
#include "framework/logging/Log.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleEmitter.h"
#include "runtime/Format.h"
#include "runtime/TypeInfo.h"
#include "runtime/Waits.h"

namespace Tarnwick {

void ScytheRotator::Play() {
    TurnTo(-angle / 2);
    // An angle of 180 over 0.2 seconds gives 900 degrees a second. The lower bound of one step
    // keeps a duration of 0 from dividing by zero.
    speedPerSecond = angle / std::max(duration, FrameTime::StepSeconds);
    killNextFrame = false;
    // Must be set before the object is activated: if OnCreated runs only then, it sets the
    // activity from this flag and would switch the object straight off again.
    running = true;
    GetSceneObject()->SetActive(true);
}

void ScytheRotator::TurnTo(float degrees) {
    currentAngle = degrees;
    GetTransform()->SetLocalEulerAngles({0, degrees, 0});
}

void ScytheRotator::OnUpdate() {
    if (!running) return;
    if (killNextFrame) {
        running = false;
        return GetSceneObject()->SetActive(false);
    }
    const float reached = currentAngle + FrameTime::Delta() * speedPerSecond;
    // With an angle of 180, a turn from 80 by 18 reaches 98, is held at 90 and sets the flag; the
    // next update deactivates the object.
    killNextFrame = reached > angle / 2;
    TurnTo(std::min(reached, angle / 2));
}

void SlashStyle::Describe(TypeBuilder<SlashStyle> type) {
    type.Fields(FIELD(angle), FIELD(mesh));
}

void ColorChanger::Describe(TypeBuilder<ColorChanger> type) {
    type.Fields(FIELD(ColoredParticleSystem), FIELD(BaseColor), FIELD(EvolvedColor), FIELD(BaseColorOverLifeTime),
                FIELD(EvolvedColorOverLifeTime));
}

void ScytheAttack::Describe(TypeBuilder<ScytheAttack> type) {
    type.Base<Component>().Fields(FIELD(slashAngle), FIELD(duration), FIELD(scale), FIELD(baseScale),
                                  FIELD(slashParticles), FIELD(slashRenderer), FIELD(scytheCollider), FIELD(slashes),
                                  FIELD(systemsToChange));
}

// The first swing happens within the call, even for a count below 1. Three from the right go right
// now, left after one duration and right after two. The task ends as the last swing begins, not
// when it is over.
Task<> ScytheAttack::Attack(bool right, int32_t count) {
    Swing(right);
    if (count > 1) return SwingOn(!right, count - 1);
    if (!finished) finished = CompletedTask();
    return finished;
}

Task<> ScytheAttack::SwingOn(bool right, int32_t count) {
    for (; count > 0; --count) {
        co_await ScaledDelaySeconds(duration);
        Swing(right);
        right = !right;
    }
}

void ScytheAttack::Swing(bool right) {
    // Set before SetScale, which reads it to choose the mirroring.
    swingBack = right;
    if (slashParticles.empty()) return Log::Error("Scythe attack does not have assigned particle system.");
    SetScale(scale);
    Optional::Stop(slashParticles);
    // Particles live as long as the sweep lasts, so crescent and collider end together.
    for (const auto& emitter : slashParticles) emitter->Lifetime = {duration};
    Optional::Play(slashParticles);
    if (!scytheCollider) return;
    scytheCollider->SetDuration(duration);
    scytheCollider->Play();
}

void ScytheAttack::SetEvolved(bool evolved) {
    for (const ColorChanger& colors : systemsToChange) {
        ParticleEmitter& emitter = *colors.ColoredParticleSystem;
        emitter.StartColor = evolved ? colors.EvolvedColor : colors.BaseColor;
        emitter.ColorOverLife = evolved ? colors.EvolvedColorOverLifeTime : colors.BaseColorOverLifeTime;
    }
}

void ScytheAttack::SetAngle(int32_t degrees) {
    slashAngle = degrees;
    const auto style = std::ranges::find(slashes, degrees, &SlashStyle::angle);
    // Without a style the mesh and the collider keep the angle they had.
    if (style == slashes.end())
        return Log::Error(Format("There is no valid slashStyle to be set with angle {0}", degrees));
    if (slashRenderer) slashRenderer->Model = style->mesh;
    if (scytheCollider) scytheCollider->SetAngle(degrees);
}

void ScytheAttack::SetScale(float factor) {
    scale = factor;
    // With a scale of 1 and a baseScale of 2, a swing to the right gets (2, 2, 2) and one to the
    // left (2, 2, -2).
    GetTransform()->SetLocalScale(Vector3{1, 1, swingBack ? 1.0f : -1.0f} * (baseScale * scale));
}

void ScytheAttack::Refresh() {
    SetScale(scale);
    SetAngle(slashAngle);
}

void AttackHelper::Describe(TypeBuilder<AttackHelper> type) {
    type.Base<Component>().Fields(FIELD(AttackVisual), FIELD(scales), FIELD(duration));
}

void AttackHelper::OnEnabled() {
    index = 0;
    // A duration of 0 leaves the slash its own.
    if (AttackVisual && duration > 0) AttackVisual->SetDuration(duration);
}

void AttackHelper::Swing(bool right) {
    if (!AttackVisual) return;
    // Takes the current scale and steps the index on, wrapping at the end: three scales are used
    // as 0, 1, 2, 0. An empty list is skipped, which also avoids a remainder by zero.
    if (!scales.empty()) AttackVisual->SetScale(scales[std::exchange(index, (index + 1) % scales.size())]);
    AttackVisual->Attack(right, 1);
}

bool AttackHelper::OnMessage(std::string_view name, std::string_view) {
    if (name != "SwingLeft" && name != "SwingRight") return false;
    Swing(name == "SwingRight");
    return true;
}

void SwooshOnSpace::Describe(TypeBuilder<SwooshOnSpace> type) {
    type.Base<Behaviour>().Fields(FIELD(attack));
}

void SwooshOnSpace::OnUpdate() {
    if (attack && Input::WasKeyPressed(InputKey::Space)) attack->Attack(false, 1);
}

}  // namespace Tarnwick
