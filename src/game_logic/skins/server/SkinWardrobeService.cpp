/*
 * Keeps each player's wardrobe on the server and answers the three wardrobe actions with the whole
 * record. LoadWardrobe creates the record that EquipSkin and both AddSkins methods need; without
 * it they equip or add nothing. The AddSkins methods share Append, which filters repeats and
 * saves, and differ in how they tell the outcome: one returns it, the other puts it in the action
 * context.
 */
#include "game_logic/skins/server/SkinWardrobeService.h"

#include <algorithm>

#include "framework/logging/Log.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "runtime/Format.h"

namespace Tarnwick {

using namespace SkinWardrobeServiceConstants;

namespace {

constexpr auto MISSING_WARDROBE = "Missing player data for skin wardrobe";

Ref<LoadWardrobeResult> Answer(const Ref<SkinWardrobe>& wardrobe) {
    const auto result = Make<LoadWardrobeResult>();
    result->playerWardrobe = wardrobe;
    return result;
}

}  // namespace

SkinWardrobeService::SkinWardrobeService(ServerRegistry& server) : GameService(server, SERVICE_ID) {
    using Self = SkinWardrobeService;
    RegisterAction(LOAD_WARDROBE, &Self::LoadWardrobe);
    RegisterAction(EQUIP_SKIN, &Self::EquipSkin);
    // AddSkins has two overloads; the cast picks the one that takes a request and returns a
    // result.
    RegisterAction(ADD_SKINS,
                   static_cast<Ref<LoadWardrobeResult> (Self::*)(const ActionContext&, const Ref<AddSkinsRequest>&)>(
                       &Self::AddSkins));
}

Ref<LoadWardrobeResult> SkinWardrobeService::LoadWardrobe(const ActionContext& context) {
    const int64_t userId = context->Session->UserId;
    if (const auto wardrobe = wardrobes->GetDataByUserId(userId)) return Answer(wardrobe);

    Log::Debug(Format("Creating new wardrobe for userID: {0}", userId));
    const auto settings = Content().FirstOrDefault<GameSettingsDefinition>();
    if (!settings) {
        Log::Error("Missing player Gamesettings definition");
        return Result::Failure("Missing definitions on the server.");
    }
    // The settings are read before the wardrobe is made, so that a failure leaves no wardrobe without its base skin.
    const auto wardrobe = wardrobes->AddNew(userId);
    // AddNew leaves skin 1 worn and nothing owned, so both fields are set together here: what is
    // worn must be among the owned skins. The record is saved after that.
    wardrobe->Owned.push_back(settings->BaseSkin);
    wardrobe->Equipped = settings->BaseSkin;
    wardrobes->Save();
    return Answer(wardrobe);
}

Ref<LoadWardrobeResult> SkinWardrobeService::EquipSkin(const ActionContext& context,
                                                       const Ref<EquipSkinRequest>& request) {
    const int64_t userId = context->Session->UserId;
    const auto wardrobe = wardrobes->GetDataByUserId(userId);
    if (!wardrobe) {
        Log::Error(Format("Missing player data for skin wardrobe userID: {0}", userId));
        return Result::Failure(MISSING_WARDROBE);
    }
    // Ownership is checked before the change, so a refusal leaves the worn skin as it was and
    // saves nothing.
    if (std::ranges::find(wardrobe->Owned, request->SkinId) == wardrobe->Owned.end()) {
        Log::Error(Format("Player does not own chosen skin: {0},  userID: {1}", request->SkinId, userId));
        return Result::Failure("Player does not own chosen skin");
    }
    wardrobe->Equipped = request->SkinId;
    wardrobes->Save();
    return Answer(wardrobe);
}

// Each skin is looked up in the list as it grows, so repeats within the input are dropped too.
// With Owned {1, 4} and skins {4, 7, 7}, 4 is passed over, the first 7 is added and the second is
// passed over, which gives {1, 4, 7} and a return of 1.
int32_t SkinWardrobeService::Append(SkinWardrobe& wardrobe, const std::vector<int64_t>& skins) const {
    int32_t added = 0;
    for (const int64_t skin : skins) {
        if (std::ranges::find(wardrobe.Owned, skin) != wardrobe.Owned.end()) {
            Log::Warning(Format("Player already owns chosen skin: {0},  userID: {1}", skin, wardrobe.UserId),
                         "AddSkins");
            continue;
        }
        wardrobe.Owned.push_back(skin);
        ++added;
    }
    // One save covers the whole batch; when nothing was new, the record is unchanged and is not
    // saved.
    if (added > 0) {
        wardrobes->Save();
    } else {
        Log::Error(Format("No new skin was added to wardrobe userID: {0}", wardrobe.UserId), "AddSkins");
    }
    return added;
}

Ref<LoadWardrobeResult> SkinWardrobeService::AddSkins(const ActionContext& context,
                                                      const Ref<AddSkinsRequest>& request) {
    // The switch is tested before any data is read, so with cheats off the request changes
    // nothing.
    if (!server.CheatsEnabled) return CheatsDisabled();
    const int64_t userId = context->Session->UserId;
    const auto wardrobe = wardrobes->GetDataByUserId(userId);
    if (!wardrobe) {
        Log::Error(Format("Missing player data for skin wardrobe userID: {0}", userId));
        return Result::Failure(MISSING_WARDROBE);
    }
    if (Append(*wardrobe, request->SkinsToAdd) == 0) return Result::Failure("No new skin was added");
    return Answer(wardrobe);
}

void SkinWardrobeService::AddSkins(const ActionContext& context, const std::vector<int64_t>& skinDefinitionIds) {
    const int64_t userId = context->Session->UserId;
    const auto wardrobe = wardrobes->GetDataByUserId(userId);
    if (!wardrobe) {
        Log::Error(Format("Missing player data for skin wardrobe userID: {0}", userId));
        return;
    }
    // With nothing new there is no context data, and the client keeps its copy.
    if (Append(*wardrobe, skinDefinitionIds) == 0) return;
    const auto change = Make<SkinUpdateDataContext>();
    change->playerWardrobe = wardrobe;
    context->Add(change);
}

}  // namespace Tarnwick
