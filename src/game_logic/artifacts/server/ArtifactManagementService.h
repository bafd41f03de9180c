// Server service 43: a player's artifacts. It answers them all, and unlocks an artifact or raises it by one star in
// exchange for that artifact's shards.
#pragma once

#include "game_logic/artifacts/shared/ArtifactRecords.h"
#include "game_logic/hosting/server/GameService.h"
#include "game_logic/hosting/server/PlayerTable.h"

namespace Tarnwick {

using IArtifactRepository = PlayerTable<Artifact>;

class ArtifactManagementService final : public GameService {
public:
    explicit ArtifactManagementService(ServerRegistry& server);

    Ref<LoadArtifactsResult> Load(const ActionContext& context);
    Ref<UpgradeArtifactResult> UpgradeArtifact(const ActionContext& context,
                                               const Ref<UpgradeArtifactRequest>& request);

private:
    Part<IArtifactRepository> artifacts{server};
};

}  // namespace Tarnwick
