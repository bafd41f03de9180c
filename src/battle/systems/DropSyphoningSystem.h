// Flies the drops that are being collected to the hero, and gives the hero what each holds when it arrives. An
// objective drop that the hero cannot carry is thrown away again, and comes back once there is room.
#pragma once

#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "runtime/Event.h"

namespace Tarnwick {

class DropVisualComponent;
class PlayerVisualComponent;
class ObjectivesOverrideUIModule;

class DropSyphoningSystem final : public ACommonEntitySystem<CollectingDropComponent, AVisualComponent>,
                                  public virtual IECSService {
public:
    using DropEvent = Event<Entity, CollectingDropComponent, Ref<DropVisualComponent>>;

    /// How far a drop first backs away from the hero.
    static constexpr float BOUNCE_DISTANCE = 0.8f;

    DropSyphoningSystem(IRunContext& context, IPlayerLookup& playerLookup, IBattleConfiguration& configuration,
                        IStatsCache& statsCache, INavMeshLocator& navMesh, IUIBattle& hud);

    /// The t of 0 gives start, 0.5 the point `bounce` behind start, 1 gives end.
    static Vector3 BounceLerp(Vector3 start, Vector3 end, float t, float bounce);

    /// For the kinds of drop that the power-ups and gear sets bring.
    DropEvent OnCustomDrop;
    DropEvent OnXpDrop;
    /// Raised while the pause collects what is left, so that all of it arrives in time.
    float SyphoningSpeedMultiplier = 1;

    void Run() override;

protected:
    void RunMethod(int32_t entityId, CollectingDropComponent& drop, Ref<AVisualComponent>& visual) override;

private:
    void KnowHero();
    bool CanCollectDrop(const CollectingDropComponent& drop) const;
    void ProcessCollectedDrop(Entity entity, CollectingDropComponent& drop, AVisualComponent& visual);
    void ThrowAwayDrop(Entity entity, const CollectingDropComponent& drop, AVisualComponent& visual);
    void HealPlayer(Entity player, int32_t heal) const;
    static std::string SelectDropNameFromCurrency(const CollectingDropComponent& drop);
    static std::string SelectDropNameFromDropDefinition(const CollectingDropComponent& drop);

    /// What every drop of a frame asks of the hero, looked up at the frame's first drop: the magnet and the pause's
    /// collection bring a couple of hundred drops in at once. What the drops' handlers change is only the values of
    /// the hero's records, never which records the hero has.
    struct Hero {
        Entity Player;
        Vector3 Home;
        ProgressionStateComponent* Progression = nullptr;
        /// At the first drop that arrives.
        const PlayerStats* Stats = nullptr;
        DropPoolsStateComponent* Pools = nullptr;
        PlayerVisualComponent* Visual = nullptr;
    };

    IPlayerLookup& playerLookup;
    IBattleConfiguration& configuration;
    IStatsCache& statsCache;
    INavMeshLocator& navMesh;
    /// Shows the objective drops that the hero carries; a HUD may have none.
    Ref<ObjectivesOverrideUIModule> objectivesModule;
    Hero hero;
    bool heroKnown = false;
};

}  // namespace Tarnwick
