/*
 * Carries a boss fight from its warning to the boss's defeat. Starting it creates the boss,
 * records it on the hero and listens for removed health components; the removal that matches the
 * record ends the fight.
 */
#include "battle/director/WaveManagers.h"
#include "battle/model/BattleConfiguration.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/world/NavMeshHelper.h"

namespace Tarnwick {

BossFightManager::BossFightManager(IEntityFactory& entityFactory, INavMeshLocator& navMeshLocator,
                                   IPlayerLookup& playerLookup, IBattleConfiguration& battleConfiguration,
                                   IEntityManager& entityManager, IUIBattle& uiBattle)
    : entityFactory(entityFactory),
      navMeshLocator(navMeshLocator),
      playerLookup(playerLookup),
      battleConfiguration(battleConfiguration),
      healthList(entityManager.GetListFor<HealthComponent>()),
      uiBattle(uiBattle) {}

void BossFightManager::TriggerWarning() {
    isWarningInProgress = true;
    uiBattle.TriggerBossWarning();
}

// The stats are taken by value because the coroutine reads the name after its await, when a
// reference to the caller's argument could be gone.
Task<> BossFightManager::StartBossFight(Ref<EnemyStats> bossStats, float attackMultiplier, float healthMultiplier) {
    // Raised before the boss is created, since the boss state takes a fight not in progress as
    // over and would move on.
    isFightInProgress = true;
    isWarningInProgress = false;
    const Vector3 position =
        navMeshLocator.GetBossSpawnPosition(playerLookup.Position(), battleConfiguration.Enemies->MinSpawnDistance);
    const Entity boss =
        co_await entityFactory.CreateEnemy(bossStats, attackMultiplier, healthMultiplier, {position, Vector3::Forward});
    // The record must be in place before the handler is, which ignores removals without it.
    playerLookup.Entity().AddOrReplace(BossFightComponent{boss, bossStats->Name});
    // A fight of an earlier boss wave has detached its handler already; one handler at a time.
    healthList.OnRemoved.Remove(this, &BossFightManager::WaitForBossDefeat);
    healthList.OnRemoved.Add(this, &BossFightManager::WaitForBossDefeat);
    uiBattle.StartBossFight();
}

// Hears of every entity that loses its health, so anything but the recorded boss is passed over.
void BossFightManager::WaitForBossDefeat(Entity entity) {
    const Entity player = playerLookup.Entity();
    const auto* fight = player.TryGet<BossFightComponent>();
    if (!fight || !(fight->bossEntity == entity)) return;
    isFightInProgress = false;
    // Copied because fight points into the component removed next.
    const std::string bossName = fight->bossName;
    player.Remove<BossFightComponent>();
    healthList.OnRemoved.Remove(this, &BossFightManager::WaitForBossDefeat);
    uiBattle.EndBossFight(bossName);
}

}  // namespace Tarnwick
