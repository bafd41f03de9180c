// Chain lightning: a unit that carries a chain status strikes the units nearest to it at every interval, and each
// struck unit passes the lightning on once to the next unit that the chain has not just reached.
#pragma once

#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"
#include "runtime/Task.h"

namespace Tarnwick {

class ChainSystem final : public ACommonEntitySystem<ChainComponent>, public virtual IECSService {
public:
    ChainSystem(IRunContext& context, ITargeting& targeting, IEntityFactory& entityFactory,
                IStatusManager& statusManager, IStatusFactory& statusFactory, IHitResolver& hitResolver)
        : ACommonEntitySystem(context),
          targeting(targeting),
          entityFactory(entityFactory),
          statusManager(statusManager),
          statusFactory(statusFactory),
          hitResolver(hitResolver) {}

protected:
    void RunMethod(int32_t entityId, ChainComponent& chain) override;

private:
    void FindTargets(Entity source, const ChainComponent& chain);
    /// One link. It lands once the link's entity exists, a frame or more later.
    Task<> CreateChain(Entity source, Entity target, ChainComponent chain);

    ITargeting& targeting;
    IEntityFactory& entityFactory;
    IStatusManager& statusManager;
    IStatusFactory& statusFactory;
    IHitResolver& hitResolver;
    std::vector<Entity> targetBuffer;
};

class ChainLightningSystem final : public ACommonEntitySystem<ChainLightningComponent>, public virtual IECSService {
public:
    ChainLightningSystem(IRunContext& context, ITargeting& targeting, IEntityFactory& entityFactory,
                         IStatusManager& statusManager, IStatusFactory& statusFactory, IHitResolver& hitResolver)
        : ACommonEntitySystem(context),
          targeting(targeting),
          entityFactory(entityFactory),
          statusManager(statusManager),
          statusFactory(statusFactory),
          hitResolver(hitResolver) {}

protected:
    void RunMethod(int32_t entityId, ChainLightningComponent& lightning) override;

private:
    Task<> CreateChainLightning(Entity source, Entity target, ChainLightningComponent lightning);

    ITargeting& targeting;
    IEntityFactory& entityFactory;
    IStatusManager& statusManager;
    IStatusFactory& statusFactory;
    IHitResolver& hitResolver;
};

}  // namespace Tarnwick
