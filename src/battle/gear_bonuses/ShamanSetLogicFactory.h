// The Shaman set: the hero is a poisoner while a poisoned enemy is near, and the set's bonuses hang speed and
// regeneration on that, change the damage dealt to and taken from poisoned enemies, and bring a poison aura and pool.
#pragma once

#include "battle/gear_bonuses/IGearSetLogicFactory.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntitySystemScheduler.h"
#include "runtime/Task.h"

namespace Tarnwick {

class GameDirectorSystem;
struct ShamanSetConfiguration;

class ShamanSetLogicFactory final : public IGearSetLogicFactory {
public:
    ShamanSetLogicFactory(IEntityManager& manager, IEntitySystemScheduler& scheduler, IStatsCache& statsCache,
                          IRunContext& runContext, IBattleConfiguration& configuration, IStatusFactory& statusFactory,
                          IEntityFactory& entityFactory, IPlayerLookup& playerLookup,
                          IProjectileGeneratorFactory& generators, Ref<GameDirectorSystem> director);

    void SetupCoreBonus() override;
    void SetupBonus(const Ref<IGearBonusBattle>& bonus) override;

    /// The aura first, then the pool once the aura stands.
    Task<> SetupStartingEntities();

private:
    /// False, with a warning, when the set's core is missing.
    bool HasCore(const Object& bonus) const;

    IEntityManager& manager;
    IEntitySystemScheduler& scheduler;
    IStatsCache& statsCache;
    IRunContext& runContext;
    IBattleConfiguration& configuration;
    IStatusFactory& statusFactory;
    IEntityFactory& entityFactory;
    IPlayerLookup& playerLookup;
    IProjectileGeneratorFactory& generators;
    Ref<GameDirectorSystem> director;
    Ref<ShamanSetConfiguration> settings;
};

}  // namespace Tarnwick
