// The hash of each table, as baked with the game or stored beside the cache. Only the server compares them.
#pragma once

#include <string>
#include <string_view>

#include "data/version_contents/SerializableObject.h"
#include "runtime/OrderedMap.h"

namespace Quorvel {

class SerializableHashesTable : public SerializableObject {
public:
    static constexpr std::string_view HashesFileName = "Hashes";
    static constexpr std::string_view Other = "Other";
    /// The folder of the baked bundle among the game's assets.
    static constexpr std::string_view FolderPath = "Assets/AssetPackages/DataBundle";

    static Ref<SerializableHashesTable> Empty();
    static Ref<SerializableHashesTable> FromList(OrderedMap<std::string, std::string> hashes);
    /// None when there is no such file; throws for one that cannot be read.
    static Ref<SerializableHashesTable> FromFile(const std::string& path);
    /// Indented, after a byte-order mark.
    void SaveToFile(const std::string& path) const;

    static std::string GetFolderPath(std::string_view folder);
    static std::string GetFilePath(std::string_view folder);

    /// By table name.
    const OrderedMap<std::string, std::string>& Hashes() const { return hashes; }

    static void Describe(TypeBuilder<SerializableHashesTable> type);

private:
    OrderedMap<std::string, std::string> hashes;
};

}  // namespace Quorvel
