/*
 * Keeps the list of supported versions in the player's table and answers lookups on it.
 * OnLoadCompleted makes sure that the running client is listed, and the lookups then filter the
 * same table by client version, content version or both. Changes reach storage only through Save,
 * which OnLoadCompleted calls itself and RemoveAll leaves to its caller.
 */
#include "server/version_contents/VersionRepository.h"

#include "framework/logging/Log.h"
#include "runtime/Errors.h"

namespace Tarnwick {

void VersionRepository::OnLoadCompleted(const std::string& runningClientVersion) {
    const auto entries =
        versions->Where([&](const ISupportedVersion& entry) { return entry.ClientVersion == runningClientVersion; });
    // The match is on the client version alone, so two entries that differ only in content version
    // also count as a double listing.
    if (entries.size() > 1) throw InvalidDataException("The version " + runningClientVersion + " is listed twice");
    if (!entries.empty()) return;

    Log::Debug("Adding new version");
    const auto entry = Make<ISupportedVersion>();
    entry->ClientVersion = runningClientVersion;
    entry->ContentVersion = 1;
    versions->Add(entry);
    versions->Save();
}

// The parameter is taken by value so that the string lives in the coroutine's frame, where the
// lambda refers to it.
Task<std::vector<Ref<ISupportedVersion>>> VersionRepository::Get(std::string clientVersion) {
    co_return versions->Where([&](const ISupportedVersion& entry) { return entry.ClientVersion == clientVersion; });
}

Ref<ISupportedVersion> VersionRepository::Get(const std::string& clientVersion, int64_t contentVersion) const {
    const auto entries = versions->Where([&](const ISupportedVersion& entry) {
        return entry.ClientVersion == clientVersion && entry.ContentVersion == contentVersion;
    });
    if (entries.size() > 1) throw InvalidOperationException("Sequence contains more than one matching element");
    return entries.empty() ? nullptr : entries.front();
}

Ref<ISupportedVersion> VersionRepository::GetMaxContentVersion() const {
    Ref<ISupportedVersion> newest;
    for (const auto& entry : versions->GetAll()) {
        // The strict comparison keeps the earlier entry on a tie: of content versions 1, 3 and 3
        // the first 3 is returned.
        if (!newest || entry->ContentVersion > newest->ContentVersion) newest = entry;
    }
    if (!newest) throw InvalidOperationException("Sequence contains no elements");
    return newest;
}

void VersionRepository::RemoveAll(const std::string& clientVersion) {
    versions->RemoveWhere([&](const ISupportedVersion& entry) { return entry.ClientVersion == clientVersion; });
}

namespace {

class VersionsTable final : public VersionRepository::Table {
public:
    VersionsTable() : PlayerTable(VersionRepository::TABLE_NAME) {}
};

}  // namespace

void RegisterVersionRepository(ServerRegistry& server) {
    server.AddTable<VersionsTable>();
    server.Add<VersionRepository, VersionRepository, IVersionRepository>();
}

}  // namespace Tarnwick
