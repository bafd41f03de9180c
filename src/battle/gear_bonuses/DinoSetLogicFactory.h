// The Dino set: slain enemies drop snacks. A red one sets off a fire bomb round the hero, a green one heals over time,
// and any snack may bring further statuses.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/gear_bonuses/IGearSetLogicFactory.h"
#include "battle/model/Components.h"
#include "battle/model/UnitReactions.h"
#include "battle/world/Fwd.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntitySystemScheduler.h"

namespace Tarnwick {

class DinoBuffStatePanelWidget;
class DropSyphoningSystem;
class DropVisualComponent;
class GameDirectorSystem;
struct DinoSetConfiguration;

/// Drops at most one snack a death, while fewer than the set's most lie on the field.
class DinoDropGeneratorReaction final : public AUnitEventReaction {
public:
    DinoDropGeneratorReaction(std::string tag, IPlayerLookup& playerLookup, IEntityFactory& entityFactory,
                              IRandomProvider& random, IBattleConfiguration& configuration);

    using AUnitEventReaction::React;
    /// The dying enemy is the source, its killer the other. Always true.
    bool React(Entity source, Entity other) override;

private:
    void CreateDrop(Entity source, const DinoSetDropTrackingComponent::DropState& state) const;

    IPlayerLookup& playerLookup;
    IEntityFactory& entityFactory;
    IRandomProvider& random;
    Ref<DinoSetConfiguration> settings;
};

class DinoSetLogicFactory final : public IGearSetLogicFactory {
public:
    DinoSetLogicFactory(IEntityManager& manager, IEntitySystemScheduler& scheduler, IStatsCache& statsCache,
                        IConfigurator& configurator, IBattleConfiguration& configuration, IPlayerLookup& playerLookup,
                        IStatusManager& statusManager, IUIBattle& uiBattle, IStatusFactory& statusFactory,
                        Ref<GameDirectorSystem> director);

    void SetupCoreBonus() override;
    void SetupBonus(const Ref<IGearBonusBattle>& bonus) override;

    /// The last state of the drop's type, or -1.
    static int32_t FindDropStateIndex(const DinoSetDropTrackingComponent& tracking,
                                      const CollectingDropComponent& drop);

private:
    void SetupStartingData();
    void OnSnackCollected(Entity entity, CollectingDropComponent drop, Ref<DropVisualComponent> visual);
    void ProcessRedDrop(Entity player);
    void ProcessGreenDrop(Entity player);

    IEntityManager& manager;
    IEntitySystemScheduler& scheduler;
    IStatsCache& statsCache;
    IConfigurator& configurator;
    IPlayerLookup& playerLookup;
    IStatusManager& statusManager;
    IStatusFactory& statusFactory;
    Ref<GameDirectorSystem> director;
    Ref<DinoSetConfiguration> settings;
    Ref<DinoBuffStatePanelWidget> uiModule;
};

}  // namespace Tarnwick
