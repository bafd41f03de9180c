// The Lich Lord set: bones from fallen horde minions, from time and from critical hits make stacks, each stack raises
// a lich guard beside the hero, and the stack count scales some bonuses.
#pragma once

#include <functional>
#include <vector>

#include "battle/behaviours/reactions/Reactions.h"
#include "battle/gear_bonuses/IGearSetLogicFactory.h"
#include "battle/model/Components.h"
#include "battle/world/Fwd.h"
#include "ecs/IConfigurator.h"
#include "ecs/IEntitySystemScheduler.h"
#include "runtime/Task.h"

namespace Tarnwick {

class GameDirectorSystem;
class GrimCollectionStackSystem;
class DropVisualComponent;
struct LichLordSetConfiguration;

class LichLordSetLogicFactory final : public IGearSetLogicFactory {
public:
    /// Bones drop only while a guard is still missing.
    class BoneCollectionDropReaction final : public CustomDropOnEntityReaction {
    public:
        BoneCollectionDropReaction(Ref<CustomDropOnEntityReactionDefinition> definition, IRandomProvider& random,
                                   IEntityFactory& entityFactory, IPlayerLookup& playerLookup,
                                   IBattleConfiguration& configuration);

    protected:
        void EvaluateDrop(Entity entity) override;

    private:
        Ref<LichLordSetConfiguration> lichLordSetConfiguration;
    };

    LichLordSetLogicFactory(IStatsCache& statsCache, IBattleConfiguration& configuration, IConfigurator& configurator,
                            IEntityManager& manager, IEntitySystemScheduler& scheduler, IUIBattle& uiBattle,
                            IPlayerLookup& playerLookup, IEntityFactory& entityFactory, IStatusFactory& statusFactory,
                            Ref<GameDirectorSystem> director, Ref<IGamePoolManager> poolManager);

    void SetupCoreBonus() override;
    void SetupBonus(const Ref<IGearBonusBattle>& bonus) override;

private:
    using StackHandler = std::function<void(int32_t stacks, int32_t previous)>;

    void StartBonuses();
    /// Every demon may drop bones when the line that says so is unlocked on the gear worn.
    void AddDemonsBoneDrops();
    void ProcessBoneDrop(Entity entity, CollectingDropComponent drop, Ref<DropVisualComponent> visual);
    Task<> UpdateLichGuardCount(int32_t newStacks, int32_t oldStacks);
    /// Runs on every change of the stacks; it is given the stacks that it last applied, and those that stand now.
    void OnStacks(StackHandler handler);
    bool AddShieldShare(Entity player, float sign) const;
    Ref<MinionStats> GuardStats(bool live) const;
    /// Whether anything worn brings bones: time, critical hits or the horde's deaths. The counter shows only then.
    bool BonesCanGather() const;

    IStatsCache& statsCache;
    IBattleConfiguration& configuration;
    IConfigurator& configurator;
    IEntityManager& manager;
    IEntitySystemScheduler& scheduler;
    IUIBattle& uiBattle;
    IPlayerLookup& playerLookup;
    IEntityFactory& entityFactory;
    IStatusFactory& statusFactory;
    Ref<GameDirectorSystem> director;
    Ref<IGamePoolManager> poolManager;
    Ref<LichLordSetConfiguration> settings;

    bool coreLogicInitialized = false;
    Ref<GrimCollectionStackSystem> grimStackSystem;
    bool lichGuardCreated = false;
    bool boneDrops = false;
    std::vector<StackHandler> stackHandlers;
};

}  // namespace Tarnwick
