// Carries a death on from the frame in which health reached 0: the death sound and reactions, loot, the burst, and
// then deletion, or for a unit that will stand up again the hand-over to the resurrection system.
#pragma once

#include <string>
#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "platform/scene/SceneObject.h"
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
          dropResolver(dropResolver),
          dyings(Manager().GetListFor<DyingComponent>()),
          visuals(Manager().GetListFor<AVisualComponent>()),
          placements(Manager().GetListFor<PlacementComponent>()),
          navigations(Manager().GetListFor<NavigationComponent>()),
          minions(Manager().GetListFor<MinionBehaviourComponent>()),
          enemies(Manager().GetListFor<EnemyBehaviourComponent>()),
          props(Manager().GetListFor<DestructibleBehaviourComponent>()),
          players(Manager().GetListFor<PlayerBehaviourComponent>()),
          curses(Manager().GetListFor<CurseComponent>()),
          counted(Manager().GetListFor<DirectorCountedComponent>()) {
        pendingBursts.reserve(512);
        refillBars.reserve(MaxRefillBarKinds);
    }

    /// Starts the bursts that earlier frames left waiting, then carries every death on.
    void Run() override;

    /// Bursts started in one frame at most, in all of its passes. A crowd that falls together goes in one frame, and
    /// its bursts start over the frames after it, in the order of the deaths, as a burst waits for its spawn.
    static constexpr int32_t BurstsStartedPerFrame = 8;

protected:
    void RunMethod(int32_t entityId, DyingComponent& dying) override;

private:
    /// Whether this pass takes away as many bodies as the trash system counts a crowd.
    bool CrowdGoesNow() const;
    /// The unit's visual as UnitTools::VisualOf finds it, from the list found once.
    AVisualComponent* VisualOf(int32_t entityId) const;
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
    /// Starts the burst in this frame while the frame has room for it, or else queues it. A key that is not one of the
    /// system's own belongs to `keyHolder`.
    void StartDeathParticle(const std::string& key, Vector3 position, bool withSound,
                            const Ref<Component>& keyHolder = nullptr);
    void StartPendingBursts();
    void StartDeathParticleNow(const std::string& key, Vector3 position, bool withSound);
    /// For a burst whose template is not loaded yet.
    Task<> SpawnDeathParticle(std::string key, Vector3 position, bool withSound);
    static void PlayDeathParticle(DeathParticle& particle, bool withSound);

    /// Notes the bar of an enemy whose body goes in the next frame, if the director counted it: the director fills the
    /// place that it leaves in the frame after, and the demon that comes takes a bar that rested in its pool.
    void NoteRefillBar(Entity enemy);
    /// Asks for the bars that the noted places will take, and forgets them.
    void AskAheadForRefillBars();

    IGameDirectorLookup& directorLookup;
    IPlayerLookup& playerLookup;
    TargetingMatrix& targetingMatrix;
    IGamePoolManager& poolManager;
    IStatusManager& statusManager;
    IRandomProvider& random;
    IDropResolver& dropResolver;

    // The lists that every body is looked up in, found once: a crowd's bodies go together, and each look-up by type
    // asks the manager for its list.
    ComponentList<DyingComponent>& dyings;
    ComponentList<AVisualComponent>& visuals;
    ComponentList<PlacementComponent>& placements;
    ComponentList<NavigationComponent>& navigations;
    ComponentList<MinionBehaviourComponent>& minions;
    ComponentList<EnemyBehaviourComponent>& enemies;
    ComponentList<DestructibleBehaviourComponent>& props;
    ComponentList<PlayerBehaviourComponent>& players;
    ComponentList<CurseComponent>& curses;
    ComponentList<DirectorCountedComponent>& counted;
    /// The run's step, the same for every body.
    float delta = 0;

    struct PendingBurst {
        /// One of the bursts' keys, or a prop's own, which `keyHolder` keeps.
        const std::string* key = nullptr;
        Ref<Component> keyHolder;
        Vector3 position;
        bool withSound = false;
    };
    /// A queue from `firstPending` to `pendingEnd`, with room for a field of deaths made with the system.
    std::vector<PendingBurst> pendingBursts;
    size_t firstPending = 0;
    size_t pendingEnd = 0;
    /// Counted from the first pass of the frame.
    int32_t burstsStarted = 0;
    /// Whether the last run was its frame's last pass, so that the next begins a frame.
    bool frameEnded = true;

    /// The kinds of bar that the places of this frame's noted bodies will take, and how many of each.
    struct RefillBars {
        const std::string* key = nullptr;
        int32_t count = 0;
    };
    /// Room for the kinds of a few waves' demons; a kind past these is not asked for.
    static constexpr size_t MaxRefillBarKinds = 16;
    std::vector<RefillBars> refillBars;
};

}  // namespace Tarnwick
