// Server service 90: the player's building records, made for every building of the data at the first load after it
// appears, and their level-ups, which take the price and check the building's requirement.
#pragma once

#include "game_logic/buildings/shared/BuildingMessages.h"
#include "game_logic/hosting/server/GameService.h"

namespace Tarnwick {

/// One record for each player and building.
class BuildingDataRepository final : public PlayerTable<BuildingEntity> {
public:
    using Buildings = OrderedMap<int64_t, Ref<BuildingEntity>>;

    BuildingDataRepository() : PlayerTable("BuildingTable") {}

    Records GetDataByUserId(int64_t userId) const { return AllOfUser(userId); }
    /// By building definition id. Throws when the player has two records of one building.
    Buildings GetBuildingsByDefinitionForUserId(int64_t userId) const {
        return MapOfUser(userId, &BuildingEntity::Definition);
    }
    /// The same live records, for a caller that only reads them.
    Buildings GetBuildingsByDefinitionForUserIdNoTracking(int64_t userId) const {
        return GetBuildingsByDefinitionForUserId(userId);
    }
};
using IBuildingDataRepository = BuildingDataRepository;

class BuildingService final : public GameService {
public:
    explicit BuildingService(ServerRegistry& server);

    Ref<LoadBuildingsResult> Load(const ActionContext& context, const Ref<LoadBuildingsRequest>& request);
    Ref<LevelUpBuildingResult> LevelUp(const ActionContext& context, const Ref<LevelUpBuildingRequest>& request);

private:
    Ref<BuildingEntity> Create(const Session& session, const BuildingDefinition& definition);
    /// Pays, once, what the refund tiers that the player meets add up to.
    Transactions GetCurrencyCompensation(const ActionContext& context);
    /// None, with the error in `error`, when a formula is missing.
    std::optional<Transactions> PriceOf(const BuildingDefinition& definition, int32_t level, std::string& error) const;

    Part<IBuildingDataRepository> buildings{server};
};

class BuildingDefinitionsRepository final : public ADefinitionRepository<BuildingDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IBuildingDefinitionsRepository = BuildingDefinitionsRepository;

}  // namespace Tarnwick
