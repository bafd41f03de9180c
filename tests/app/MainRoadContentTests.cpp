// The game's own tables, read from content/, make a battle configuration for every stage that a player can reach.
#include <gtest/gtest.h>

#include "app/Modules.h"
#include "battle/model/BattleConfiguration.h"
#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/SerializableDataTable.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "platform/assets/Tables.h"
#include "support/app_services/AppServices.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

class MainRoadContent : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModules(); }

    MainRoadContent() {
        for (const DefinitionType& type : AllowedDefinitionTypes()) {
            const auto rows = Tables::ReadRows(type.TableName());
            tables.Content->Definitions[type.TableName()] =
                ISerializableDataTable::FromJsonText(Tables::ToJson(type.TableName(), rows), *type.Table);
        }
    }

    template <class TRow>
    std::vector<Ref<TRow>> Rows() const {
        std::vector<Ref<TRow>> rows;
        const auto table = tables.Content->FindTable(TypeOf<TRow>().Name());
        for (const auto& row : Cast<SerializableDataTable<TRow>>(table)->Data.Values()) rows.push_back(row);
        return rows;
    }

    BattleSetup SetupFor(const Ref<IChapterDefinition>& chapter, const Ref<IStageDefinition>& stage) const {
        BattleSetup setup;
        setup.Stage = stage;
        setup.Chapter = chapter;
        setup.Loadout.PlayerDefinition = Rows<PlayerDefinition>().front();
        setup.Loadout.PlayerWeaponDefinition = Rows<PlayerWeaponDefinition>().front();
        setup.Loadout.SkinDefinition = Rows<SkinDefinition>().front();
        return setup;
    }

    AppServices services;
    TestTables tables;
};

TEST_F(MainRoadContent, EveryStageOfEveryProgressionMakesABattle) {
    int stages = 0;
    for (const auto& progression : Rows<ChapterProgressionDefinition>()) {
        for (const auto& chapterSelection : progression->Chapters) {
            const auto chapter = chapterSelection.Get();
            for (const auto& stageSelection : chapter->StageDefinitions) {
                const auto stage = stageSelection.Get();
                SCOPED_TRACE(progression->Name + " / " + chapter->Name + " / " + stage->Name);
                const auto configuration = BattleConfiguration::CreateInstance(SetupFor(chapter, stage));
                ASSERT_TRUE(configuration);
                EXPECT_TRUE(configuration->XpTable);
                EXPECT_FALSE(configuration->AbilityTrees.empty());
                EXPECT_FALSE(configuration->AbilitiesAfterLimit.empty());
                EXPECT_FALSE(configuration->Environment.empty());
                EXPECT_GE(configuration->LevelDuration, 180) << "a stage lasts three minutes at least";
                EXPECT_LE(configuration->LevelDuration, 480) << "and eight at most";
                for (const auto& wave : configuration->Enemies->StageWaves) {
                    const auto spawning = As<ISpawningWave>(wave);
                    if (!spawning) continue;
                    for (const auto& entry : spawning->Enemies) {
                        const auto enemy = entry.Enemy.Get();
                        EXPECT_TRUE(enemy->Archetype.GetOrDefault()) << enemy->Name << " has no archetype";
                    }
                }
                ++stages;
            }
        }
    }
    EXPECT_GE(stages, 26) << "the tutorial and five chapters of five stages";
}

TEST_F(MainRoadContent, TheFirstLevelCostsNoMoreThanTheTutorialsFirstImps) {
    const auto global = Rows<GlobalBattleDefinition>().front();
    const auto xp = global->XpTable.Get();
    const auto tutorial =
        Rows<ChapterProgressionDefinition>().front()->Chapters.front().Get()->StageDefinitions.front().Get();
    const auto firstWave = As<ISpawningWave>(tutorial->EnemySetup.Get()->StageWaves.front());
    ASSERT_TRUE(firstWave);
    const auto imp = firstWave->Enemies.front().Enemy.Get()->Archetype.Get();

    // The first wave keeps this many on the field from the start; the first level must not need many more.
    const float experienceOnTheField = static_cast<float>(firstWave->MinEnemies) * imp->DefaultDropXp;
    EXPECT_LE(static_cast<float>(StageXpDefinitionExtensions::XpToNextLevel(*xp, 0)), 2 * experienceOnTheField);
}

}  // namespace
}  // namespace Tarnwick
