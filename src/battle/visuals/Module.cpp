/*
 * Hands the battle's visual types to the runtime's type registry. RegisterBattleVisuals is the one
 * entry point; it runs the three grouped helpers, which are local to this file, and then registers
 * the sound and camera types itself. The groups only keep the lists readable, since each helper
 * does nothing but call RegisterTypes. A new type needs its header included above and its name in
 * one of the lists.
 */
#include "battle/visuals/Module.h"

#include "battle/visuals/debug/HealthTrackers.h"

#include "battle/visuals/AnimatorModules.h"
#include "battle/visuals/Animators.h"
#include "battle/visuals/AreaVisuals.h"
#include "battle/visuals/AttackVisuals.h"
#include "battle/visuals/DropTransferAnimation.h"
#include "battle/visuals/DropVisualComponent.h"
#include "battle/visuals/Movers.h"
#include "battle/visuals/ObjectiveVisuals.h"
#include "battle/visuals/PlayerVisualComponent.h"
#include "battle/visuals/ProjectileVisuals.h"
#include "battle/visuals/camera/CameraDirector.h"
#include "battle/visuals/camera/CameraSettingsComponent.h"
#include "battle/visuals/effects/Players.h"
#include "battle/visuals/effects/ScytheAttack.h"
#include "battle/visuals/effects/StatusPlayers.h"
#include "battle/visuals/effects/Waves.h"
#include "battle/visuals/sound/BattleSound.h"
#include "runtime/TypeInfo.h"

namespace Tarnwick {
namespace {

// Concrete classes only. An interface such as IAnimatedVisual has pure virtual methods, so no
// object can be made of it and it stands in none of these lists.
void RegisterEntityVisuals() {
    RegisterTypes<PlayerVisualComponent, WeaponVisual, EnemyVisualComponent, MinionVisualComponent,
                  DestructibleVisualComponent, HurtBoxVisual, BossDeath, FamiliarFormationGuide, DropVisualComponent,
                  ProjectileVisualComponent, ParticleProjectileVisualComponent, AoeVisualComponent,
                  AuraSourceVisualComponent, AuraWaveVisualComponent, BlizzardVisualComponent, BloodPoolVisualComponent,
                  ChainVisualComponent, LaserVisualComponent, ObjectiveVisualComponent, ObjectiveSpecialVisualComponent,
                  ObjectiveVisualImageAnimation, AimVisual, TelegraphAreaVisual, TargetingLine, CurveMovementVisual>();
}

void RegisterMovement() {
    RegisterTypes<AnimatedVisualModule, AnimatedArmoredGiantVisualModule, AnimatedChargingGiantVisualModule,
                  AnimatedDemonicGhostVisualModule, AnimatedEnemyVisualModule, AnimatedHellHoundVisualModule,
                  AnimatedObjectiveChestVisualModule, AnimatedObjectiveSpecialVisualModule, AnimatedPlayerVisualModule,
                  ScytheFamiliarAnimatedVisualModule, AnimatedParticleVisualModule, PlayerAnimatorSetup>();
    // Data rather than behaviour: DropVisualComponent, for one, refers to its
    // LootsplosionAnimationCurves through a described field.
    RegisterTypes<AoEAnimationCurves, ProjectileAnimationCurves, LootsplosionAnimationCurves, CurseMarkAnimationCurves,
                  ObjectDropTransferAnimationParameters>();
    // Some of these, such as KeepRotation and UiNavigationComponent, declare no Describe of their
    // own, as they have no authored fields to list.
    RegisterTypes<MoveSpeedTracker, TrailCircle, OffNavmeshEnemyComponent, UiNavigationComponent,
                  ZeroRotationInLateUpdate, KeepRotation, CopyPosition, BillboardManual, Billboard, PulsateManual,
                  Pulsate, Wiggle, Rotate, MaterialPulsate>();
    RegisterTypes<HealthTracker, HealthTrackerDisplay, HealthTrackerManager, DebugPanel, FpsIndicator>();
}

void RegisterEffects() {
    RegisterTypes<SimpleParticlePlayer, MultipleParticlePlayer, DoubleEffectPlayer, HealingEffect, FlameDash,
                  TauntPlayer, VanishingPlayer, ShowObjectPlayer, BaseExplosionAnimation, BoneExplosionAnimation,
                  DeathParticle, CustomRotator, CustomScaler, ReturnToSender, ParticleScaler, PlayerEffectsPlayer>();
    // DropCollectingEffect goes with the effects here, while the drop's own visual,
    // DropVisualComponent, is registered with the entities.
    RegisterTypes<FreezePlayer, PoisonPlayer, ShadowStatePlayer, StunPlayer, CursePlayer, DinoSetBlueBuffPlayer,
                  DinoSetGreenBuffPlayer, DinoSetRedBuffPlayer, DinoSetYellowBuffPlayer, DropCollectingEffect,
                  TelegraphAreaPlayer, MaterialSwitcher, EvolvedVFXSwitcher>();
    RegisterTypes<BombExplosion, TimeStopWave, ReviveWave, SpecialActorParticlePlayer, ArrowsToTargets, ScytheAttack,
                  ScytheRotator, AttackHelper, SwooshOnSpace>();
}

}  // namespace

// Keeps no record of having run, so a second call would pass the same types to RegisterTypes
// again.
void RegisterBattleVisuals() {
    RegisterEntityVisuals();
    RegisterMovement();
    RegisterEffects();
    // DropVisualComponent falls back on BattleSfxManager when a drop has no sound of its own.
    RegisterTypes<BattleSfxManager, BattleSfxTrigger, ClipsSettings, SfxHub, SfxHubRedirect>();
    RegisterTypes<CameraDirector, CameraController, SingleVirtualCamera, DoubleVirtualCamera, CameraSetter,
                  BattleEnvironment, CameraSettingsComponent>();
}

}  // namespace Tarnwick
