// The services behind the director's special waves, one of each per battle, registered by the battle session under
// their interfaces: the boss fight, the heist's safes and the objectives of an objective wave.
#pragma once

#include <vector>

#include "battle/combat/Fwd.h"
#include "battle/factories/IEntityFactory.h"
#include "ecs/IEntityManager.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"

namespace Tarnwick {

class HeistOverrideUIModule;
class ObjectivesOverrideUIModule;

class IBossFightManager : public virtual IECSService {
public:
    virtual bool IsFightInProgress() const = 0;
    /// Spawns the boss. The fight is in progress before the first wait.
    virtual Task<> StartBossFight(Ref<EnemyStats> bossStats, float attackMultiplier, float healthMultiplier) = 0;
    virtual bool IsWarningInProgress() const = 0;
    virtual void TriggerWarning() = 0;
};

class BossFightManager final : public IBossFightManager, public WorldMember {
public:
    BossFightManager(IEntityFactory& entityFactory, INavMeshLocator& navMeshLocator, IPlayerLookup& playerLookup,
                     IBattleConfiguration& battleConfiguration, IEntityManager& entityManager, IUIBattle& uiBattle);

    bool IsFightInProgress() const override { return isFightInProgress; }
    Task<> StartBossFight(Ref<EnemyStats> bossStats, float attackMultiplier, float healthMultiplier) override;
    bool IsWarningInProgress() const override { return isWarningInProgress; }
    void TriggerWarning() override;

private:
    void WaitForBossDefeat(Entity entity);

    IEntityFactory& entityFactory;
    INavMeshLocator& navMeshLocator;
    IPlayerLookup& playerLookup;
    IBattleConfiguration& battleConfiguration;
    ComponentList<HealthComponent>& healthList;
    IUIBattle& uiBattle;
    bool isFightInProgress = false;
    bool isWarningInProgress = false;
};

class IHeistManager : public virtual IECSService {
public:
    virtual Task<> StartHeist(Ref<IDestructibleDefinition> safeDefinition, int32_t numberOfSafes,
                              float healthMultiplier) = 0;
    /// Every safe of a started heist is broken.
    virtual bool AllDone() const = 0;
};

class HeistManager final : public IHeistManager, public WorldMember {
public:
    HeistManager(IEntityFactory& entityFactory, INavMeshLocator& navMeshLocator, IPlayerLookup& playerLookup,
                 IBattleConfiguration& battleConfiguration, IEntityManager& entityManager, IUIBattle& uiBattle);

    Task<> StartHeist(Ref<IDestructibleDefinition> safeDefinition, int32_t numberOfSafes,
                      float healthMultiplier) override;
    bool AllDone() const override { return gameStarted && currentSafes.empty(); }

private:
    Task<std::vector<Entity>> SpawnSafes(Ref<IDestructibleDefinition> safeDefinition, int32_t numberOfSafes,
                                         float healthMultiplier);
    void WaitForSafes(Entity entity);

    IEntityFactory& entityFactory;
    INavMeshLocator& navMeshLocator;
    IPlayerLookup& playerLookup;
    IBattleConfiguration& battleConfiguration;
    ComponentList<HealthComponent>& healthList;
    IUIBattle& uiBattle;
    Ref<HeistOverrideUIModule> uiModule;
    std::vector<Entity> currentSafes;  // Those still standing.
    bool gameStarted = false;          // From the moment the last safe exists.
};

class IObjectiveWaveManager : public virtual IECSService {
public:
    /// The wave last started; it is kept after the wave.
    virtual const Ref<ObjectiveWaveDefinition>& Definition() const = 0;
    virtual bool IsWaveInProgress() const = 0;
    virtual void StartWave(Ref<ObjectiveWaveDefinition> definition) = 0;
    /// Moves the objective's HUD slider; a hidden objective has none.
    virtual void UpdateObjectiveProgress(const ObjectiveComponent& objective) = 0;
    /// With `delayed` it waits a second first. A second later the objectives are hidden and the held drops cleared.
    virtual Task<> EndObjectiveWave(bool delayed) = 0;
};

/// Follows the objectives of the running wave through the objective list's events, keeps the objectives module up to
/// date and runs the wave's start and finish actions.
class ObjectiveWaveManager final : public IObjectiveWaveManager, public WorldMember {
public:
    ObjectiveWaveManager(IUIBattle& uiBattle, IEntityManager& entityManager, IPlayerLookup& playerLookup,
                         IBattleConfiguration& battleConfig, ITriggerActionFactory& triggerActionFactory);

    const Ref<ObjectiveWaveDefinition>& Definition() const override { return definition; }
    bool IsWaveInProgress() const override { return isWaveInProgress; }
    void StartWave(Ref<ObjectiveWaveDefinition> waveDefinition) override;
    void UpdateObjectiveProgress(const ObjectiveComponent& objective) override;
    Task<> EndObjectiveWave(bool delayed) override;

    int32_t TotalVisibleObjectives = 0;  // Shown on the HUD and appeared in this wave.

private:
    void InitializeObjective(Entity entity);
    void WaitForObjectivesCompleted(Entity entity);
    void TriggerObjectivesFinishedAction(Entity entity);
    void TriggerWaveAction(Entity entity, const std::vector<Ref<ITriggerAction>>& actions);
    int32_t GetTotalActiveVisibleObjectives() const;
    void ShowCount();

    IUIBattle& uiBattle;
    IEntityManager& entityManager;
    IPlayerLookup& playerLookup;
    IBattleConfiguration& battleConfig;
    ITriggerActionFactory& triggerActionFactory;
    ComponentList<ObjectiveComponent>& objectiveComponentList;
    Ref<ObjectivesOverrideUIModule> uiModule;
    Ref<ObjectiveWaveDefinition> definition;
    bool isWaveInProgress = false;
    /// The slider of each visible objective, by its stats.
    OrderedMap<Ref<ObjectiveStats>, int32_t> objectiveSliders;
    std::vector<Entity> specialObjects;
};

}  // namespace Tarnwick
