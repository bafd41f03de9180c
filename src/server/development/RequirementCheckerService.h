// Decides on the server whether the player of a request meets an unlock requirement, from that player's stored
// records and the server's clock. Nothing is cached: every evaluation reads the records as they are.
#pragma once

#include "game_logic/hosting/server/ServerRegistry.h"
#include "game_logic/requirements/server/IRequirementCheckerService.h"
#include "game_logic/store/shared/StoreCatalogue.h"

namespace Tarnwick {

class RequirementCheckerService final : public IRequirementCheckerService, ServerPart {
public:
    using ServerPart::ServerPart;

    bool IsRequirementSatisfied(const ActionContext& context, const Ref<IRequirement>& requirement) override;

    /// Whether the player may buy the item now; an item without an availability rule always.
    static bool CheckStoreItemAvailability(const StoreItem& storeItem, const StoreItemDefinition& definition,
                                           DateTime now);
};

void RegisterRequirementChecker(ServerRegistry& server);

}  // namespace Tarnwick
