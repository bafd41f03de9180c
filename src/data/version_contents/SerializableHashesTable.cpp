#include "data/version_contents/SerializableHashesTable.h"

#include <filesystem>

#include "runtime/Files.h"
#include "runtime/Json.h"

namespace Quorvel {

void SerializableHashesTable::Describe(TypeBuilder<SerializableHashesTable> type) {
    type.Fields(FIELD(hashes).Key("Hashes"));
}

Ref<SerializableHashesTable> SerializableHashesTable::Empty() {
    return Make<SerializableHashesTable>();
}

Ref<SerializableHashesTable> SerializableHashesTable::FromList(OrderedMap<std::string, std::string> hashes) {
    const auto table = Empty();
    table->hashes = std::move(hashes);
    return table;
}

Ref<SerializableHashesTable> SerializableHashesTable::FromFile(const std::string& path) {
    const auto text = Files::TryRead(path);
    if (!text) return nullptr;
    if (auto table = FromJson<SerializableHashesTable>(*text)) return table;
    throw InvalidOperationException("Could not deserialize Hashes table - remove it for it to be re-created. Path: '" +
                                    path + "'");
}

void SerializableHashesTable::SaveToFile(const std::string& path) const {
    Files::Write(path, "\xEF\xBB\xBF" + ToJson(*this, Formatting::Indented));
}

std::string SerializableHashesTable::GetFolderPath(std::string_view folder) {
    return std::filesystem::path(folder) / Other;
}

std::string SerializableHashesTable::GetFilePath(std::string_view folder) {
    return (std::filesystem::path(GetFolderPath(folder)) / HashesFileName).replace_extension(".json");
}

}  // namespace Quorvel
