// Server service 42: the skin wardrobe. The first load creates it with the game's base skin; skins are worn only when
// owned; rewards add skins through the skin handler.
#pragma once

#include "game_logic/hosting/server/GameService.h"
#include "game_logic/skins/server/ISkinHandler.h"

namespace Tarnwick {

class SkinWardrobeService final : public GameService, public ISkinHandler {
public:
    explicit SkinWardrobeService(ServerRegistry& server);

    Ref<LoadWardrobeResult> LoadWardrobe(const ActionContext& context);
    Ref<LoadWardrobeResult> EquipSkin(const ActionContext& context, const Ref<EquipSkinRequest>& request);
    /// A development action: skins for nothing.
    Ref<LoadWardrobeResult> AddSkins(const ActionContext& context, const Ref<AddSkinsRequest>& request);
    void AddSkins(const ActionContext& context, const std::vector<int64_t>& skinDefinitionIds) override;

private:
    /// How many were new; none are added without a wardrobe.
    int32_t Append(SkinWardrobe& wardrobe, const std::vector<int64_t>& skins) const;

    Part<ISkinWardrobeRepository> wardrobes{server};
};

}  // namespace Tarnwick
