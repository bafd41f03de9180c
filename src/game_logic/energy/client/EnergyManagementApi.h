// The client's energy wallet: what a battle costs is taken here, once the server has accepted the stage's start.
#pragma once

#include <optional>
#include <string>

#include "communication/IApi.h"
#include "runtime/Task.h"

namespace Tarnwick {

class IEnergyManagementApi : public virtual IApi {
public:
    /// The amount held in the local wallet.
    virtual int32_t CachedEnergyAmount() const = 0;
    /// False when the wallet holds less or the server refuses; on success the wallet and the cache follow.
    virtual Task<bool> RemoveEnergy(int32_t amount, std::string cause, std::optional<std::string> subCause = {}) = 0;
};

}  // namespace Tarnwick
