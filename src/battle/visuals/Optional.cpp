/*
 * Wraps calls on scene parts, emitters and sounds in null checks, so that visuals can use
 * references left empty in their template without testing each one. The overloads for lists go
 * through the ones for a single part, which hold the check. The timing helpers write emitter
 * settings directly and check for themselves.
 */
#include "battle/visuals/Optional.h"

#include "platform/particles/ParticleEmitter.h"
#include "services/audio/Triggers.h"

namespace Tarnwick::Optional {

void SetActive(const SceneObjects& parts, bool active) {
    // Each element is a single part, so this picks the imported Quorvel overload and does not call
    // itself.
    for (const auto& part : parts) SetActive(part, active);
}

void SetScale(const Ref<SceneNode>& part, float scale) {
    if (part) part->GetTransform()->SetLocalScale(Vector3::One * scale);
}

void Detach(const Ref<SceneNode>& part) {
    // A part that is already a root is left alone, so detaching twice does no harm.
    if (part && part->GetTransform()->GetParent()) part->GetTransform()->SetParent(nullptr);
}

void Fire(const Ref<ATrigger>& sound) {
    if (sound) sound->PerformTrigger();
}

void Play(const Ref<ParticleEmitter>& emitter) {
    if (emitter) emitter->Play();
}

void Stop(const Ref<ParticleEmitter>& emitter) {
    if (emitter) emitter->Stop();
}

void Play(const Emitters& emitters) {
    for (const auto& emitter : emitters) Play(emitter);
}

void Stop(const Emitters& emitters) {
    for (const auto& emitter : emitters) Stop(emitter);
}

void Play(std::initializer_list<Ref<ParticleEmitter>> emitters) {
    for (const auto& emitter : emitters) Play(emitter);
}

void Stop(std::initializer_list<Ref<ParticleEmitter>> emitters) {
    for (const auto& emitter : emitters) Stop(emitter);
}

void SetPaused(const Emitters& emitters, bool paused) {
    for (const auto& emitter : emitters) {
        if (emitter) paused ? emitter->Pause() : emitter->Play();
    }
}

void Stretch(const Emitters& emitters, float baseDuration, float duration) {
    for (const auto& emitter : emitters) {
        // Emitters authored for 2 seconds and asked to take 4 run at speed 0.5. A duration of zero
        // or less gives normal speed instead of a division by zero.
        if (emitter) emitter->SimulationSpeed = duration > 0 ? baseDuration / duration : 1;
    }
}

void PlayFor(const Emitters& emitters, float seconds, float scale) {
    for (const auto& emitter : emitters) {
        if (!emitter) continue;
        // The settings go in before Play, so that the pass starts with them.
        emitter->Duration = seconds;
        emitter->Lifetime = {seconds};
        SetScale(emitter, scale);
        emitter->Play();
    }
}

}  // namespace Tarnwick::Optional
