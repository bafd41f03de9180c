/*
 * Works out which currencies a stage's battles can drop by following the rows that definitions
 * name until they reach drops. The constructor does this once for the rows that can touch any
 * battle and keeps the drop ids in everyBattle. CurrenciesOf walks from one stage, joins those
 * shared drops to its own, turns them into currency ids and keeps the answer by stage id.
 */
#include "game_logic/stage/server/StageDrops.h"

#include <deque>

#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/IVersionContent.h"
#include "data/version_contents/Selection.h"
#include "data/version_contents/SerializableDataTable.h"
#include "game_logic/definitions/shared/DropDefinitions.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/stage/server/RowReferences.h"

namespace Tarnwick {

struct LibraryRecordDefinition;

namespace {

/// Tables whose rows a battle meets only where something it plays names them: a stage's waves, their enemies, safes
/// and objectives, and the drops themselves. The bestiary's pages name enemies that it shows, not ones it sends into
/// battle. Every other table may reach any battle: the battle settings, gear, abilities, events.
bool IsMetOnlyWhenNamed(const std::string& table) {
    return HoldsStages(table) || table == TableOf<DropDefinition>() || table == TableOf<StageEnemiesDefinition>() ||
           table == TableOf<EnemyDefinition>() || table == TableOf<DestructibleDefinition>() ||
           table == TableOf<ObjectiveDefinition>() || table == TableOf<LibraryRecordDefinition>();
}

}  // namespace

StageDrops::StageDrops(const IVersionContent& content) : content(content) {
    std::set<Row> roots;
    for (const DefinitionType& type : AllowedDefinitionTypes()) {
        const std::string& name = type.TableName();
        // Left out as starting points only: the walk still enters such a row, unless it holds
        // stages, once another row names it.
        if (IsMetOnlyWhenNamed(name)) continue;
        const auto table = content.FindTable(name);
        if (!table) continue;
        for (const auto& row : table->AllRows()) roots.emplace(name, row->Id);
    }
    everyBattle = CurrencyDropsFrom(std::move(roots));
}

std::set<int64_t> StageDrops::CurrenciesOf(int64_t stageId) {
    const auto known = byStage.find(stageId);
    if (known != byStage.end()) return known->second;
    // The stage has to be a starting row, because the walk turns away any stage row that it finds
    // named by another.
    std::set<int64_t> drops = CurrencyDropsFrom({{TableOf<StageDefinition>(), stageId}});
    drops.insert(everyBattle.begin(), everyBattle.end());
    return byStage[stageId] = CurrenciesOfDrops(drops);
}

// Works breadth first, with `rows` doubling as the record of what has been queued. If two waves
// name enemy 7, the first puts it in both `rows` and `waiting` and the second is passed over, so
// loops of references end too.
std::set<int64_t> StageDrops::CurrencyDropsFrom(std::set<Row> rows) const {
    std::set<int64_t> drops;
    std::deque<Row> waiting(rows.begin(), rows.end());
    const auto& dropTable = TableOf<DropDefinition>();
    while (!waiting.empty()) {
        const Row row = std::move(waiting.front());
        waiting.pop_front();
        // A drop ends its path: its id is kept without opening the row, so whatever the drop
        // itself names is not followed.
        if (row.first == dropTable) {
            drops.insert(row.second);
            continue;
        }
        const auto definition = content.FindRow(row.first, row.second);
        if (!definition) continue;
        for (auto& named : RowsNamedBy(*definition)) {
            if (HoldsStages(named.first) || rows.contains(named)) continue;
            // Copied into the record before the move below empties the pair.
            rows.insert(named);
            waiting.push_back(std::move(named));
        }
    }
    return drops;
}

std::set<int64_t> StageDrops::CurrenciesOfDrops(const std::set<int64_t>& drops) const {
    std::set<int64_t> currencies;
    for (const int64_t id : drops) {
        const auto drop = content.Find<DropDefinition>(id);
        // Drops of other types, missing rows and currency drops with no currency chosen add
        // nothing. Two drops that give currency 4 leave a single 4 in the set.
        if (drop && drop->DropType == DropType::CurrencyDrop && !drop->OptionalCurrency.IsEmpty())
            currencies.insert(drop->OptionalCurrency.DefinitionId);
    }
    return currencies;
}

}  // namespace Tarnwick
