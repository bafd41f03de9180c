// The versions of the game that the in-process server supports, kept in the table "VersionsTable". The running
// client's version is always among them.
#pragma once

#include "game_logic/hosting/server/ServerRegistry.h"
#include "server/version_contents/VersionContentService.h"

namespace Tarnwick {

class VersionRepository final : public IVersionRepository, ServerPart {
public:
    using Table = PlayerTable<ISupportedVersion>;
    static constexpr auto TABLE_NAME = "VersionsTable";

    using ServerPart::ServerPart;

    /// Lists the running version, with content version 1, when the table lacks it; that is saved.
    void OnLoadCompleted(const std::string& runningClientVersion);

    Task<std::vector<Ref<ISupportedVersion>>> Get(std::string clientVersion) override;
    /// The one entry of that client and content version, or none. Throws when there are two.
    Ref<ISupportedVersion> Get(const std::string& clientVersion, int64_t contentVersion) const;
    std::vector<Ref<ISupportedVersion>> GetAllSupportedVersions() const { return versions->GetAll(); }
    /// The first of the largest content version. Throws for an empty table.
    Ref<ISupportedVersion> GetMaxContentVersion() const;
    /// Does not save.
    void RemoveAll(const std::string& clientVersion);

private:
    Part<Table> versions{server};
};

/// Enters the table and the repository.
void RegisterVersionRepository(ServerRegistry& server);

}  // namespace Tarnwick
