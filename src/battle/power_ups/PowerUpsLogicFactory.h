// The five pick-ups that enemies drop in every battle. Each death fills a pool on the hero; when it reaches the
// threshold of the power-up next in line, that one drops, and its effect happens as soon as the hero collects it.
#pragma once

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/model/UnitReactions.h"
#include "battle/world/Fwd.h"
#include "ecs/IECSService.h"
#include "ecs/IRunContext.h"

namespace Tarnwick {

class DropSyphoningSystem;
class DropVisualComponent;
class TargetingMatrix;

class PowerUpsDropGeneratorReaction final : public AUnitEventReaction {
public:
    PowerUpsDropGeneratorReaction(std::string tag, IPlayerLookup& playerLookup, IEntityFactory& entityFactory,
                                  IRandomProvider& random);

    using AUnitEventReaction::React;
    /// The dying enemy is the source. Always true.
    bool React(Entity source, Entity other) override;

private:
    void CreateDrop(Entity source, const PowerUpsDropTrackingComponent::DropState& state) const;

    IPlayerLookup& playerLookup;
    IEntityFactory& entityFactory;
    IRandomProvider& random;
};

/// The battle's registry keeps it: its handlers live as long as the battle.
class PowerUpsLogicFactory final : public virtual IECSService {
public:
    PowerUpsLogicFactory(IRunContext& runContext, IStatsCache& statsCache, IConfigurator& configurator,
                         IBattleConfiguration& configuration, IPlayerLookup& playerLookup,
                         DropSyphoningSystem& dropSyphoning, IStatusManager& statusManager, IRandomProvider& random,
                         TargetingMatrix& targetingMatrix, IStatusFactory& statusFactory);

    void Setup();

    /// The last state of the drop's type, or -1 for a drop that is no power-up of this battle.
    static int32_t FindDropStateIndex(const PowerUpsDropTrackingComponent& tracking,
                                      const CollectingDropComponent& drop);

private:
    void SetupPlayer(Entity player);
    void OnCustomDrop(Entity entity, CollectingDropComponent drop, Ref<DropVisualComponent> visual);
    void ProcessMagnetDrop();
    void ProcessBombDrop(const PowerUpsConfiguration& powerUps);
    void ProcessInvulnerabilityDrop();
    void ProcessTimeStopDrop(const PowerUpsConfiguration& powerUps);
    void ProcessChainLightningDrop();
    void PlayTimeStopVisual(float radius);

    IRunContext& runContext;
    IEntityManager& manager;
    IStatsCache& statsCache;
    IConfigurator& configurator;
    IBattleConfiguration& configuration;
    IPlayerLookup& playerLookup;
    DropSyphoningSystem& dropSyphoning;
    IStatusManager& statusManager;
    IRandomProvider& random;
    TargetingMatrix& targetingMatrix;
    IStatusFactory& statusFactory;
    DropTypeSet bombDisabledLoot{DropType::XpDrop};
    /// The statuses that the pick-ups put on; none where the battle gives none.
    Ref<IStatusSource> invulnerability;
    Ref<IStatusSource> chainLightning;
    Ref<IStatusSource> stun;
    /// The demons that a bomb or a time stop reaches, gathered before any is changed. Sized for a full field at the
    /// battle's start: a pick-up in a packed fight then allocates nothing.
    std::vector<Entity> reached;
};

}  // namespace Tarnwick
