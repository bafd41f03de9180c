// How server code changes a player's energy.
#pragma once

#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/energy/shared/EnergyPlayerData.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/PlayerTable.h"

namespace Tarnwick {

using IPlayerEnergyDataRepository = PlayerTable<EnergyPlayerData>;

class IEnergyManagementService : public virtual Object {
public:
    /// Books it in the energy currency, with no cap, and tells the client.
    virtual void AddEnergyInternal(const ActionContext& context, int32_t amount,
                                   const TransactionCauseAnalyticData& cause) = 0;
    /// Spends it, or nothing when the wallet holds less, saves, and tells the client either way.
    virtual bool RemoveEnergyInternal(const ActionContext& context, int32_t amount,
                                      const TransactionCauseAnalyticData& cause) = 0;
};

}  // namespace Tarnwick
