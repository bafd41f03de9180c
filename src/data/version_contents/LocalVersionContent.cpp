/*
 * Turns the server's decision for each table into a loaded table and keeps the cache in the
 * content folder in step with it. PrepareLocalData first collects the hashes of the baked and the
 * cached tables; FromDifferences then loads by decision and rewrites each cache file whose table
 * came from elsewhere. FromLocalData rebuilds the same content from the cache alone. The hashes
 * file marks a complete cache, so FromDifferences deletes it before touching a table and writes it
 * after the last table is saved. LocalDataGatherer stands apart: it joins source files into one
 * JSON object and packs it for sending.
 */
#include "data/version_contents/LocalVersionContent.h"

#include <filesystem>

#include "framework/io/BinaryStream.h"
#include "framework/logging/Log.h"
#include "framework/serialization/pooled_streams/StreamBuilders.h"
#include "runtime/Files.h"
#include "runtime/FolderLock.h"
#include "runtime/Format.h"
#include "runtime/GzipHelper.h"
#include "runtime/Json.h"
#include "runtime/Scheduler.h"
#include "runtime/Settings.h"
#include "runtime/Text.h"

namespace Quorvel {
namespace {

using Operation = VersionContentDifferenceOperation;
using std::filesystem::path;

/// The setting's eight bytes, lowest first, twice.
ByteArray AesKeyBytes() {
    const auto aesKey = Settings::GetAs<uint64_t>("keys.table_cache");
    ByteArray bytes(16);
    // The shift runs 0, 8, up to 56 and then starts again, so a setting of 0x0102 puts 2 in bytes
    // 0 and 8, and 1 in bytes 1 and 9. Files written under one value cannot be read under another.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(aesKey >> (i % 8 * 8));
    return bytes;
}

/// Also keeps a name that the server made up from ever becoming a path.
const TypeInfo& TableTypeOf(const std::string& name, const std::vector<DefinitionType>& allowedTypes) {
    // The result refers to the TypeInfo that the entry points to, not to the entry, so it does not
    // depend on how long the vector lives.
    const auto found = std::ranges::find(allowedTypes, name, &DefinitionType::TableName);
    if (found == allowedTypes.end()) throw ArgumentException("Unknown type of SerializableDataTable " + name);
    return *found->Table;
}

// Takes its strings and the difference by value, so that the coroutine owns them while it waits
// for the loader.
Task<Ref<ISerializableDataTable>> LoadTable(std::string folder, BakedDataLoader loader, std::string name,
                                            const TypeInfo* tableType, VersionContentDifference difference) {
    switch (difference.Operation) {
        case Operation::UseBaked:
            if (loader) co_return co_await LocalVersionContent::LoadBakedTable(name, loader, tableType);
            throw InvalidOperationException("Server wants us to use baked data for " + name + " hash " +
                                            difference.Hash + ", but we can't load them - no loader provided!");
        case Operation::UseLocal: co_return LocalVersionContent::LoadLocal(folder, name, *tableType);
        case Operation::UseProvided:
            co_return LocalVersionContent::LoadProvidedTable(difference.ProvidedVersionContent, *tableType);
    }
    // The enum can hold a number outside its three names; such a value matches no case and ends
    // here.
    throw ArgumentOutOfRangeException("Operation", "Unknown diff operation");
}

/// Whether something stands at `place` that cannot be what the cache keeps there: a folder, or a file.
bool IsInTheWay(const path& place, bool isFolder) {
    std::error_code error;
    // symlink_status looks at a link itself and status at its target. A link to nothing therefore
    // counts as present but not as a folder: it is in the way of a folder, not of a file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(place, error))) return false;
    return std::filesystem::is_directory(std::filesystem::status(place, error)) != isFolder;
}

/// The cache can always be made again: what stands where it keeps a folder or a file, and cannot be one, is removed
/// before the file is written, so that a folder in a file's place, or a file in a folder's, never stops a start.
void ClearTheWay(const path& folder, const path& file) {
    std::vector<path> places{folder};
    for (const path& part : file.parent_path().lexically_relative(folder)) {
        // Goes from the outside in: for folder "c" and file "c/a/t.gz" the places are c, c/a and
        // c/a/t.gz. A file directly in the folder has the relative parent ".", which adds no
        // place.
        if (part != ".") places.push_back(places.back() / part);
    }
    places.push_back(file);
    for (const path& place : places) {
        if (!IsInTheWay(place, place != file)) continue;
        if (FolderLock::IsClaimedElsewhere(folder)) return;  // The write is refused as it would be.
        Log::Warning(Format("'{0}' is in the way of the table cache, which is made again.", place.string()));
        std::error_code error;
        std::filesystem::remove_all(place, error);
        // One removal is enough, since whatever lay deeper went with it.
        return;
    }
}

Ref<SerializableHashesTable> ReadOrDropHashes(const std::string& file) {
    try {
        return SerializableHashesTable::FromFile(file);
    } catch (const Exception& error) {
        Log::Warning(error, "The cached hashes cannot be read; the cache will be rebuilt.");
        // Without the file, the next start does not meet the same error again.
        Files::Delete(file);
        return nullptr;
    }
}

std::vector<path> JsonFilesIn(std::string_view folder) {
    std::vector<path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // The directory iterator promises no order; sorting makes the same files always give the same
    // bundle.
    std::ranges::sort(files);
    return files;
}

std::string Gather(const std::vector<path>& files) {
    const auto member = [](const path& file) {
        const std::string json = Files::Read(file);
        // The file's text is pasted in unparsed: Stage.json with [1] and Wave.json with [2] give
        // {"Stage": [1],"Wave": [2]}. A byte order mark has to go, because it would end up in the
        // middle of the JSON.
        return JsonValue(file.stem().string()).ToString() + ": " + std::string(Text::WithoutByteOrderMark(json));
    };
    return "{" + Text::Join(",", files, member) + "}";
}

}  // namespace

Task<LocalDataHashes> LocalVersionContent::PrepareLocalData(std::string folder, BakedDataLoader loader) {
    Files::Delete(path(folder) / "ContentData.json.gz");  // Older versions cached all tables in one file.

    LocalDataHashes hashes;
    if (loader) {
        const std::string json = co_await loader(std::string(SerializableHashesTable::HashesFileName));
        hashes.Baked = FromJson<SerializableHashesTable>(json);
        // Baked hashes that cannot be used are an error, whereas unreadable local ones are
        // dropped, because only the cache can be rebuilt.
        if (!hashes.Baked) throw NullReferenceException("JSON deserialization returned null");
    }
    hashes.Local = ReadOrDropHashes(SerializableHashesTable::GetFilePath(folder));
    co_return hashes;
}

Task<Ref<LocalVersionContent>> LocalVersionContent::FromDifferences(std::string folder, BakedDataLoader loader,
                                                                    std::vector<DefinitionType> allowedTypes,
                                                                    Differences differences) {
    // It goes first, so that not even a crash leaves the old hashes beside new tables.
    Files::Delete(SerializableHashesTable::GetFilePath(folder));

    OrderedMap<std::string, std::string> hashes;
    // The hashes are the ones the server sent, not computed from the loaded tables.
    for (const auto& [name, difference] : differences) hashes.Add(name, difference.Hash);
    const auto local = Make<LocalVersionContent>(SerializableHashesTable::FromList(std::move(hashes)));

    // The writes overlap the loads: awaiting each in turn would cost a frame for every table.
    std::vector<Task<>> writes;
    for (const auto& [name, difference] : differences) {
        const TimeSpan start = Clock::Elapsed();
        // The type is looked up before anything is loaded, so an unregistered name throws before
        // it becomes part of a path.
        const auto table = co_await LoadTable(folder, loader, name, &TableTypeOf(name, allowedTypes), difference);
        local->contents.Add(name, table);
        // A table taken from the cache is already on disk. SaveTable has finished reading the
        // table when it returns, so only the file write is still running.
        if (difference.Operation != Operation::UseLocal) writes.push_back(SaveTable(folder, name, *table));

        // Whole division drops the fraction, so 0.9 ms is logged as 0ms. The time includes packing
        // the table for the cache, but does not wait for its write.
        const int64_t milliseconds = (Clock::Elapsed() - start).Ticks() / TimeSpan::TicksPerMillisecond;
        Log::Trace(Format("Version Content Processing: {0} = {1}ms", name, milliseconds));
    }
    // The hashes may only be saved once every table is written; a failed write throws here and
    // leaves no hashes file.
    co_await WhenAll(std::move(writes));
    SaveHashes(*local->hashes, folder);
    co_return local;
}

Ref<LocalVersionContent> LocalVersionContent::FromLocalData(const std::string& folder,
                                                            const std::vector<DefinitionType>& allowedTypes) {
    const auto hashes = SerializableHashesTable::FromFile(SerializableHashesTable::GetFilePath(folder));
    if (!hashes) return nullptr;

    const auto local = Make<LocalVersionContent>(hashes);
    // The hashes file decides which tables are read, so a stray cache file is ignored, and a name
    // that is not registered throws.
    for (const auto& [name, hash] : hashes->Hashes()) {
        local->contents.Add(name, LoadLocal(folder, name, TableTypeOf(name, allowedTypes)));
    }
    return local;
}

Ref<ISerializableDataTable> LocalVersionContent::LoadLocal(const std::string& folder, const std::string& tableName,
                                                           const TypeInfo& tableType) {
    // The layer nearest the file is named first: encryption outside, gzip inside. SaveTable must
    // name the same layers in the same order.
    const std::string json =
        ReadStreamBuilder::FromFile(GetFilePath(folder, tableName)).Encrypted(AesKeyBytes()).GZip().ReadString();
    return ISerializableDataTable::FromJsonText(json, tableType);
}

Task<Ref<ISerializableDataTable>> LocalVersionContent::LoadBakedTable(std::string definitionName,
                                                                      BakedDataLoader loader,
                                                                      const TypeInfo* tableType) {
    // The table StageDefinition is loaded from the asset "StageDefinitions".
    const std::string json = co_await loader(definitionName + "s");
    co_return ISerializableDataTable::FromJsonText(json, *tableType);
}

Ref<ISerializableDataTable> LocalVersionContent::LoadProvidedTable(std::string_view text, const TypeInfo& tableType) {
    return ISerializableDataTable::FromString(text, tableType);
}

Task<> LocalVersionContent::SaveTable(const std::string& folder, const std::string& tableName,
                                      const ISerializableDataTable& table) {
    // Built in memory, so that the file itself is written off the main thread.
    const auto memory = Make<BinaryStream>();
    WriteStreamBuilder(memory, true).Encrypted(AesKeyBytes()).GZip().WriteJson(table);
    ClearTheWay(folder, GetFilePath(folder, tableName));
    return Files::SaveAsync(GetFilePath(folder, tableName), std::string(AsText(memory->Content())));
}

void LocalVersionContent::SaveHashes(const SerializableHashesTable& hashes, const std::string& folder) {
    ClearTheWay(folder, SerializableHashesTable::GetFilePath(folder));
    hashes.SaveToFile(SerializableHashesTable::GetFilePath(folder));
}

std::string LocalVersionContent::GetFilePath(const std::string& folder, const std::string& tableName) {
    // The table StageDefinition is kept in vc_StageDefinition.gz. A table name must hold no dot,
    // since replace_extension cuts at the last one.
    return (path(folder) / ("vc_" + tableName)).replace_extension(".gz");
}

Ref<VersionContent> LocalVersionContent::ToVersionContent(int64_t dataVersion) const {
    const auto content = Make<VersionContent>(dataVersion);
    // Copies the map but not the tables, which both objects then share.
    content->Definitions = contents;
    return content;
}

std::string LocalDataGatherer::GatherAllData(std::string_view folder) {
    return Gather(JsonFilesIn(folder));
}

std::string LocalDataGatherer::GatherAllDataVariant(std::string_view variant, std::string_view folder) {
    std::vector<path> chosen;
    for (const path& file : JsonFilesIn(folder)) {
        const std::string name = file.stem();
        // With the variant "_B", Stage_B.json is passed over here and chosen in place of
        // Stage.json, while a Wave.json without a variant stays. The test for an empty variant is
        // needed because every name ends with an empty string, so all files would be passed over.
        if (!variant.empty() && name.ends_with(variant)) continue;
        const path varied = file.parent_path() / (name + std::string(variant) + ".json");
        chosen.push_back(Files::Exists(varied) ? varied : file);
    }
    return Gather(chosen);
}

Ref<SendVersionRequest> LocalDataGatherer::PrepareRequest(std::string clientVersion, std::string_view folder) {
    const auto request = Make<SendVersionRequest>();
    request->ClientVersion = std::move(clientVersion);
    // Parsing the gathered text makes a malformed source file fail here, before a request exists.
    // Base64 comes last because gzip gives raw bytes and Data is sent as text.
    request->Data = Base64::Encode(GzipHelper::Zip(ParseJson(GatherAllData(folder)).ToString()));
    return request;
}

}  // namespace Quorvel
