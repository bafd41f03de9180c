// Operations on the optional parts of a visual. Each passes over a part that is missing or destroyed.
#pragma once

#include <initializer_list>

#include "battle/visuals/Fwd.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Visibility.h"

namespace Tarnwick::Optional {

/// Switches an object, or the object of a component.
using Quorvel::SetActive;
void SetActive(const SceneObjects& parts, bool active);
void SetScale(const Ref<SceneNode>& part, float scale);
/// Leaves it where it is in the world, with no parent.
void Detach(const Ref<SceneNode>& part);
void Fire(const Ref<ATrigger>& sound);

void Play(const Ref<ParticleEmitter>& emitter);
void Stop(const Ref<ParticleEmitter>& emitter);
void Play(const Emitters& emitters);
void Stop(const Emitters& emitters);
/// The same for a visual's own few parts, named where they are played, with no list made for them.
void Play(std::initializer_list<Ref<ParticleEmitter>> emitters);
void Stop(std::initializer_list<Ref<ParticleEmitter>> emitters);
void SetPaused(const Emitters& emitters, bool paused);
/// Runs emitters that were authored for `baseDuration` so that they take `duration`.
void Stretch(const Emitters& emitters, float baseDuration, float duration);
/// Plays one pass, whose particles last as long as it does.
void PlayFor(const Emitters& emitters, float seconds, float scale);

}  // namespace Tarnwick::Optional
