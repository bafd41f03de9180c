// The server's records of each player's advertisement placements and global limits.
#pragma once

#include "game_logic/ads/shared/AdActivity.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

/// One record for each player and placement.
class AdActivityDataRepository final : public PlayerTable<AdActivity> {
public:
    AdActivityDataRepository() : PlayerTable("AdActivityTable") {}

    Records GetAllAdActivities(int64_t userId) const { return AllOfUser(userId); }
    Ref<AdActivity> GetAdActivityByDefinition(int64_t userId, int64_t definitionId) const {
        return FirstOfUser(userId, &AdActivity::Definition, definitionId);
    }
};
using IAdActivityRepository = AdActivityDataRepository;

class AdLimitsDataRepository final : public PlayerTable<AdLimits> {
public:
    AdLimitsDataRepository() : PlayerTable("AdLimitsTable") {}

    Records GetAllAdLimits(int64_t userId) const { return AllOfUser(userId); }
    Ref<AdLimits> GetAdLimitsByDefinition(int64_t userId, int64_t definitionId) const {
        return FirstOfUser(userId, &AdLimits::Definition, definitionId);
    }
};
using IAdLimitsRepository = AdLimitsDataRepository;

/// The placements of advertisements.
class AdActivityDefinitionsRepository final : public ADefinitionRepository<AdActivityDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IAdActivityDefinitionsRepository = AdActivityDefinitionsRepository;

/// The global limits of advertisements; the first is in force.
class AdLimitsDefinitionsRepository final : public ADefinitionRepository<AdLimitsDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;
};
using IAdLimitsDefinitionsRepository = AdLimitsDefinitionsRepository;

}  // namespace Tarnwick
