// Moves the hero by the joystick and starts its attacks on its own: when an enemy is in range and no attack is under
// way, it aims at the nearest one and hands the attack to the attack systems. Nothing runs while the hero is stunned or
// the battle's intro plays. The battle owns it.
#pragma once

#include <vector>

#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class IIntroGate;

class PlayerBehaviourSystem final : public ACommonEntitySystem<PlayerBehaviourComponent, HealthComponent> {
public:
    /// The squared deflection of the joystick below which, and at which, the hero stands.
    static constexpr float DeadZoneSqr = 0.09f;
    /// How much of the walk animation winds down each frame after the hero has stopped.
    static constexpr float WindDownPerFrame = 0.02f;

    PlayerBehaviourSystem(IRunContext& context, IConfigurator& registry, IPlayerInputSystem& input,
                          ITargeting& targeting, IAnimationStateChangeQueue& animations,
                          INavMeshLocator& navMeshLocator, IUIBattle& hud);

    void Run() override;

protected:
    void RunMethod(int32_t entityId, PlayerBehaviourComponent& player, HealthComponent& health) override;

private:
    void ProcessInput(Entity player, const PlayerStats& stats);
    void ProcessAttacking(Entity player, const PlayerStats& stats);
    /// Swaps a target that has died for the nearest enemy in range.
    void Retarget(Entity player, Vector3 position, const PlayerStats& stats);
    void StartAttack(Entity player, Entity enemy, const PlayerStats& stats);
    /// The sweep's hit box is modelled for the weapon's own reach; a longer reach stretches it by the same factor, so
    /// that every enemy a swing starts for is in the blade's way.
    void FitSweepToReach(Entity player, const PlayerStats& stats);
    bool InIntro();

    IConfigurator& registry;
    IPlayerInputSystem& input;
    ITargeting& targeting;
    IAnimationStateChangeQueue& animations;
    INavMeshLocator& navMeshLocator;
    IUIBattle& hud;
    Ref<IIntroGate> introGate;
    Ref<StatsCache> statsCache;
    ComponentList<PlacementComponent>& placements;
    ComponentList<AVisualComponent>& visuals;
    ComponentList<MovementComponent>& movements;
    const std::vector<float> fallbackAttackTimings{0.01f};
    bool stopped = false;
    float lastSpeedMagnitude = 0;  // The deflection of the joystick that was last applied.
};

}  // namespace Tarnwick
