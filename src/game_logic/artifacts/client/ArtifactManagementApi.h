// The client's cache of the player's artifacts.
#pragma once

#include "communication/IApi.h"
#include "game_logic/currency/shared/Currency.h"

namespace Tarnwick {

class IArtifactManagementApi : public virtual IApi {
public:
    /// Forgets which artifacts can be upgraded, if one of these currencies pays for that.
    virtual void CheckCurrencyChanges(const Transactions& changes) = 0;
};

}  // namespace Tarnwick
