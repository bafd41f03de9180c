// Runs each of the hero's hexes through its cycle of cooldown, aiming charge, casting and reset, keeps the HUD's hex
// timer in step, picks the targets, and hands the shots to the projectile generators and the strikes to the
// bombardment system. A stunned hex waits where it is in its cycle.
#pragma once

#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

class HexSystem final : public ACommonEntitySystem<HexComponent>, public virtual IECSService {
public:
    /// Seconds between two target searches while a hex waits to cast.
    static constexpr float RECALCULATE_TARGET_INTERVAL = 0.1f;

    HexSystem(IRunContext& context, ITargeting& targeting, IUIBattle& hud, IPlayerLookup& playerLookup)
        : ACommonEntitySystem(context, Queries::CreateExcludeFilter<StunComponent>(context.Manager())),
          targeting(targeting),
          hud(hud),
          playerLookup(playerLookup) {}

protected:
    void RunMethod(int32_t entityId, HexComponent& hex) override;

private:
    /// False when the owner is gone, and the hex with it.
    bool SyncWithOwner(Entity entity);
    void ProcessHexes(Entity entity, HexComponent& hex, PlacementComponent placement);
    void WaitToCast(Entity entity, HexComponent& hex, const PlacementComponent& placement);
    void CountTargetDelay(Entity entity, HexComponent& hex, const PlacementComponent& placement);
    void RecalculateTargets(Entity entity, HexComponent& hex, Vector3 position);

    void TryStartAimProjectile(Entity entity, const HexComponent& hex, Entity target);
    void TryAimProjectile(Entity entity, HexComponent& hex, Entity target);
    static Vector3 GetAimingDirection(Entity entity, const HexStats& stats, Entity target);

    void TryCastAoe(Entity entity, const HexComponent& hex);
    /// True once every shot of the cast is out.
    bool RunHexAttackingLogic(Entity entity, HexComponent& hex, const PlacementComponent& placement);
    static Entity ChooseTarget(Entity entity, const HexComponent& hex, size_t shot);
    void TriggerShot(Entity entity, const HexComponent& hex, Entity target);
    void ResetHex(HexComponent& hex);

    int32_t DamageOf(const HexStats& stats) const;

    ITargeting& targeting;
    IUIBattle& hud;
    IPlayerLookup& playerLookup;
};

}  // namespace Tarnwick
