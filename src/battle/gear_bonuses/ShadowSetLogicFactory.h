// The Shadow set: points from time, shadow essence and critical hits turn the hero into a shadow for a while, faster,
// tougher and stronger; the set's bonuses tune the points, the form and the damage against cursed enemies.
#pragma once

#include "battle/behaviours/reactions/Reactions.h"
#include "battle/combat/Fwd.h"
#include "battle/gear_bonuses/IGearSetLogicFactory.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntitySystemScheduler.h"

namespace Tarnwick {

class DropVisualComponent;
class GameDirectorSystem;
class ShadowStateDisplay;
class StatusSystem;
struct ShadowSetConfiguration;

class ShadowSetLogicFactory final : public IGearSetLogicFactory {
public:
    /// Cursed enemies drop essence more often, and each drop is worth the set's bonus more.
    class ShadowEssenceDropReaction final : public CustomDropOnEntityReaction {
    public:
        ShadowEssenceDropReaction(Ref<CustomDropOnEntityReactionDefinition> definition, IRandomProvider& random,
                                  IEntityFactory& entityFactory, IPlayerLookup& playerLookup,
                                  IBattleConfiguration& configuration);

    protected:
        void EvaluateDrop(Entity entity) override;

    private:
        Ref<ShadowSetConfiguration> shadowSetConfiguration;
    };

    ShadowSetLogicFactory(IEntityManager& manager, IStatusManager& statusManager, IBattleConfiguration& configuration,
                          IStatsCache& statsCache, IConfigurator& configurator, IEntitySystemScheduler& scheduler,
                          IPlayerLookup& playerLookup, IUIBattle& uiBattle, IStatusFactory& statusFactory,
                          Ref<StatusSystem> statusSystem, Ref<GameDirectorSystem> director);

    void SetupCoreBonus() override;
    void SetupBonus(const Ref<IGearBonusBattle>& bonus) override;

private:
    void ProcessShadowDrop(Entity entity, CollectingDropComponent drop, Ref<DropVisualComponent> visual);
    void LeaveShadowState(Entity player);
    void OnShadowFormStart(Entity entity);
    void OnShadowFormEnd(Entity entity);
    /// Whether anything worn adds points: time, essence or critical hits. The counter shows only then.
    bool PointsCanGather() const;

    IEntityManager& manager;
    IStatusManager& statusManager;
    IStatsCache& statsCache;
    IConfigurator& configurator;
    IEntitySystemScheduler& scheduler;
    IPlayerLookup& playerLookup;
    IUIBattle& uiBattle;
    IStatusFactory& statusFactory;
    Ref<StatusSystem> statusSystem;
    Ref<GameDirectorSystem> director;
    Ref<ShadowSetConfiguration> settings;
    Ref<ShadowStateDisplay> uiModule;
    bool essenceDrops = false;
};

}  // namespace Tarnwick
