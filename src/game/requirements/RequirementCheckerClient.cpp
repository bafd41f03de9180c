/*
 * Answers questions about the player's progress, currency, advertisements, buildings and store
 * items by asking the matching client API at the moment of the call. No answer is kept between
 * calls. When an API is missing, a query reports the least progress it can: false, 0, the earliest
 * date or no value.
 */
#include "game/requirements/RequirementCheckerClient.h"

#include <algorithm>

#include "framework/core/CommonLocator.h"
#include "framework/core/ITime.h"
#include "game_logic/ads/client/AdActivityApi.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/currency/client/CurrencyApi.h"
#include "game_logic/player_profile/client/PlayerProfileApi.h"
#include "game_logic/store/client/StoreApi.h"
#include "game_logic/store/shared/StoreAvailability.h"

namespace Tarnwick {

namespace {

Ref<IPlayerProfileManager> Profile() {
    return CommonLocator::TryGet<IPlayerProfileManager>();
}

}  // namespace

// Falls back to the system's UTC clock when no time source is set.
DateTime RequirementCheckerClient::Now() const {
    return time ? time->DateTime() : DateTime::UtcNow();
}

bool RequirementCheckerClient::IsFeatureUnlocked(Unlockable feature) const {
    const auto profile = Profile();
    return profile && profile->CheckUnlockable(feature);
}

bool RequirementCheckerClient::HasAccountFlag(AccountFlags flag) const {
    const auto profile = Profile();
    return profile && profile->HasAccountFlag(flag);
}

int32_t RequirementCheckerClient::PlayerLevel() const {
    const auto profile = Profile();
    return profile ? profile->GetLevelInfo().currentLevel : 0;
}

int32_t RequirementCheckerClient::ChapterUnlocked(ProgressMode mode) const {
    const auto profile = Profile();
    return profile ? profile->ChapterUnlocked(mode) : 0;
}

int32_t RequirementCheckerClient::StageUnlocked(ProgressMode mode) const {
    const auto profile = Profile();
    return profile ? profile->StageUnlocked(mode) : 0;
}

// Gives 0 both when the API is missing and when it knows no such currency.
int32_t RequirementCheckerClient::CurrencyAmount(int64_t currencyDefinitionId) const {
    const auto currencies = CommonLocator::TryGet<ICurrencyApi>();
    if (!currencies) return 0;
    const auto currency = currencies->GetCurrencyByDefinitionId(currencyDefinitionId);
    return currency ? currency->Amount : 0;
}

DateTime RequirementCheckerClient::LastAdWatched(AdType type) const {
    // An advertisement that was never watched lies as long ago as a date can.
    DateTime latest = DateTime::MinValue;
    const auto ads = CommonLocator::TryGet<IAdActivityApi>();
    if (!ads) return latest;
    for (const auto& activity : ads->GetAdsActivity()) {
        const auto definition = activity ? activity->Definition.GetOrDefault() : nullptr;
        // Activities without a definition are skipped. Several can share a type, so the newest
        // wins: watched at 10:00 and 12:00, the result is 12:00.
        if (definition && definition->AdType == type) latest = std::max(latest, activity->LastWatchedTime);
    }
    return latest;
}

// No value means that the building was not found, which callers can tell apart from a building at
// level 0.
std::optional<int32_t> RequirementCheckerClient::BuildingLevel(int64_t buildingDefinitionId) const {
    const auto buildings = CommonLocator::TryGet<IBuildingApi>();
    if (!buildings) return std::nullopt;
    const auto building = buildings->TryGetBuilding(buildingDefinitionId);
    if (!building) return std::nullopt;
    return building->LevelState;
}

bool RequirementCheckerClient::IsStoreItemAvailable(int64_t storeItemDefinitionId) const {
    const auto store = CommonLocator::TryGet<IStoreApi>();
    const auto model = store ? store->GetStoreItemModel(storeItemDefinitionId) : nullptr;
    const auto item = model ? model->Item() : nullptr;
    const auto time = CommonLocator::TryGet<ITime>();
    // A non-null item implies a non-null model, so testing item covers both. The local time hides
    // the member that Now() reads, so there is no UTC fallback here: without an ITime the item
    // counts as unavailable.
    return item && time && IsStoreItemAvailableNow(*item, *model->Definition(), time->DateTime());
}

}  // namespace Tarnwick
