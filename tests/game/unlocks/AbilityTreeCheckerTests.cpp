/*
 * Checks which ability trees count as unlocked, for a battle pool and for the player as a whole.
 * Two sources are combined: trees granted by a building's level rewards, and trees whose unlock
 * state is far enough along. The fakes for both are registered in the common locator by the
 * fixture, and the test sets the states before calling the static checker functions. The two
 * functions draw the line differently, since a tree in the Watching state counts for battle but
 * not in the overall list.
 */
#include <map>

#include "framework/core/CommonLocator.h"
#include "game/unlocks/AbilityTreeChecker.h"
#include "game_logic/buildings/client/BuildingApi.h"
#include "game_logic/definitions/Module.h"
#include "game_logic/definitions/shared/AbilityDefinitions.h"
#include "game_logic/definitions/shared/BuildingDefinitions.h"
#include "game_logic/definitions/shared/Unlockables.h"
#include "game_logic/progression_unlock/client/ProgressionUnlockApi.h"
#include "support/framework/FrameworkTest.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

/// Each tree in the state the test gives it; any other is locked.
class TreeStates final : public IProgressionUnlockApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<Result>> Load(std::vector<int64_t>) override { co_return nullptr; }
    // A feature that is not a tree selection gives a null cast and takes the same path as an
    // unknown id: end(), hence Locked.
    UnlockableState GetUnlockableState(const Ref<IUnlockable>& feature) const override {
        const auto tree = As<UnlockableAbilityTreeSelection>(feature);
        const auto found = tree ? States.find(tree->Selection.DefinitionId) : States.end();
        return found == States.end() ? UnlockableState::Locked : found->second;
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

    std::map<int64_t, UnlockableState> States;

private:
    // Turns each id whose state was asked for back into a tree selection, in ascending id order
    // because States is a sorted map. An id needs no table entry to be listed, so the checker may
    // receive trees that the data does not hold.
    std::vector<Ref<IUnlockable>> FeaturesIn(const std::vector<UnlockableState>& states) const override {
        std::vector<Ref<IUnlockable>> features;
        for (const auto& [id, state] : States) {
            if (std::ranges::find(states, state) == states.end()) continue;
            const auto tree = Make<UnlockableAbilityTreeSelection>();
            tree->Selection = id;
            features.push_back(tree);
        }
        return features;
    }
};

// Supplies the building map that the fixture fills and reports nothing as unlocked through a
// building, so grants can come only from the level rewards.
class Town final : public IBuildingApi {
public:
    void Update() override {}
    void OnQuit() override {}
    void OnPause(bool) override {}
    Task<Ref<LoadBuildingsResult>> Load() override { co_return nullptr; }
    Ref<IBuildingEntity> TryGetBuilding(int64_t) const override { return nullptr; }
    const BuildingMap& GetAllBuildings() const override { return Buildings; }
    const OrderedMap<int64_t, Ref<IAbilityTreeDefinition>>& AbilityIdToTreeId() const override { return trees; }
    Task<Ref<LevelUpBuildingResult>> LevelUpBuilding(int64_t) override { co_return nullptr; }
    bool IsUnlocked(const UnlockableEnum&) const override { return false; }
    bool IsUnlockableByBuilding(const UnlockableEnum&) const override { return false; }

    BuildingMap Buildings;

private:
    OrderedMap<int64_t, Ref<IAbilityTreeDefinition>> trees;
};

// Sets up five trees with ids 1 to 5 and one building that grants the first. The states start
// empty, so before a test fills them each tree is locked.
class AbilityTrees : public FrameworkTest {
protected:
    AbilityTrees() {
        RegisterGameDefinitions();
        // The ids start at 1 and the vector at 0, so trees[0] is the tree with id 1.
        for (int64_t id = 1; id <= 5; ++id) trees.push_back(tables.Add<AbilityTreeDefinition>(id));
        CommonLocator::Register<IProgressionUnlockApi>(Ref<IProgressionUnlockApi>(progression));
        CommonLocator::Register<IBuildingApi>(Ref<IBuildingApi>(town));
        // A battle building at level 0 grants tree 1.
        const auto building = tables.Add<BuildingDefinition>(1);
        const auto bonus = Make<BattleBonusBuilding>();
        // The position in this list is the building level: the first entry belongs to level 0.
        bonus->LevelUpRewards.push_back({});
        bonus->LevelUpRewards[0].AbilityTrees = {1};
        building->BuildingType = bonus;
        // No level is set on the entity, so it keeps its default and the entry for level 0
        // applies.
        const auto entity = Make<BuildingEntity>();
        entity->Definition = 1;
        town->Buildings.Add(1, entity);
    }

    // Keeps order and repeats, since both are part of what the test compares.
    static std::vector<int64_t> Ids(const std::vector<Ref<IAbilityTreeDefinition>>& list) {
        std::vector<int64_t> ids;
        for (const auto& tree : list) ids.push_back(tree->Id);
        return ids;
    }

    TestTables tables;
    std::vector<Ref<AbilityTreeDefinition>> trees;
    const Ref<TreeStates> progression = Make<TreeStates>();
    const Ref<Town> town = Make<Town>();
};

TEST_F(AbilityTrees, BattlePoolTakesGrantedAndUnlockedTreesInPoolOrder) {
    // Trees 1 and 5 have no entry and are locked. Tree 9 is marked as seen but has no definition
    // in the tables.
    progression->States = {{2, UnlockableState::Watching},
                           {3, UnlockableState::Unlocked},
                           {4, UnlockableState::Seen},
                           {9, UnlockableState::Seen}};
    // Walking the pool: 4 is seen and taken, 1 is locked but granted, 2 is being watched and
    // taken, 3 is unlocked but unseen and dropped, 5 is locked, 9 has no definition, and the
    // second 4 is taken again. That leaves 4, 1, 2, 4, so repeats in the pool survive.
    const std::vector<Selection<IAbilityTreeDefinition>> pool = {4, 1, 2, 3, 5, 9, 4};
    EXPECT_EQ(Ids(AbilityTreeChecker::GetUnlockedAbilityTreesForBattle(*tables.Content, pool)),
              (std::vector<int64_t>{4, 1, 2, 4}))
        << "Granted though locked, watching counts, unlocked-unseen does not, a missing tree is left out";

    // The optional third argument is both input and output: the pool's trees are appended to the
    // caller's list, and the returned list has the same content. Tree 1, already there, is added a
    // second time.
    std::vector<Ref<IAbilityTreeDefinition>> start = {trees[0]};
    const auto extended = AbilityTreeChecker::GetUnlockedAbilityTreesForBattle(*tables.Content, {1}, &start);
    EXPECT_EQ(Ids(extended), (std::vector<int64_t>{1, 1})) << "Nothing is merged";
    EXPECT_EQ(Ids(start), Ids(extended));

    // Here the result is keyed by id, so it holds a tree once and in id order. Tree 1 comes from
    // the building and tree 4 from its seen state, while 2 is still being watched, 3 is unseen and
    // 9 has no definition.
    const auto all = AbilityTreeChecker::GetAllUnlockedAbilityTreeDefinitions(*tables.Content);
    std::vector<int64_t> keys;
    for (const auto& [id, tree] : all) keys.push_back(id);
    EXPECT_EQ(keys, (std::vector<int64_t>{1, 4})) << "Only seen unlocks, beside the granted trees";
}

}  // namespace
}  // namespace Tarnwick
