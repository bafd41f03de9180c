/*
 * Enters the stage feature's two player tables and its definition repositories in the server's
 * registry, where StageService and the other server code look them up by type. It is called first
 * in RegisterStageServer, ahead of the chapter counter and the stage service.
 */
#include "game_logic/stage/server/StageRepositories.h"

namespace Tarnwick {

// The two AddTable lines enter what is kept for each player, the AddDefinitions lines what is the
// same for all players. A repository class added to the header needs its own line here too, since
// declaring it registers nothing.
void RegisterStageRepositories(ServerRegistry& server) {
    server.AddTable<StageDataRepository>();
    server.AddTable<ActiveStageDataRepository>();
    server.AddDefinitions<AbilityDefinitionsRepository>();
    server.AddDefinitions<AbilityTreeDefinitionsRepository>();
    server.AddDefinitions<AoeDefinitionRepository>();
    server.AddDefinitions<AuraDefinitionRepository>();
    server.AddDefinitions<ChapterDefinitionsRepository>();
    server.AddDefinitions<ChapterProgressionDefinitionsRepository>();
    server.AddDefinitions<DestructibleDefinitionsRepository>();
    server.AddDefinitions<DropDefinitionsRepository>();
    server.AddDefinitions<EnemyArchetypeDefinitionsRepository>();
    server.AddDefinitions<EnemyDefinitionsRepository>();
    server.AddDefinitions<GlobalBattleDefinitionsRepository>();
    server.AddDefinitions<HexDefinitionRepository>();
    server.AddDefinitions<LootsplosionDefinitionRepository>();
    server.AddDefinitions<MinionDefinitionsRepository>();
    server.AddDefinitions<ObjectiveDefinitionRepository>();
    server.AddDefinitions<PlayerDefinitionsRepository>();
    server.AddDefinitions<PlayerWeaponDefinitionRepository>();
    server.AddDefinitions<ProjectileDefinitionsRepository>();
    server.AddDefinitions<SkinDefinitionRepository>();
    server.AddDefinitions<StageDefinitionsRepository>();
    server.AddDefinitions<StageEnemiesDefinitionsRepository>();
    server.AddDefinitions<StageXpDefinitionsRepository>();
}

}  // namespace Tarnwick
