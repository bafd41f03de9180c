// The road of a drop from the ground to the hero: its pick-up delay, the start of its collection within reach, its
// throw, the drops kept back for lack of room, and the hand-over of carried objective drops to an objective.
#pragma once

#include <vector>

#include "battle/model/Components.h"
#include "battle/visuals/AVisualComponent.h"
#include "battle/world/Fwd.h"
#include "ecs/EntitySystem.h"

namespace Tarnwick {

namespace DropRules {

/// Every drop can be collected but an objective drop beyond what the hero may carry of its kind.
bool CanCollectDrop(const IBattleConfiguration& configuration, const ProgressionStateComponent& progression,
                    DropType type, int64_t optionalId, int32_t amount);

}  // namespace DropRules

class DropDelaySystem final : public ACommonEntitySystem<LyingDropComponent>, public virtual IECSService {
public:
    DropDelaySystem(IRunContext& context, TargetingMatrix& targetingMatrix)
        : ACommonEntitySystem(context), targetingMatrix(targetingMatrix) {}

protected:
    void RunMethod(int32_t entityId, LyingDropComponent& drop) override;

private:
    TargetingMatrix& targetingMatrix;
};

class DropCollectingSystem final : public ACommonEntitySystem<ProgressionStateComponent>, public virtual IECSService {
public:
    /// The most drops that one frame starts to collect: a rule of the game.
    static constexpr size_t PICK_UP_LIMIT = 100;

    DropCollectingSystem(IRunContext& context, ITargeting& targeting, TargetingMatrix& targetingMatrix,
                         IBattleConfiguration& configuration, IPlayerLookup& playerLookup);

protected:
    void RunMethod(int32_t entityId, ProgressionStateComponent& progression) override;

private:
    ITargeting& targeting;
    TargetingMatrix& targetingMatrix;
    IBattleConfiguration& configuration;
    IPlayerLookup& playerLookup;
    std::vector<Entity> dropEntities;
    ComponentList<LyingDropComponent>& lyingDrops;
    ComponentList<CollectingDropComponent>& collectingDrops;
};

/// Makes the drops that were kept back, the last kept first, one in every interval.
class DropRecoverySystem final : public ACommonEntitySystem<DropRecoveryComponent>, public virtual IECSService {
public:
    static constexpr float SPAWN_DELAY_INTERVAL = 0.2f;
    static constexpr int32_t MAX_SPAWNS_PER_STEP = 1;

    DropRecoverySystem(IRunContext& context, IEntityFactory& entityFactory)
        : ACommonEntitySystem(context), entityFactory(entityFactory) {}

protected:
    void RunMethod(int32_t entityId, DropRecoveryComponent& recovery) override;

private:
    IEntityFactory& entityFactory;
};

class LootsplosionSystem final : public ACommonEntitySystem<LootsplosionComponent, AVisualComponent>,
                                 public virtual IECSService {
public:
    explicit LootsplosionSystem(IRunContext& context) : ACommonEntitySystem(context) {}

protected:
    void RunMethod(int32_t entityId, LootsplosionComponent& flight, Ref<AVisualComponent>& visual) override;
};

class DropTransferAnimationSystem final : public ACommonEntitySystem<DropTransferAnimationComponent>,
                                          public virtual IECSService {
public:
    explicit DropTransferAnimationSystem(IRunContext& context) : ACommonEntitySystem(context) {}

protected:
    void RunMethod(int32_t entityId, DropTransferAnimationComponent& transfer) override;
};

}  // namespace Tarnwick
