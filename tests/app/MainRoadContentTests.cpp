// The game's own tables, read from content/, make a battle configuration for every stage that a player can reach.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

#include "app/Modules.h"
#include "battle/model/BattleConfiguration.h"
#include "data/version_contents/DefinitionTypes.h"
#include "data/version_contents/SerializableDataTable.h"
#include "game_logic/data_library/shared/LibraryRecords.h"
#include "game_logic/definitions/shared/EnemyDefinitions.h"
#include "game_logic/definitions/shared/GlobalBattleDefinition.h"
#include "game_logic/definitions/shared/PlayerDefinitions.h"
#include "game_logic/definitions/shared/ProjectileDefinitions.h"
#include "game_logic/definitions/shared/StageDefinitions.h"
#include "game_logic/definitions/shared/WaveDefinitions.h"
#include "game_logic/elemental_dungeons/shared/ElementalDungeonRecords.h"
#include "game_logic/settings/shared/GameSettingsDefinition.h"
#include "platform/assets/Tables.h"
#include "platform/scene/Display.h"
#include "platform/scene/SceneObject.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/RectTransform.h"
#include "screens/library/LibraryEnemyDetailWindow.h"
#include "support/app_services/AppServices.h"
#include "support/tables/TestTables.h"
#include "support/toolkit/InterfaceTest.h"

namespace Tarnwick {
namespace {

/// Every table of content/, as the game reads it.
void LoadShippedTables(TestTables& tables) {
    for (const DefinitionType& type : AllowedDefinitionTypes()) {
        const auto rows = Tables::ReadRows(type.TableName());
        tables.Content->Definitions[type.TableName()] =
            ISerializableDataTable::FromJsonText(Tables::ToJson(type.TableName(), rows), *type.Table);
    }
}

class MainRoadContent : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModules(); }

    MainRoadContent() { LoadShippedTables(tables); }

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

// Every floor of an elemental dungeon after the first, which the player who has just opened the dungeons wins, asks for
// more than the one before: its demons strike harder and last longer, no fewer stand on the field, and its boss lasts
// longer.
TEST_F(MainRoadContent, EachFloorOfADungeonAsksForMoreThanTheOneBefore) {
    struct Floor {
        float attack = 0, health = 0, boss = 0;
        int32_t field = 0;
    };
    const auto dungeons = Rows<ElementalDungeonDefinition>();
    ASSERT_EQ(dungeons.size(), 3u);
    for (const auto& dungeon : dungeons) {
        const auto progression =
            tables.Content->Find<ChapterProgressionDefinition>(dungeon->ChapterProgressDefinitionId);
        ASSERT_TRUE(progression) << dungeon->Name;
        std::vector<Floor> floors;
        for (const auto& chapter : progression->Chapters) {
            for (const auto& stage : chapter.Get()->StageDefinitions) {
                const auto setup = stage.Get()->EnemySetup.Get();
                Floor floor{setup->GlobalAttackScalingMultiplier, setup->GlobalHealthScalingMultiplier};
                for (const auto& wave : setup->StageWaves) {
                    if (const auto spawning = As<ISpawningWave>(wave)) floor.field += spawning->MinEnemies;
                    if (const auto bossWave = As<BossWaveDefinition>(wave)) {
                        const auto archetype = bossWave->Boss.Enemy.Get()->Archetype.Get();
                        floor.boss = static_cast<float>(archetype->Health) * bossWave->Boss.HealthScalingMultiplier *
                                     floor.health;
                    }
                }
                floors.push_back(floor);
            }
        }
        ASSERT_EQ(floors.size(), 5u) << dungeon->Name;
        for (size_t i = 1; i < floors.size(); ++i) {
            SCOPED_TRACE(dungeon->Name + " floor " + std::to_string(i + 1));
            EXPECT_GT(floors[i].attack, floors[i - 1].attack);
            EXPECT_GT(floors[i].health, floors[i - 1].health);
            EXPECT_GE(floors[i].field, floors[i - 1].field);
            EXPECT_GT(floors[i].boss, floors[i - 1].boss);
        }
    }
}

// The library opens a demon's record when the player kills it: a demon that no record covers is never seen there, as
// the elemental dungeons' own kinds of the road's demons were not.
TEST_F(MainRoadContent, EveryDemonHasALibraryRecordThatItsKillsOpen) {
    std::set<int64_t> covered;
    for (const auto& record : Rows<LibraryRecordDefinition>()) {
        const auto enemy = As<LibraryRecordEnemy>(record->Data);
        if (!enemy) continue;
        if (!enemy->Enemies) covered.insert(enemy->Enemy.DefinitionId);
        for (const auto& each : enemy->Enemies.value_or(std::vector<Selection<IEnemyDefinition>>{}))
            covered.insert(each.DefinitionId);
    }
    const auto demons = Rows<EnemyDefinition>();
    EXPECT_GE(demons.size(), 40u);
    for (const auto& demon : demons) EXPECT_TRUE(covered.contains(demon->Id)) << demon->Name << " has no record";
}

// Once a wave's time is up the director waits for the demons left, and the last may come out of the ground at the far
// edge of the ring where the stage's demons appear. However slow it is, it stands within the army's reach round a hero
// who stands still (7 m) at most 13 s later, as a Watcher does from the later chapters' 35 m. A Broodmother walked for
// 18 s from there at her 1.6 m/s, and the wait before the pause went past 20 s once the minions had fought her.
TEST_F(MainRoadContent, TheLastDemonOfAWaveComesWithinTheArmysReachSoonWhereverItComesOutOfTheGround) {
    constexpr float armyReach = 7;
    constexpr float longestWalk = 13;
    int checked = 0;
    for (const auto& progression : Rows<ChapterProgressionDefinition>()) {
        for (const auto& chapter : progression->Chapters) {
            for (const auto& stage : chapter.Get()->StageDefinitions) {
                const auto setup = stage.Get()->EnemySetup.Get();
                for (const auto& wave : setup->StageWaves) {
                    const auto spawning = As<ISpawningWave>(wave);
                    if (!spawning) continue;
                    for (const auto& entry : spawning->Enemies) {
                        const auto enemy = entry.Enemy.Get();
                        const auto archetype = enemy->Archetype.Get();
                        if (enemy->Type == EnemyType::Boss || archetype->MovementSpeed <= 0) continue;
                        const float farthest = archetype->SpawnOverride ? archetype->SpawnOverride->MaxSpawnDistance
                                                                        : setup->SpawnDistance;
                        EXPECT_LE((farthest - armyReach) / archetype->MovementSpeed, longestWalk)
                            << enemy->Name << " of " << stage.Get()->Name << ", from " << farthest << " m at "
                            << archetype->MovementSpeed << " m/s";
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GE(checked, 100);
}

class LibraryRowContent : public InterfaceTest {
protected:
    static void SetUpTestSuite() { RegisterModules(); }

    LibraryRowContent() { LoadShippedTables(tables); }

    AppServices services;
    TestTables tables;
};

// The demon detail window's "Found in" row holds a tile for every chapter of every road that fields the demon: for the
// demon found in the most, each tile lies whole inside the window's panel, upright, with none over another.
TEST_F(LibraryRowContent, TheFoundInRowFitsThePanelForTheDemonFoundInTheMostChapters) {
    const auto& content = *tables.Content;
    const auto settings = content.FirstOrDefault<GameSettingsDefinition>();
    ASSERT_TRUE(settings);
    std::vector<int64_t> roads = {settings->BaseChapterProgressionDefinitionId,
                                  settings->HellChapterProgressionDefinitionId};
    for (const auto& dungeon : content.GetAll<ElementalDungeonDefinition>())
        roads.push_back(dungeon->ChapterProgressDefinitionId);
    size_t most = 0;
    std::string mostName;
    for (const auto& record : content.GetAll<LibraryRecordDefinition>()) {
        const auto enemy = As<LibraryRecordEnemy>(record->Data);
        if (!enemy) continue;
        std::vector<int64_t> ids;
        for (const auto& each : enemy->Enemies.value_or(std::vector<Selection<IEnemyDefinition>>{}))
            ids.push_back(each.DefinitionId);
        if (ids.empty()) ids.push_back(enemy->Enemy.DefinitionId);
        size_t found = 0;
        for (const int64_t road : roads) {
            const auto progression = content.Find<ChapterProgressionDefinition>(road);
            ASSERT_TRUE(progression) << road;
            found +=
                LibraryEnemyDetailWindowController::GenerateStageIconsForEnemies(ids, *progression, 0, content).size();
        }
        if (found > most) std::tie(most, mostName) = std::tuple(found, record->Name);
    }
    ASSERT_GE(most, 7u) << "the row of the tour's Imp";

    const auto window = Show("LibraryEnemyDetailView");
    const auto view = window->GetComponent<LibraryEnemyDetailWindowView>();
    ASSERT_TRUE(view && view->StageIconPrefab && view->StageContentArea);
    window->SetActive(true);  // As the window shows itself once it is filled.
    std::vector<Ref<SceneObject>> tiles;
    for (size_t i = 0; i < most; ++i) {
        tiles.push_back(Instantiate(view->StageIconPrefab, view->StageContentArea)->GetSceneObject());
        tiles.back()->SetActive(true);
    }
    Display::SetSize({540, 960});
    Canvas::FitAllToDisplay();
    Step(3);
    const Rect panel = RectTransform::Of(*view->GetTransform()->Find("Frame/Chapters"))->GetScreenRect();
    std::vector<Rect> shown;
    for (const auto& tile : tiles) {
        const Rect rect = RectTransform::Of(*tile)->GetScreenRect();
        SCOPED_TRACE(mostName + " tile " + std::to_string(shown.size() + 1) + " of " + std::to_string(most));
        EXPECT_GE(rect.x, panel.x);
        EXPECT_LE(rect.x + rect.width, panel.x + panel.width);
        EXPECT_GE(rect.y, panel.y);
        EXPECT_LE(rect.y + rect.height, panel.y + panel.height);
        EXPECT_NEAR(rect.width, rect.height, 1.0f);
        for (const Rect& other : shown) EXPECT_FALSE(rect.Overlaps(other));
        shown.push_back(rect);
    }
    Display::SetSize(Display::DefaultSize);
    Canvas::FitAllToDisplay();
}

/// The headings of one volley of a spread, in degrees from the aim (from the world's forward for one that ignores the
/// aim), as its generator lays them out; none for the generators that aim at a point.
std::optional<std::vector<float>> SpreadHeadings(const ProjectileDefinition& shot) {
    const auto* generator = shot.ProjectileGenerator.Get();
    const bool even = As<ForwardProjectileGeneratorDefinition>(generator) != nullptr;
    const bool fan = As<FanProjectileGeneratorDefinition>(generator) ||
                     As<BoomerangProjectileGeneratorDefinition>(generator) ||
                     As<FireworkProjectileGeneratorDefinition>(generator);
    const bool absolute = As<AbsoluteProjectileGeneratorDefinition>(generator) != nullptr;
    if (!even && !fan && !absolute) return std::nullopt;
    const int32_t count = shot.BulletCount;
    const float width = shot.DispersionAngle;
    std::vector<float> headings;
    for (int32_t i = 0; i < count; ++i) {
        float angle = 0;
        if (absolute) {
            angle = static_cast<float>(i) * width / static_cast<float>(count);
        } else if (even) {
            angle = count > 1 ? -width / 2 + static_cast<float>(i) * width / static_cast<float>(count - 1) : 0;
        } else if (count > 1) {
            // Neighbours a dispersion apart, from minus half the volley's count of them: half a step aside.
            angle = (static_cast<float>(i) - static_cast<float>(count) / 2) * width;
        }
        headings.push_back(angle - shot.DirectionAngleCcw);
    }
    return headings;
}

TEST_F(MainRoadContent, EverySpreadOfShotsIsARingOrCentredOnItsAim) {
    for (const auto& shot : Rows<ProjectileDefinition>()) {
        const auto headings = SpreadHeadings(*shot);
        if (!headings || headings->size() < 2) continue;
        SCOPED_TRACE(shot->Name);
        const auto turn = [](float degrees) { return std::remainder(degrees, 360.0f); };
        for (size_t i = 0; i < headings->size(); ++i) {
            for (size_t j = i + 1; j < headings->size(); ++j) {
                EXPECT_GT(std::abs(turn((*headings)[i] - (*headings)[j])), 1) << "two shots fly as one";
            }
        }
        const float step = std::abs(turn((*headings)[1] - (*headings)[0]));
        const bool ring = std::abs(step * static_cast<float>(headings->size()) - 360) < 1;
        const bool aimless = shot->IsDirectionAbsolute ||
                             As<AbsoluteProjectileGeneratorDefinition>(shot->ProjectileGenerator.Get()) != nullptr;
        if (ring || aimless) continue;
        float sum = 0;
        for (const float heading : *headings) sum += turn(heading);
        EXPECT_NEAR(sum / static_cast<float>(headings->size()), 0, .5) << "the volley leans off its aim";
    }
}

}  // namespace
}  // namespace Tarnwick
