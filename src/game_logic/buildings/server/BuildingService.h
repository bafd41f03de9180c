// Server service 90: the player's building records, made for every building of the data at the first load after it
// appears, and their level-ups, which take the price and check the building's requirement.
#pragma once

#include "game_logic/buildings/shared/BuildingMessages.h"
#include "game_logic/hosting/server/GameService.h"

namespace Tarnwick {

using IBuildingDataRepository = PlayerTable<BuildingEntity>;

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

}  // namespace Tarnwick
