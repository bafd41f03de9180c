/*
 * Decides whether a feature is open, and uses the answer to choose which menu views to load early.
 * Initialize puts the manager in the locator, where CacheMenuViews looks it up; without it there,
 * only the home screen is cached. No answer is stored, so each question goes to the progression
 * and building services afresh.
 */
#include "game/unlocks/FeatureUnlockManager.h"

#include "framework/core/CommonLocator.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "runtime/TypeInfo.h"
#include "ui/extension/ViewCache.h"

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
    // An unlock through a building is enough by itself. Progress counts only for features that no
    // building can unlock: with progressed and byBuilding true but built false, the answer is no.
    // Without the building service byBuilding is false, so progress alone decides.
    return built || (progressed && !byBuilding);
}

namespace {

struct CachedView {
    std::string_view Key;
    std::optional<Unlockable> Feature;
};

// A view without a feature is cached whatever is unlocked; the others are skipped while their
// feature is locked.
constexpr CachedView MenuViews[] = {
    {"ShopView", Unlockable::Shop},
    {"UpgradeyardView", Unlockable::UpgradePath},
    {"LibraryView", Unlockable::Library},
    {"GearManagementView", Unlockable::Gear},
    {"RuneManagementView", Unlockable::Elemental},
    {"BaseBuildingView", Unlockable::BaseBuilding},
    {"MainView", std::nullopt},
};

// The pause window's key has no "View" ending.
constexpr std::string_view BattleViews[] = {"SkillWindowView", "SkillChestWindowView", "StageWaveWindowView",
                                            "PauseWindow",     "VictoryWindowView",    "DefeatWindowView"};

}  // namespace

Task<> ViewCache::CacheMenuViews() {
    const auto cache = CommonLocator::Get<IViewCacheManager>();
    const auto features = CommonLocator::TryGet<IFeatureUnlockManager>();
    std::vector<Task<>> running;
    for (const CachedView& view : MenuViews) {
        if (view.Feature) {
            UnlockableEnum feature;
            feature.Unlockable = *view.Feature;
            if (!features || !features->IsFeatureUnlocked(feature)) continue;
        }
        running.push_back(cache->CacheView(std::string(view.Key), DisplayableType::Screen));
    }
    // The loads are gathered first and awaited together, so this task ends only when all of them
    // have.
    co_await WhenAll(running);
}

Task<> ViewCache::CacheBattleViews() {
    const auto cache = CommonLocator::Get<IViewCacheManager>();
    std::vector<Task<>> running;
    for (const std::string_view key : BattleViews)
        running.push_back(cache->CacheView(std::string(key), DisplayableType::Window));
    co_await WhenAll(running);
}

void RegisterUnlocks() {
    RegisterTypes<FeatureUnlockManager>();
}

}  // namespace Tarnwick
