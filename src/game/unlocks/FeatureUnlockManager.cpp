#include "game/unlocks/FeatureUnlockManager.h"

#include "framework/core/CommonLocator.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "runtime/TypeInfo.h"
#include "ui/extension/ViewCache.h"
#include "ui/navigation/IViewVortexManager.h"

namespace Tarnwick {

void FeatureUnlockManager::Describe(TypeBuilder<FeatureUnlockManager> type) {
    type.Base<Component>();
}

Task<> FeatureUnlockManager::Initialize() {
    CommonLocator::Register<IFeatureUnlockManager>(this);
    return CompletedTask();
}

bool FeatureUnlockManager::IsFeatureUnlocked(const UnlockableEnum& feature) {
    const auto progression = CommonLocator::TryGet<IProgressionUnlockApi>();
    const auto buildings = CommonLocator::TryGet<IBuildingApi>();
    const Ref<IUnlockable> unlockable = Unlockables::Of(feature.Unlockable);
    const bool progressed = progression && progression->CheckUnlockable(unlockable);
    const bool byBuilding = buildings && buildings->IsUnlockableByBuilding(feature);
    const bool built = buildings && buildings->IsUnlocked(feature);
    return built || (progressed && !byBuilding);
}

namespace {

struct CachedView {
    std::string_view Displayable;
    std::string_view Key;
    std::optional<Unlockable> Feature;
};

constexpr CachedView MenuViews[] = {
    {"ShopState", "ShopView", Unlockable::Shop},
    {"UpgradeyardState", "UpgradeyardView", Unlockable::UpgradePath},
    {"LibraryState", "LibraryView", Unlockable::Library},
    {"GearManagementState", "GearManagementView", Unlockable::Gear},
    {"RuneManagementState", "RuneManagementView", Unlockable::Elemental},
    {"BaseBuildingState", "BaseBuildingView", Unlockable::BaseBuilding},
    {"MainState", "MainView", std::nullopt},
};

// The pause window's key has no "View" ending.
constexpr CachedView BattleViews[] = {
    {"SkillWindow", "SkillWindowView", std::nullopt},   {"StageWaveWindow", "StageWaveWindowView", std::nullopt},
    {"PauseWindow", "PauseWindow", std::nullopt},       {"VictoryWindow", "VictoryWindowView", std::nullopt},
    {"DefeatWindow", "DefeatWindowView", std::nullopt},
};

bool IsInThisBuild(std::string_view displayable) {
    const auto navigation = CommonLocator::TryGet<IViewVortexManager>();
    return navigation && navigation->IsRegistered(displayable);
}

}  // namespace

Task<> ViewCache::CacheMenuViews() {
    const auto cache = CommonLocator::Get<IViewCacheManager>();
    const auto features = CommonLocator::TryGet<IFeatureUnlockManager>();
    std::vector<Task<>> running;
    for (const CachedView& view : MenuViews) {
        if (!IsInThisBuild(view.Displayable)) continue;
        if (view.Feature) {
            UnlockableEnum feature;
            feature.Unlockable = *view.Feature;
            if (!features || !features->IsFeatureUnlocked(feature)) continue;
        }
        running.push_back(cache->CacheView(std::string(view.Key), DisplayableType::Screen));
    }
    co_await WhenAll(running);
}

Task<> ViewCache::CacheBattleViews() {
    const auto cache = CommonLocator::Get<IViewCacheManager>();
    std::vector<Task<>> running;
    for (const CachedView& view : BattleViews) {
        if (IsInThisBuild(view.Displayable)) {
            running.push_back(cache->CacheView(std::string(view.Key), DisplayableType::Window));
        }
    }
    co_await WhenAll(running);
}

void RegisterUnlocks() {
    RegisterTypes<FeatureUnlockManager>();
}

}  // namespace Tarnwick
