/*
 * Places the safes of a heist wave one after another, hands them to the HUD and then keeps the
 * list of those still standing. StartHeist stores the finished list before it listens for lost
 * health, and WaitForSafes takes a safe off that list when its health component goes.
 */
#include "battle/director/WaveManagers.h"
#include "battle/hud/WaveOverrideModules.h"
#include "battle/model/BattleServices.h"
#include "battle/model/IUIBattle.h"
#include "battle/world/NavMeshHelper.h"

namespace Tarnwick {

namespace {

/// Safes stand turned a little towards the camera.
const Vector3 SafeOrientation(0, 135, 0);

}  // namespace

HeistManager::HeistManager(IEntityFactory& entityFactory, INavMeshLocator& navMeshLocator, IPlayerLookup& playerLookup,
                           IBattleConfiguration& battleConfiguration, IEntityManager& entityManager,
                           IUIBattle& uiBattle)
    : entityFactory(entityFactory),
      navMeshLocator(navMeshLocator),
      playerLookup(playerLookup),
      battleConfiguration(battleConfiguration),
      healthList(entityManager.GetListFor<HealthComponent>()),
      uiBattle(uiBattle),
      uiModule(uiBattle.GetModule<HeistOverrideUIModule>()) {}

Task<> HeistManager::StartHeist(Ref<IDestructibleDefinition> safeDefinition, int32_t numberOfSafes,
                                float healthMultiplier) {
    currentSafes = co_await SpawnSafes(safeDefinition, numberOfSafes, healthMultiplier);
    // The listener goes on after the assignment above, which replaces the whole list.
    healthList.OnRemoved.Add(this, &HeistManager::WaitForSafes);
    gameStarted = true;
}

Task<std::vector<Entity>> HeistManager::SpawnSafes(Ref<IDestructibleDefinition> safeDefinition, int32_t numberOfSafes,
                                                   float healthMultiplier) {
    // The stats are built once from the definition and handed to each creation call.
    const auto stats = Make<DestructibleStats>(*safeDefinition);
    std::vector<Entity> safes;
    for (int32_t i = 0; i < numberOfSafes; ++i) {
        const Vector3 position = navMeshLocator.GetHeistSpawnPosition();
        const Entity safe =
            co_await entityFactory.CreateDestructible(stats, healthMultiplier, {position, SafeOrientation});
        // A creation that yields no entity is passed over, so the list can be shorter than the
        // number asked for.
        if (safe.IsNone()) continue;
        safe.Add(CameraVisibilityComponent{CameraVisibilityComponent::EntityType::Safe});
        safes.push_back(safe);
    }
    if (uiModule) uiModule->LinkSafeHealth(safes);
    co_return safes;
}

void HeistManager::WaitForSafes(Entity entity) {
    // The health list reports other entities too, such as demons; erasing one that is not in the
    // list changes nothing.
    std::erase(currentSafes, entity);
}

}  // namespace Tarnwick
