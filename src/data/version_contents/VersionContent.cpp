#include "data/version_contents/VersionContent.h"

#include <mutex>

#include "data/version_contents/Versions.h"
#include "runtime/Json.h"

namespace Quorvel {
namespace {

std::mutex definitionsMutex;

OrderedMap<std::string, DefinitionType>& DefinitionsByName() {
    static auto& definitions = *new OrderedMap<std::string, DefinitionType>();
    return definitions;
}

const TypeInfo& TableTypeNamed(const std::string& name) {
    const std::lock_guard lock(definitionsMutex);
    if (const DefinitionType* type = DefinitionsByName().Find(name)) return *type->Table;
    throw JsonException("Unknown type of SerializableDataTable " + name, name);
}

}  // namespace

void RegisterDefinition(DefinitionType type) {
    RegisterType(*type.Row);
    const std::lock_guard lock(definitionsMutex);
    const auto [entry, isNew] = DefinitionsByName().try_emplace(type.TableName(), type);
    if (entry->second.Row != type.Row) {
        throw ArgumentException("Two definitions are named " + type.TableName() + ".", "definitionTypes");
    }
}

std::vector<DefinitionType> AllowedDefinitionTypes() {
    const std::lock_guard lock(definitionsMutex);
    return DefinitionsByName().Values();
}

JsonValue SerializableDataTableDictionaryConverter::Write(const TableMap& tables) {
    JsonValue json = JsonValue::NewObject();
    for (const auto& [name, table] : tables) json.Set(name, table ? ToJsonValue(*table) : nullptr);
    return json;
}

TableMap SerializableDataTableDictionaryConverter::Read(const JsonValue& json) {
    TableMap tables;
    if (json.IsNull()) return tables;
    for (const auto& [name, table] : json.AsObject()) {
        if (name.starts_with('$')) continue;
        tables.Add(name, Cast<ISerializableDataTable>(ObjectFromJsonValue(table, TableTypeNamed(name))));
    }
    return tables;
}

// ---- IVersionContent ----

void IVersionContent::Describe(TypeBuilder<IVersionContent> type) {
    type.ReadAs<VersionContent>();
}

bool IVersionContent::TryGet(const IContentVersion& version, Ref<ISerializableDataTable>& table) const {
    table = version.DataVersion == DataVersion() ? FindTable(version.DefinitionName) : nullptr;
    return table != nullptr;
}

Ref<IObjectWithId> IVersionContent::FindRow(std::string_view name, int64_t id) const {
    const auto table = FindTable(name);
    return table ? table->FindRow(id) : nullptr;
}

std::vector<Ref<IObjectWithId>> IVersionContent::AllRows(std::string_view name) const {
    const auto table = FindTable(name);
    return table ? table->AllRows() : std::vector<Ref<IObjectWithId>>();
}

Ref<IObjectWithId> IVersionContent::FirstRow(std::string_view name) const {
    const auto table = FindTable(name);
    return table ? table->FirstRow() : nullptr;
}

void IVersionContent::ThrowNoFirstRow(const std::string& name, const std::type_info& rowType) const {
    const auto table = FindTable(name);
    if (!table) throw KeyNotFoundException("The datatable " + name + " not found.");
    if (table->RowType().IsA(TypeOf(rowType)))
        throw InvalidOperationException("The datatable " + name + " has no rows.");
    throw ArgumentException("The datatable " + name + " cannot be empy.");
}

// ---- VersionContent ----

VersionContent& VersionContent::Add(std::string_view name, Ref<ISerializableDataTable> table) {
    Definitions.Add(name, std::move(table));
    return *this;
}

VersionContent& VersionContent::Add(const TypeInfo& definitionType,
                                    const std::vector<Ref<IVersionContentDefinition>>& definitions) {
    return Add(VersionContentDefinition::GetDefinitionName(definitionType), TableOfRows(definitions));
}

VersionContent& VersionContent::Clear() {
    Definitions.clear();
    return *this;
}

void VersionContent::Describe(TypeBuilder<VersionContent> type) {
    namespace Tables = SerializableDataTableDictionaryConverter;
    type.Fields(FIELD(Definitions)
                    .Convert([](const TableMap& tables) { return Tables::Write(tables); },
                             [](const JsonValue& json) { return Tables::Read(json); }),
                FIELD(dataVersion).Key("DataVersion"));
}

}  // namespace Quorvel
