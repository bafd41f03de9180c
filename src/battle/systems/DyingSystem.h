// Carries a death on from the frame in which health reached 0: the death sound and reactions, loot, the burst, and
// then deletion, or for a unit that will stand up again the hand-over to the resurrection system.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "runtime/Task.h"

namespace Tarnwick {

class DeathParticle;

class DyingSystem final : public ACommonEntitySystem<DyingComponent>, public virtual IECSService {
public:
    DyingSystem(IRunContext& context, IGameDirectorLookup& directorLookup, IPlayerLookup& playerLookup,
                TargetingMatrix& targetingMatrix, IGamePoolManager& poolManager, IStatusManager& statusManager,
                IRandomProvider& random, IDropResolver& dropResolver)
        : ACommonEntitySystem(context),
          directorLookup(directorLookup),
          playerLookup(playerLookup),
          targetingMatrix(targetingMatrix),
          poolManager(poolManager),
          statusManager(statusManager),
          random(random),
          dropResolver(dropResolver) {}

protected:
    void RunMethod(int32_t entityId, DyingComponent& dying) override;

private:
    void RaiseDeathReactions(Entity unit, Entity killer) const;
    void EndMinion(Entity minion);
    void EndEnemy(Entity enemy, DyingComponent& dying);
    /// False for a prop that will stand up again.
    bool EndDestructible(Entity prop);

    // Loot is made in its own time; the dying unit reads what it needs before the first wait.
    void ResolveEntityDropAndReward(Entity enemy);
    void ResolveDestructibleDropAndReward(Entity prop);
    /// Marks the collectables changed once the drops lie.
    void AfterDrops(const Task<>& drops);
    Task<> MarkDropsOnceLaid(Task<> drops);

    // The bursts. Each is placed where the unit lay when it was started.
    void FireMinionDeathEffect(Entity unit);
    void FireEnemyDeathEffect(Entity enemy);
    void FireDestructibleDeathEffect(Entity prop);
    void StartDeathParticle(const std::string& key, Vector3 position, bool withSound);
    /// For a burst whose template is not loaded yet.
    Task<> SpawnDeathParticle(std::string key, Vector3 position, bool withSound);
    static void PlayDeathParticle(DeathParticle& particle, bool withSound);

    IGameDirectorLookup& directorLookup;
    IPlayerLookup& playerLookup;
    TargetingMatrix& targetingMatrix;
    IGamePoolManager& poolManager;
    IStatusManager& statusManager;
    IRandomProvider& random;
    IDropResolver& dropResolver;
};

}  // namespace Tarnwick
