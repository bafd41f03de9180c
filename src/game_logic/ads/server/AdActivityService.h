// Server service 35: a player's advertisement placements. It keeps one record for each placement of the data, refills
// the budgets lazily, when they are loaded or used, and pays each use with one unit of the placement's internal token
// and one step of its statistic. The two development aids answer only on a server with cheats.
#pragma once

#include "communication/logging/Logger.h"
#include "game_logic/ads/server/AdsRepositories.h"
#include "game_logic/ads/shared/AdMessages.h"
#include "game_logic/hosting/server/GameService.h"

namespace Tarnwick {

class IAdActivityService : public virtual Object {};

class AdActivityService final : public GameService, public IAdActivityService {
public:
    explicit AdActivityService(ServerRegistry& server);

    Ref<LoadAdStatesResult> Load(const Ref<Session>& session);
    Ref<ModifiedAdActivityResult> AdWatched(const ActionContext& context, const Ref<AdWatchedRequest>& request);
    Ref<ModifiedAdActivityResult> ResetAdCount(const Ref<Session>& session,
                                               const Ref<ResetAdWatchCountRequest>& request);
    Ref<LoadAdStatesResult> CheatReset(const Ref<Session>& session);
    Ref<LoadAdStatesResult> AdvanceTime(const Ref<Session>& session, const Ref<AdvanceAdTimeRequest>& request);

private:
    bool IsAdAvailable(const IAdActivity& activity, const IAdActivityDefinition& definition) const;
    bool AreLimitsSatisfied(const ActionContext& context, const IAdActivity& activity,
                            const IAdActivityDefinition& definition, const IAdLimits& limits,
                            const IAdLimitsDefinition& limitsDefinition) const;
    void CheckForResetActivity(const IAdActivityDefinition& definition, IAdActivity& activity) const;
    void UpdateActivity(const IAdActivityDefinition& definition, IAdActivity& activity) const;
    void CheckForResetMetaActivity(const IAdActivityDefinition& definition, IAdActivity& activity) const;
    void UpdateMetaActivity(const IAdActivityDefinition& definition, IAdActivity& activity) const;
    void UpdateLimits(const IAdActivityDefinition& definition, const IAdLimitsDefinition& limitsDefinition,
                      IAdLimits& limits) const;
    /// Both budgets full again, whatever their kind.
    void Refill(const IAdActivityDefinition& definition, IAdActivity& activity) const;
    Ref<LoadAdStatesResult> States(const Session& session) const;

    const Logger logger = LogManager::GetLogger<AdActivityService>();
    Part<IAdActivityRepository> adActivityRepository{server};
    Part<IAdLimitsRepository> adLimitsRepository{server};
};

}  // namespace Tarnwick
