/*
 * Checks which encounter each stage shows on the chapter road, and two sequence helpers, against
 * hand-built definitions. The wave builders run first, as arguments of TypesOf, which registers
 * chapters, stages and enemy setups in the shared tables and links them by id. GetEncounterTypes
 * then turns the progression into a map from stage id to encounter, which the test reads back by
 * those ids.
 */
#include <gtest/gtest.h>

#include "game_logic/definitions/shared/ObjectiveDefinitions.h"
#include "game_logic/definitions/shared/SpawnDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "screens/main/ChapterRoadProgressVisualization.h"
#include "screens/main/ProgressRoadView.h"
#include "support/framework/FrameworkTest.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

using Encounter = ChapterRoadProgressVisualization::EncounterType;

/// Two chapters of stages made of the waves each test names.
class EncounterTypes : public FrameworkTest {
protected:
    /// A spawning wave of a kind with one elite group of these enemies.
    template <class TWave = RegularWaveDefinition>
    static Ref<IStageWave> Wave(std::vector<int64_t> elites = {}) {
        // The group is added even with no enemies, so a plain Wave() carries an empty elite group,
        // which must leave its stage Basic.
        const auto wave = Make<TWave>();
        const auto group = Make<EliteSpawn>();
        for (const int64_t enemy : elites) group->Enemies.push_back(EnemyWaveSpawn{.Enemy = enemy});
        wave->EliteEnemies.push_back(group);
        return wave;
    }
    /// An objective wave whose first spawned objective has this condition; none spawns no objective.
    Ref<IStageWave> ObjectiveWave(Ref<IObjectiveCondition> condition, bool spawns = true) {
        const auto wave = Make<ObjectiveWaveDefinition>();
        if (!spawns) return wave;
        // Counting up before adding gives 501, then 502, so two objective waves in one test do not
        // share a definition. The trigger below holds just this id, so the objective has to be in
        // the tables.
        const auto objective = tables.Add<ObjectiveDefinition>(500 + ++objectives);
        objective->Condition = std::move(condition);
        const auto trigger = Make<TriggerSpawnObjective>();
        trigger->Objectives.push_back(TriggeredObjectiveSpawn{.Objective = objective->Id});
        wave->SpawnObjectiveAction.push_back(trigger);
        return wave;
    }

    /// Stage ids are 100 times the chapter plus the stage's number.
    std::map<int64_t, Encounter> TypesOf(std::vector<std::vector<std::vector<Ref<IStageWave>>>> chapters) {
        const auto progression = Make<ChapterProgressionDefinition>();
        for (size_t c = 0; c < chapters.size(); ++c) {
            const auto chapter = tables.Add<ChapterDefinition>(static_cast<int64_t>(c) + 1);
            for (size_t s = 0; s < chapters[c].size(); ++s) {
                // For c = 1 and s = 2 the id is 100 * 2 + 2 + 1 = 203. A chapter of more than 100
                // stages would run into the next one's ids: the 101st of chapter 1 would be 201.
                const auto stage = tables.Add<StageDefinition>(100 * chapter->Id + static_cast<int64_t>(s) + 1);
                const auto setup = tables.Add<StageEnemiesDefinition>(stage->Id);
                setup->StageWaves = chapters[c][s];
                stage->EnemySetup = setup->Id;
                chapter->StageDefinitions.emplace_back(stage->Id);
            }
            // The order matters, since an elite is new just in the first stage that holds it,
            // counted from chapter 1 on.
            progression->Chapters.emplace_back(chapter->Id);
        }
        return ChapterRoadProgressVisualization::GetEncounterTypes(*progression);
    }

    TestTables tables;
    int64_t objectives = 0;
};

// Elite 7 is first met in stage 102, so its return in 201 is no longer new, while 8 is new in 103
// but gives way to the boss.
TEST_F(EncounterTypes, AStageShowsTheHighestItHoldsAndAnEliteCountsOnlyWhereItIsFirstMet) {
    const auto types = TypesOf({
        {{Wave()}, {Wave({7})}, {Wave({8}), Wave<BossWaveDefinition>({7})}},
        {{Wave({7})},
         {ObjectiveWave(Make<CollectingObjectiveCondition>())},
         {ObjectiveWave(nullptr)},
         {ObjectiveWave(nullptr, false), nullptr}},
    });
    EXPECT_EQ(types.at(101), Encounter::Basic);
    EXPECT_EQ(types.at(102), Encounter::NewElite);
    EXPECT_EQ(types.at(103), Encounter::Boss) << "A boss outranks the new elite beside it";
    EXPECT_EQ(types.at(201), Encounter::Basic) << "The elite of chapter 1 stage 2 is not new any more";
    EXPECT_EQ(types.at(202), Encounter::ObjectiveCauldron);
    EXPECT_EQ(types.at(203), Encounter::ObjectiveBrazier) << "Any other condition, an empty one too";
    EXPECT_EQ(types.at(204), Encounter::Basic) << "An objective wave that spawns nothing, and an empty wave";
    EXPECT_EQ(ChapterRoadProgressVisualization::PinImageOf(Encounter::Basic), "Ticket_Gold");
    EXPECT_EQ(ChapterRoadProgressVisualization::PinImageOf(Encounter::ObjectiveCauldron), "Icon_Objective_Mushroom");
}

// The matches lie at indices 1 and 3, so elements 1 to 3 stay, both ends and the false between
// them included. With no match the range is empty.
TEST(RoadSequences, RangeBetweenKeepsWhatLiesBetweenTheFirstAndLastMatch) {
    const std::vector<bool> shown{false, true, false, true, false};
    const auto range = LinqExtensions::RangeBetween(shown, [](bool value) { return value; });
    EXPECT_EQ(range, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(
        LinqExtensions::RangeBetween(std::vector<bool>{false, false}, [](bool value) { return value; }).empty());
    const std::vector<float> heights{100, 50, 25};
    // Each sum includes its own height: 100, 100 + 50 = 150, 150 + 25 = 175. Floats hold these
    // exactly, so plain equality works.
    EXPECT_EQ(LinqExtensions::CumulativeSum(heights, [](float height) { return height; }),
              (std::vector<float>{100, 150, 175}));
}

}  // namespace
}  // namespace Tarnwick
