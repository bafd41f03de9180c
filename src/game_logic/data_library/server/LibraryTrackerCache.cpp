/*
 * Indexes the record definitions of the game data in one pass, so that the id of an enemy, tree or
 * ability leads straight to its record definition. The first definition under a key stays; only a
 * second record for an enemy is logged.
 */
#include "game_logic/data_library/server/LibraryTrackerCache.h"

#include "framework/logging/Log.h"
#include "runtime/Format.h"

namespace Tarnwick {

void LibraryTrackerCache::Init(const IVersionContent& content) {
    Log::Debug("Initializing library tracker cache");
    std::vector<Ref<ILibraryRecordDefinition>> definitions;
    if (!content.TryGetAll(definitions)) {
        Log::Error("Failed to find record definitions");
        return;
    }
    // Made only once the definitions are found, so an absent map means no game data and an empty
    // one means no record of that kind.
    all.emplace();
    enemies.emplace();
    evolutionTrees.emplace();
    evolutionAbilities.emplace();
    trees.emplace();
    for (const auto& definition : definitions) {
        all->TryAdd(definition->Id, definition);
        if (!definition->Data) continue;
        if (const auto enemy = As<LibraryRecordEnemy>(definition->Data)) {
            const auto add = [&](int64_t enemyId) {
                if (!enemies->TryAdd(enemyId, definition))
                    Log::Error(Format("Duplicate enemy {0} in library record {1}", enemyId, definition->Name));
            };
            // A list that is present but empty covers no enemy: the single Enemy counts only when
            // the list is absent.
            if (enemy->Enemies) {
                for (const auto& covered : *enemy->Enemies) add(covered.DefinitionId);
            } else {
                add(enemy->Enemy.DefinitionId);
            }
        }
        if (const auto skill = As<LibraryRecordSkill>(definition->Data)) {
            // An evolution shares its tree with the skill it evolves from, so in one common map
            // the first of the two would hide the other.
            if (skill->SkillType == LibrarySkillType::Evolution) {
                evolutionAbilities->TryAdd(skill->PrimaryAbility.DefinitionId, definition);
                evolutionTrees->TryAdd(skill->Ability.DefinitionId, definition);
            } else {
                trees->TryAdd(skill->Ability.DefinitionId, definition);
            }
        }
    }
}

}  // namespace Tarnwick
