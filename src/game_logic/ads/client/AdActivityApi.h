// The client's cache of the player's advertisement placements.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "communication/IApi.h"
#include "game_logic/ads/shared/AdActivity.h"

namespace Tarnwick {

class IAdActivityApi : public virtual IApi {
public:
    /// Takes in records that another feature's action changed.
    virtual void UpdateLocalActivities(const std::vector<Ref<IAdActivity>>& updatedActivities) = 0;
    /// Shows the consent form again to a player who has answered it; gives the form's error, or none.
    virtual Task<std::optional<std::string>> ManageExistingPrivacySettings() = 0;
};

}  // namespace Tarnwick
