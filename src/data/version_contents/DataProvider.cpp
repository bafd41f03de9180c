#include "data/version_contents/DataProvider.h"

#include <filesystem>

#include "data/version_contents/TableStore.h"
#include "framework/logging/Log.h"
#include "runtime/Json.h"

namespace Quorvel {

TableFile::TableFile(std::string_view folder, std::string_view tableName)
    : dataPath((std::filesystem::path(folder) / tableName).string() + ".json") {}

Ref<Object> TableFile::LoadTable(const TypeInfo& tableType) const {
    const auto text = TableStore::Read(dataPath);
    const Ref<Object> table = text ? ObjectFromJson(*text, tableType) : nullptr;
    return table ? table : tableType.Create();
}

Task<> TableFile::SaveTable(const ISerializableDataTable* table) const {
    if (table) return TableStore::Write(dataPath, ToJson(*table));
    Log::Error("DataProvider cant save null table");
    return CompletedTask();
}

}  // namespace Quorvel
