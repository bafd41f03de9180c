#include "data/version_contents/DataProvider.h"

#include <filesystem>

#include "data/version_contents/TableStore.h"
#include "framework/logging/Log.h"
#include "runtime/Errors.h"
#include "runtime/Json.h"
#include "runtime/SavedJson.h"

namespace Quorvel {

TableFile::TableFile(std::string_view folder, std::string_view tableName)
    : dataPath((std::filesystem::path(folder) / tableName).string() + ".json") {}

Ref<Object> TableFile::LoadTable(const TypeInfo& tableType) const {
    const auto text = TableStore::Read(dataPath);
    if (!text) return tableType.Create();
    // A save is whole or absent. Read as empty, a file that holds no table would pass for a new player, and the next
    // save would write over the player's progress.
    const Ref<Object> table = ObjectFromSavedJson(*text, tableType);
    if (!table) throw InvalidDataException("The file holds no table.");
    if (const auto rows = As<ISerializableDataTable>(table)) {
        for (const auto& row : rows->AllRows()) {
            if (!row) throw InvalidDataException("The file holds a row that is empty.");
        }
    }
    return table;
}

Task<> TableFile::SaveTable(const ISerializableDataTable* table) const {
    if (table) return TableStore::Write(dataPath, ToJson(*table));
    Log::Error("DataProvider cant save null table");
    return CompletedTask();
}

}  // namespace Quorvel
