// Server service 43: a player's artifacts. It answers them all, and unlocks an artifact or raises it by one star in
// exchange for that artifact's shards.
#pragma once

#include "game_logic/artifacts/shared/ArtifactRecords.h"
#include "game_logic/hosting/server/GameService.h"

namespace Tarnwick {

/// One record for each player and artifact that the player has unlocked.
class ArtifactDataRepository final : public PlayerTable<Artifact> {
public:
    ArtifactDataRepository() : PlayerTable("ArtifactTable") {}

    Records GetReadOnlyInventoryForUser(int64_t userId) const { return AllOfUser(userId); }
    Ref<Artifact> GetArtifactByDefinition(int64_t userId, int64_t definitionId) const {
        return FirstOfUser(userId, &Artifact::Definition, definitionId);
    }
};
using IArtifactRepository = ArtifactDataRepository;

class ArtifactManagementService final : public GameService {
public:
    explicit ArtifactManagementService(ServerRegistry& server);

    Ref<LoadArtifactsResult> Load(const ActionContext& context);
    Ref<UpgradeArtifactResult> UpgradeArtifact(const ActionContext& context,
                                               const Ref<UpgradeArtifactRequest>& request);

private:
    Part<IArtifactRepository> artifacts{server};
};

class ArtifactDefinitionsRepository final : public ADefinitionRepository<ArtifactDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IArtifactDefinitionRepository = ArtifactDefinitionsRepository;

class ArtifactSetDefinitionsRepository final : public ADefinitionRepository<ArtifactSetDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IArtifactSetDefinitionRepository = ArtifactSetDefinitionsRepository;

/// GetDefault gives the settings in force.
class ArtifactSettingsDefinitionsRepository final : public ADefinitionRepository<ArtifactSettingsDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IArtifactSettingsDefinitionRepository = ArtifactSettingsDefinitionsRepository;

}  // namespace Tarnwick
