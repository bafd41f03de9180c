// The game data tables as this device has them. Each comes from the baked bundle, from the cache in the content folder
// or from the server, as the server decided. A cache file holds a table's JSON, compressed with gzip and then encrypted
// with the key of the setting "keys.table_cache".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/version_contents/ContentMessages.h"
#include "data/version_contents/SerializableHashesTable.h"
#include "data/version_contents/VersionContent.h"
#include "runtime/Task.h"

namespace Quorvel {

/// Gives the JSON of a baked asset: "Hashes", or a table's name followed by "s". It may be empty.
using BakedDataLoader = std::function<Task<std::string>(std::string assetName)>;

/// What the client tells the server it has. Either may be none.
struct LocalDataHashes {
    Ref<SerializableHashesTable> Baked;
    Ref<SerializableHashesTable> Local;
};

class LocalVersionContent : public Object {
public:
    using Differences = OrderedMap<std::string, VersionContentDifference>;

    explicit LocalVersionContent(Ref<SerializableHashesTable> hashes) : hashes(std::move(hashes)) {}

    /// A hashes file that cannot be read is logged and deleted.
    static Task<LocalDataHashes> PrepareLocalData(std::string folder, BakedDataLoader loader);

    /// Loads the tables one after another and brings the cache up to date. After a failure there is no hashes file, so
    /// the next start relies on nothing in the cache.
    static Task<Ref<LocalVersionContent>> FromDifferences(std::string folder, BakedDataLoader loader,
                                                          std::vector<DefinitionType> allowedTypes,
                                                          Differences differences);
    /// The whole cache; none when there is no hashes file.
    static Ref<LocalVersionContent> FromLocalData(const std::string& folder,
                                                  const std::vector<DefinitionType>& allowedTypes);

    static Ref<ISerializableDataTable> LoadLocal(const std::string& folder, const std::string& tableName,
                                                 const TypeInfo& tableType);
    static Task<Ref<ISerializableDataTable>> LoadBakedTable(std::string definitionName, BakedDataLoader loader,
                                                            const TypeInfo* tableType);
    static Ref<ISerializableDataTable> LoadProvidedTable(std::string_view text, const TypeInfo& tableType);

    static Task<> SaveTable(const std::string& folder, const std::string& tableName,
                            const ISerializableDataTable& table);
    static void SaveHashes(const SerializableHashesTable& hashes, const std::string& folder);
    static std::string GetFilePath(const std::string& folder, const std::string& tableName);

    const Ref<SerializableHashesTable>& Hashes() const { return hashes; }
    Ref<VersionContent> ToVersionContent(int64_t dataVersion) const;

private:
    Ref<SerializableHashesTable> hashes;
    TableMap contents;
};

/// For content tools: gathers the bundle's source files, one for each table, in the order of their names.
namespace LocalDataGatherer {

inline constexpr std::string_view ADDRESS_LOAD_FROM = SerializableHashesTable::FolderPath;

/// One JSON object with a member for each file.
std::string GatherAllData(std::string_view folder = ADDRESS_LOAD_FROM);
/// Takes <name><variant>.json in place of <name>.json where it exists.
std::string GatherAllDataVariant(std::string_view variant, std::string_view folder = ADDRESS_LOAD_FROM);
Ref<SendVersionRequest> PrepareRequest(std::string clientVersion, std::string_view folder = ADDRESS_LOAD_FROM);

}  // namespace LocalDataGatherer
}  // namespace Quorvel
