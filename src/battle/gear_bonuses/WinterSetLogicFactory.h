// The Winter set: frost bite slows whoever carries it, and the set's bonuses bring it through a blizzard aura, the
// zombies' blows and critical hits, make frost-bitten enemies take more and slowed ones deal less, drop frost bombs
// and give the hero a regenerating shield.
#pragma once

#include "battle/behaviours/reactions/Reactions.h"
#include "battle/gear_bonuses/IGearSetLogicFactory.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntitySystemScheduler.h"
#include "runtime/Task.h"

namespace Tarnwick {

class BlizzardStateDisplay;
class DropVisualComponent;
class GameDirectorSystem;
class StatusSystem;
struct WinterSetConfiguration;

class WinterSetLogicFactory final : public IGearSetLogicFactory {
public:
    class FrostBombDropReaction final : public CustomDropOnEntityReaction {
    public:
        using CustomDropOnEntityReaction::CustomDropOnEntityReaction;
    };

    WinterSetLogicFactory(IEntityManager& manager, IEntitySystemScheduler& scheduler, IStatsCache& statsCache,
                          IBattleConfiguration& configuration, IEntityFactory& entityFactory,
                          IPlayerLookup& playerLookup, IStatusFactory& statusFactory, IConfigurator& configurator,
                          IUIBattle& uiBattle, Ref<StatusSystem> statusSystem, Ref<GameDirectorSystem> director);

    void SetupCoreBonus() override;
    void SetupBonus(const Ref<IGearBonusBattle>& bonus) override;

    Task<> StartBonuses();

private:
    void ProcessFrostBombDrop(Entity entity, CollectingDropComponent drop, Ref<DropVisualComponent> visual);
    void OnFrostBite(Entity entity);
    void OnFrostBiteEnd(Entity entity);
    /// False, with a warning, when the set's core is missing.
    bool HasCore(const Object& bonus) const;

    IEntityManager& manager;
    IEntitySystemScheduler& scheduler;
    IStatsCache& statsCache;
    IEntityFactory& entityFactory;
    IPlayerLookup& playerLookup;
    IStatusFactory& statusFactory;
    IConfigurator& configurator;
    Ref<StatusSystem> statusSystem;
    Ref<GameDirectorSystem> director;
    Ref<WinterSetConfiguration> settings;
    Ref<BlizzardStateDisplay> uiModule;
};

}  // namespace Tarnwick
