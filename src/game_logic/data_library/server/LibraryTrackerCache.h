// Lookups from game ids to library record definitions, built from the game data: the server's tracker keeps one for
// as long as it holds the same data, and a library load makes one for itself.
#pragma once

#include <optional>

#include "data/version_contents/IVersionContent.h"
#include "game_logic/data_library/shared/LibraryRecords.h"
#include "runtime/OrderedMap.h"

namespace Tarnwick {

class LibraryTrackerCache {
public:
    using DefinitionMap = OrderedMap<int64_t, Ref<ILibraryRecordDefinition>>;

    /// Leaves every map absent when the game data has no record definitions.
    void Init(const IVersionContent& content);

    /// Every definition by its id.
    const std::optional<DefinitionMap>& AllRecordDefinitions() const { return all; }
    /// Each enemy record under every enemy it covers; the first record of an enemy stays.
    const std::optional<DefinitionMap>& EnemyToLibraryRecordMap() const { return enemies; }
    /// Evolutions by their tree.
    const std::optional<DefinitionMap>& EvolutionAbilityTreeToLibraryRecordMap() const { return evolutionTrees; }
    /// Evolutions by the ability whose gain discovers them.
    const std::optional<DefinitionMap>& EvolutionAbilityToLibraryRecordMap() const { return evolutionAbilities; }
    /// The other skills by their tree.
    const std::optional<DefinitionMap>& AbilityTreeToLibraryRecordMap() const { return trees; }

private:
    std::optional<DefinitionMap> all;
    std::optional<DefinitionMap> enemies;
    std::optional<DefinitionMap> evolutionTrees;
    std::optional<DefinitionMap> evolutionAbilities;
    std::optional<DefinitionMap> trees;
};

}  // namespace Tarnwick
