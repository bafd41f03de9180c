// The Vampire set: blood bags that enemies drop and critical hits give blood stacks, and while the stacks last the
// hero is blooded: it regenerates, and the set's bonuses add damage, speed and critical chance.
#pragma once

#include "battle/behaviours/reactions/Reactions.h"
#include "battle/gear_bonuses/IGearSetLogicFactory.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntitySystemScheduler.h"

namespace Tarnwick {

class BloodedStateDisplay;
class CriticalBonusSource;
class DropVisualComponent;
class GameDirectorSystem;
struct VampireSetConfiguration;

class VampireSetLogicFactory final : public IGearSetLogicFactory {
public:
    /// Adds the set's bonus to the value of each bag.
    class BloodBagDropReaction final : public CustomDropOnEntityReaction {
    public:
        BloodBagDropReaction(Ref<CustomDropOnEntityReactionDefinition> definition, IRandomProvider& random,
                             IEntityFactory& entityFactory, IPlayerLookup& playerLookup,
                             IBattleConfiguration& configuration);

    protected:
        void EvaluateDrop(Entity entity) override;

    private:
        Ref<VampireSetConfiguration> vampireSetConfiguration;
    };

    VampireSetLogicFactory(IEntityManager& manager, IEntitySystemScheduler& scheduler,
                           IBattleConfiguration& configuration, IStatsCache& statsCache, IPlayerLookup& playerLookup,
                           IRunContext& runContext, IConfigurator& configurator, IUIBattle& uiBattle,
                           Ref<GameDirectorSystem> director);

    void SetupCoreBonus() override;
    void SetupBonus(const Ref<IGearBonusBattle>& bonus) override;

private:
    void ProcessBloodBagDrop(Entity entity, CollectingDropComponent drop, Ref<DropVisualComponent> visual);
    void OnBloodedStart(Entity entity);
    void OnBloodedEnd(Entity entity);
    /// Whether anything worn brings blood: bags from demons, or sips on critical hits. The counter shows only then.
    bool BloodCanFlow() const;

    IEntityManager& manager;
    IEntitySystemScheduler& scheduler;
    IBattleConfiguration& configuration;
    IStatsCache& statsCache;
    IPlayerLookup& playerLookup;
    IRunContext& runContext;
    IConfigurator& configurator;
    Ref<GameDirectorSystem> director;
    Ref<VampireSetConfiguration> settings;
    Ref<BloodedStateDisplay> uiModule;
    bool bloodBags = false;
};

}  // namespace Tarnwick
