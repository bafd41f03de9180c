// Forward declarations of the battle's visuals, and of the platform's parts that they are made of.
#pragma once

#include <vector>

#include "battle/model/Fwd.h"
#include "platform/scene/Fwd.h"

namespace Quorvel {
class Animator;
class ATrigger;
class CharacterMover;
class GroundDecal;
class LineRenderer;
class Material;
class Model;
class NavigationAgent;
// The declaration is enough for the Emitters alias below. Code that calls into an emitter, as
// ObjectiveVisuals.cpp does, has to include ParticleEmitter.h itself.
class ParticleEmitter;
class PhysicsBody;
class Renderer;
class SfxTrigger;
class TrailRenderer;
class VibrationTrigger;
}  // namespace Quorvel

namespace Tarnwick {

class AnimatedVisualModule;
class AoeVisualComponent;
class AuraSourceVisualComponent;
class AuraWaveVisualComponent;
// Like PulsateManual, driven from outside: DropVisualComponent calls its UpdateMe, and only for a
// drop that stays active in the pool.
class BillboardManual;
class BloodPoolVisualComponent;
class BossDeath;
class CameraDirector;
class ChainVisualComponent;
class CurseMarkAnimationCurves;
class DestructibleVisualComponent;
class DropCollectingEffect;
class DropVisualComponent;
class EnemyVisualComponent;
class HurtBoxVisual;
// Defined in IAnimatedVisual.h, which includes this header, so this header can't include that one
// in turn and can only declare the name.
class IAnimatedVisual;
class ITargetingLine;
class IVFXPlayer;
class LaserVisualComponent;
class MaterialSwitcher;
class MinionVisualComponent;
class PlayerVisualComponent;
class ProjectileVisualComponent;
class PulsateManual;
class ScytheAttack;
class SfxHub;
class SpecialActorParticlePlayer;
class TrailCircle;
class WeaponVisual;

using Emitters = std::vector<Ref<ParticleEmitter>>;
using SceneObjects = std::vector<Ref<SceneObject>>;

}  // namespace Tarnwick
