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

/// Takes the player's watch of the placement that its reward has not paid yet, as a reward that an advertisement pays
/// must: false when there is none, and then nothing changes.
///
///     if (!TakeUnpaidAdWatch(server, session.UserId, settings->IdleAdActivity.DefinitionId)) return Failure(...);
inline bool TakeUnpaidAdWatch(const ServerRegistry& server, int64_t userId, int64_t placementId) {
    auto* watches = server.Find<IAdActivityRepository>();
    const auto activity =
        watches && placementId != 0 ? watches->GetAdActivityByDefinition(userId, placementId) : nullptr;
    if (!activity || !activity->UnpaidWatch) return false;
    activity->UnpaidWatch = false;
    watches->Save();
    return true;
}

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
