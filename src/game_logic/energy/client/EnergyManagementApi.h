// The client's view of the player's energy: the amount lives in the wallet, which this API keeps in step with the
// server; the cached info gives the countdown to the next point. The top bar, the energy window and the battle
// launch use it; what a battle costs is taken here, once the server has accepted the stage's start.
#pragma once

#include <optional>
#include <string>

#include "communication/IApi.h"
#include "game_logic/energy/shared/EnergyMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IEnergyManagementApi : public virtual IApi {
public:
    /// The info, today's deal and the amount. A failure changes nothing.
    virtual Task<> Load() = 0;
    /// The amount held in the local wallet.
    virtual int32_t CachedEnergyAmount() const = 0;
    /// Until the next point by the cached info; negative when it is overdue.
    virtual TimeSpan RemainingTime() const = 0;
    /// False when the wallet holds less or the server refuses; on success the wallet and the cache follow.
    virtual Task<bool> RemoveEnergy(int32_t amount, std::string cause, std::optional<std::string> subCause = {}) = 0;
    /// Buys the cached deal; false without one.
    virtual Task<bool> BuyEnergy() = 0;
    /// After the advertisement has been shown.
    virtual Task<bool> BuyEnergyWithAd() = 0;
    /// A debug addition.
    virtual Task<> AddEnergy(int32_t amount) = 0;
    /// The cached info, refreshed from the server when a point is due.
    virtual Task<EnergyInfo> GetEnergyInfo() = 0;
    /// Today's deal, or none; asks the server only when none is cached.
    virtual Task<Ref<IEnergyDealDefinition>> GetEnergyDeal() = 0;
};

/// The clock, the hub, the version content and the wallet must be in the common locator.
Ref<IEnergyManagementApi> MakeEnergyManagementApi();

}  // namespace Tarnwick
