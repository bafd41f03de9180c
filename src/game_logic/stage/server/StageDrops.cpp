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

namespace Tarnwick {

struct LibraryRecordDefinition;

namespace {

template <class T>
const std::string& TableOf() {
    return VersionContentDefinition::GetDefinitionName<T>();
}

/// Tables that hold whole stages. No walk enters them: a stage that another row names (an event's, a dungeon's, a
/// minigame's) is played as a battle of its own, with its own world.
bool HoldsStages(const std::string& table) {
    return table == TableOf<StageDefinition>() || table == TableOf<ChapterDefinition>() ||
           table == TableOf<ChapterProgressionDefinition>();
}

/// Tables whose rows a battle meets only where something it plays names them: a stage's waves, their enemies, safes
/// and objectives, and the drops themselves. The bestiary's pages name enemies that it shows, not ones it sends into
/// battle. Every other table may reach any battle: the battle settings, gear, abilities, events.
bool IsMetOnlyWhenNamed(const std::string& table) {
    return HoldsStages(table) || table == TableOf<DropDefinition>() || table == TableOf<StageEnemiesDefinition>() ||
           table == TableOf<EnemyDefinition>() || table == TableOf<DestructibleDefinition>() ||
           table == TableOf<ObjectiveDefinition>() || table == TableOf<LibraryRecordDefinition>();
}

/// Collects the rows that a definition names, anywhere in its tree, by the descriptions of its types.
class References {
public:
    std::vector<std::pair<std::string, int64_t>> Named;

    void Of(const Object& object) {
        if (!seen.insert(&object).second) return;
        const TypeInfo& type = TypeOf(object);
        if (type.IsKnown()) Fields(type, AddressOf(object));
    }

private:
    void Fields(const TypeInfo& type, const void* owner) {
        for (const FieldInfo& field : type.Fields()) {
            if (!field.IsState()) continue;
            const auto* row = field.Attribute<RowReference>();
            field.Read(owner, [&](const void* value) { Value(*field.Type, value, row); });
        }
    }

    /// `row` is what the field says that its ids name, for ids that do not say it themselves.
    void Value(const TypeInfo& type, const void* value, const RowReference* row) {
        switch (type.Kind()) {
            case TypeKind::Struct:
            case TypeKind::Object:
                if (type.IsA(TypeOf<IDefinitionSelection>())) return Selection(type, value, row);
                return Fields(type, value);
            case TypeKind::Reference:
                if (const auto object = type.GetObject(value)) Of(*object);
                return;
            case TypeKind::Optional:
            case TypeKind::List:
                for (size_t index = 0; index < type.Count(value); ++index)
                    Value(type.Element(), type.At(value, index), row);
                return;
            case TypeKind::Set:
                return type.ForEach(value, [&](const void* key, void*) { Value(type.Key(), key, row); });
            case TypeKind::Map:
                return type.ForEach(value, [&](const void* key, void* entry) {
                    Value(type.Key(), key, nullptr);
                    Value(type.Element(), entry, row);
                });
            default: return;
        }
    }

    void Selection(const TypeInfo& type, const void* value, const RowReference* row) {
        const auto* own = type.Attribute<RowReference>();
        const std::string& table = row && !row->Table.empty() ? row->Table : own ? own->Table : NoTable;
        const FieldInfo* id = type.FindField("DefinitionId");
        if (table.empty() || !id) return;
        id->Read(value, [&](const void* number) {
            if (const int64_t definition = id->Type->GetInteger(number); definition != 0)
                Named.emplace_back(table, definition);
        });
    }

    inline static const std::string NoTable;
    std::set<const Object*> seen;
};

}  // namespace

StageDrops::StageDrops(const IVersionContent& content) : content(content) {
    std::set<Row> roots;
    for (const DefinitionType& type : AllowedDefinitionTypes()) {
        const std::string& name = type.TableName();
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
    std::set<int64_t> drops = CurrencyDropsFrom({{TableOf<StageDefinition>(), stageId}});
    drops.insert(everyBattle.begin(), everyBattle.end());
    return byStage[stageId] = CurrenciesOfDrops(drops);
}

std::set<int64_t> StageDrops::CurrencyDropsFrom(std::set<Row> rows) const {
    std::set<int64_t> drops;
    std::deque<Row> waiting(rows.begin(), rows.end());
    const auto& dropTable = TableOf<DropDefinition>();
    while (!waiting.empty()) {
        const Row row = std::move(waiting.front());
        waiting.pop_front();
        if (row.first == dropTable) {
            drops.insert(row.second);
            continue;
        }
        const auto definition = content.FindRow(row.first, row.second);
        if (!definition) continue;
        References references;
        references.Of(*definition);
        for (auto& named : references.Named) {
            if (HoldsStages(named.first) || rows.contains(named)) continue;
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
        if (drop && drop->DropType == DropType::CurrencyDrop && !drop->OptionalCurrency.IsEmpty())
            currencies.insert(drop->OptionalCurrency.DefinitionId);
    }
    return currencies;
}

}  // namespace Tarnwick
