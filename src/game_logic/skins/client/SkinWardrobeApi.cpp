/*
 * Sends wardrobe requests to the server and keeps the last wardrobe received as the local copy.
 * Each of the three requests goes through the facade and ends in Take, while OnSkinsGranted
 * handles wardrobes that arrive as context data; both replace the whole copy rather than merge.
 * The getters read that copy without contacting the server.
 */
#include "game_logic/skins/client/SkinWardrobeApi.h"

#include "communication/AApi.h"
#include "framework/logging/Log.h"

namespace Tarnwick {

namespace {

using namespace SkinWardrobeServiceConstants;

class SkinWardrobeFacade final : public AServiceFacade {
public:
    SkinWardrobeFacade() : AServiceFacade({}, {.RetryAttempts = 3, .RetryDelay = TimeSpan::FromSeconds(2)}) {}

    auto Load() { return SendMessageAsync(LOAD_WARDROBE); }
    auto EquipSkin(int64_t skinId) {
        const auto request = Make<EquipSkinRequest>();
        request->SkinId = skinId;
        return SendMessageAsync(EQUIP_SKIN, request);
    }
    auto AddSkins(std::vector<int64_t> skinIds) {
        const auto request = Make<AddSkinsRequest>();
        request->SkinsToAdd = std::move(skinIds);
        return SendMessageAsync(ADD_SKINS, request);
    }
};

class SkinWardrobeApi final : public AApi<SkinWardrobeFacade>, public virtual ISkinWardrobeApi {
public:
    Task<> Load() override { Take(co_await serviceFacade->Load()); }
    Task<> EquipSkin(int64_t skinId) override { Take(co_await serviceFacade->EquipSkin(skinId)); }
    Task<> AddSkins(std::vector<int64_t> skinIds) override {
        Take(co_await serviceFacade->AddSkins(std::move(skinIds)));
    }

    std::vector<int64_t> GetOwnedSkins() const override {
        return localCache ? localCache->Owned : std::vector<int64_t>{};
    }
    int64_t GetEquippedSkin() const override { return localCache ? localCache->Equipped : 0; }

protected:
    void OnRegisterContextDataActions(SkinWardrobeFacade& facade) override {
        facade.RegisterContextDataAction(this, &SkinWardrobeApi::OnSkinsGranted);
    }

private:
    // Context data without a wardrobe leaves the present copy in place.
    void OnSkinsGranted(const Ref<SkinUpdateDataContext>& change) {
        if (change->playerWardrobe) localCache = change->playerWardrobe;
    }

    // A refused request, or an answer without a wardrobe, is logged and the earlier copy stays, so
    // a failed equip keeps showing the skin worn before.
    void Take(const Ref<LoadWardrobeResult>& result) {
        if (result->HasError() || !result->playerWardrobe) {
            Log::Warning(result->Error, "SkinWardrobe");
            return;
        }
        localCache = result->playerWardrobe;
    }

    // Null until the first wardrobe arrives; both getters test for this.
    Ref<ISkinWardrobe> localCache;
};

}  // namespace

Ref<ISkinWardrobeApi> MakeSkinWardrobeApi() {
    return Make<SkinWardrobeApi>();
}

}  // namespace Tarnwick
