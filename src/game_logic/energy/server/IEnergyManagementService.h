// How server code changes a player's energy.
#pragma once

#include "game_logic/currency/shared/CurrencyTransactionDefinition.h"
#include "game_logic/energy/shared/EnergyMessages.h"
#include "game_logic/energy/shared/EnergyPlayerData.h"
#include "game_logic/hosting/server/ActionContext.h"
#include "game_logic/hosting/server/ServerRegistry.h"

namespace Tarnwick {

/// Each player's energy profile: one record for each player.
class EnergyPlayerDataRepository final : public PlayerTable<EnergyPlayerData> {
public:
    EnergyPlayerDataRepository() : PlayerTable("EnergyPlayerTable") {}

    Ref<EnergyPlayerData> GetDataByUserId(int64_t userId) const { return FirstOfUser(userId); }
};
using IPlayerEnergyDataRepository = EnergyPlayerDataRepository;

/// The energy offers, one for each count of purchases made that day.
class EnergyDealRepository final : public ADefinitionRepository<EnergyDealDefinition> {
public:
    using ADefinitionRepository::ADefinitionRepository;

    /// None when no deal asks that count.
    Ref<EnergyDealDefinition> GetDefinitionByBoughtAmount(int32_t boughtAmount) const {
        return First(&EnergyDealDefinition::BoughtRequirement, boughtAmount);
    }
};
using IEnergyDealDefinitionsRepository = EnergyDealRepository;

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
