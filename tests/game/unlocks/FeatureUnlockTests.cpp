/*
 * Runs a FeatureUnlockManager against a progression service and a building service whose answers
 * come from plain sets. The test fills the sets, registers both services in CommonLocator,
 * initializes the manager and then asks it through its interface. Changing a set between two
 * questions must change the answer, so the test also shows that the manager looks at the services
 * again for a feature it has already judged.
 */
#include <set>

#include "framework/core/CommonLocator.h"
#include "game/unlocks/FeatureUnlockManager.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "support/framework/FrameworkTest.h"

namespace Tarnwick {
namespace {

class Progression final : public IProgressionUnlockApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load(std::vector<int64_t>) override { co_return nullptr; }
    UnlockableState GetUnlockableState(const Ref<IUnlockable>& feature) const override {
        // The cast yields null for an unlockable of another kind, and the null check then reports
        // it as Locked instead of reading through the null reference.
        const auto plain = As<UnlockableEnum>(feature);
        return plain && opened.contains(plain->Unlockable) ? UnlockableState::Seen : UnlockableState::Locked;
    }
    Ref<UnlockableDefinition> GetUnlockableDefinition(const Ref<IUnlockable>&) const override { return nullptr; }
    Task<std::vector<Ref<UnlockableDefinition>>> CheckAndUnlockFeatures() override {
        co_return std::vector<Ref<UnlockableDefinition>>{};
    }
    Task<> CheckAndUnlockFeaturesCheat(std::optional<std::vector<RequestUnlockData>>) override { co_return; }
    void SetUnlockableState(const Ref<UnlockableDefinition>&, UnlockableState) override {}
    void MarkAsSeen(const Ref<UnlockableDefinition>&) override {}
    Task<Ref<Result>> MarkAsSeenCutscene(Ref<UnlockableDefinition>) override { co_return nullptr; }
    Task<Ref<Result>> MarkAsSeenCutscene(int64_t) override { co_return nullptr; }

    std::set<Unlockable> opened;

private:
    std::vector<Ref<IUnlockable>> FeaturesIn(const std::vector<UnlockableState>&) const override { return {}; }
};

class Buildings final : public IBuildingApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<LoadBuildingsResult>> Load() override { co_return nullptr; }
    Ref<IBuildingEntity> TryGetBuilding(int64_t) const override { return nullptr; }
    // The interface returns a reference, so the empty map has to live in a member; a temporary
    // would be gone once the call returned.
    const BuildingMap& GetAllBuildings() const override { return none; }
    const OrderedMap<int64_t, Ref<IAbilityTreeDefinition>>& AbilityIdToTreeId() const override { return trees; }
    Task<Ref<LevelUpBuildingResult>> LevelUpBuilding(int64_t) override { co_return nullptr; }
    bool IsUnlocked(const UnlockableEnum& feature) const override { return built.contains(feature.Unlockable); }
    // Kept apart from IsUnlocked: a feature can belong to a building that has not opened it yet,
    // and that is the case in which the two sets differ.
    bool IsUnlockableByBuilding(const UnlockableEnum& feature) const override {
        return buildable.contains(feature.Unlockable);
    }

    std::set<Unlockable> buildable;
    std::set<Unlockable> built;

private:
    BuildingMap none;
    OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> trees;
};

UnlockableEnum Feature(Unlockable unlockable) {
    UnlockableEnum feature;
    feature.Unlockable = unlockable;
    return feature;
}

class FeatureUnlocks : public FrameworkTest {};

TEST_F(FeatureUnlocks, AFeatureThatABuildingCanUnlockOpensOnlyThroughItsBuilding) {
    const auto progression = Make<Progression>();
    const auto buildings = Make<Buildings>();
    // Both services are registered before the manager is made and initialized, so it finds these
    // two at whichever of those moments it looks them up.
    CommonLocator::Register<IProgressionUnlockApi>(Ref<IProgressionUnlockApi>(progression));
    CommonLocator::Register<IBuildingApi>(Ref<IBuildingApi>(buildings));
    const auto manager = Make<FeatureUnlockManager>();
    manager->Initialize().Result();
    // The test registers no IFeatureUnlockManager itself, so this lookup counts on the manager
    // being registered by the end of its initialization.
    const auto rule = CommonLocator::Get<IFeatureUnlockManager>();

    progression->opened = {Unlockable::Shop, Unlockable::Library};
    buildings->buildable = {Unlockable::Library, Unlockable::Gear};
    // Shop is in opened but not in buildable, so the progression decides and it is open. Library
    // is in both sets while built is still empty, so the building's refusal outweighs the
    // progression. Idle is in none of the sets and stays locked.
    EXPECT_TRUE(rule->IsFeatureUnlocked(Feature(Unlockable::Shop)));
    EXPECT_FALSE(rule->IsFeatureUnlocked(Feature(Unlockable::Library))) << "Its building has not unlocked it";
    EXPECT_FALSE(rule->IsFeatureUnlocked(Feature(Unlockable::Idle)));

    // The progression is left as it was, so the change in Library's answer comes from the building
    // alone. Gear has never been in opened, yet it must now be open.
    buildings->built = {Unlockable::Library, Unlockable::Gear};
    EXPECT_TRUE(rule->IsFeatureUnlocked(Feature(Unlockable::Library)));
    EXPECT_TRUE(rule->IsFeatureUnlocked(Feature(Unlockable::Gear))) << "A building opens it without the progression";
}

}  // namespace
}  // namespace Tarnwick
