// The client's copy of the skin wardrobe. The skin screen equips and lists skins; the gear and main screens and the
// battle launch read the worn one. Rewards that grant skins refresh it through their context data.
#pragma once

#include <vector>

#include "communication/IApi.h"
#include "game_logic/skins/shared/SkinMessages.h"
#include "runtime/Task.h"

namespace Tarnwick {

class ISkinWardrobeApi : public virtual IApi {
public:
    /// Each replaces the copy with the server's wardrobe, unless refused; callers read the getters afterwards.
    virtual Task<> Load() = 0;
    virtual Task<> EquipSkin(int64_t skinId) = 0;
    virtual Task<> AddSkins(std::vector<int64_t> skinIds) = 0;
    /// Empty before a wardrobe has been loaded.
    virtual std::vector<int64_t> GetOwnedSkins() const = 0;
    /// 0 before a wardrobe has been loaded.
    virtual int64_t GetEquippedSkin() const = 0;
};

/// The hub and the clock must be in the common locator.
Ref<ISkinWardrobeApi> MakeSkinWardrobeApi();

}  // namespace Tarnwick
