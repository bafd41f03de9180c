/*
 * Checks which minigame settings BattleConfiguration::GetOptionalMinigame finds for a mapping and
 * a mode of play. Two definitions go into the test tables, one with settings and one without, and
 * a table of cases runs the lookup.
 */
#include <gtest/gtest.h>

#include "battle/model/BattleConfiguration.h"
#include "game_logic/definitions/shared/MinigameSettings.h"
#include "support/tables/TestTables.h"

namespace Tarnwick {
namespace {

TEST(BattleConfiguration, OnlyABattleOfTheBaseModeEndsInTheMinigameThatTheSettingsName) {
    TestTables tables;
    const auto gates = tables.Add<MinigameDefinition>(4, "Gates");
    gates->Settings = Make<GatesMinigameSettings>();
    const auto bare = tables.Add<MinigameDefinition>(5, "Bare");

    // Id 4 gives its settings in the base mode alone. The ids 0 and 99 name no definition here,
    // and 5 names one whose settings were left unset.
    const struct {
        std::optional<int64_t> minigame;  // No settings at all when absent.
        ProgressMode mode;
        Ref<IMinigameSettings> expected;
    } cases[] = {
        {4, ProgressMode::Base, gates->Settings},    {4, ProgressMode::Hell, nullptr},
        {4, ProgressMode::Minigame, nullptr},        {0, ProgressMode::Base, nullptr},
        {99, ProgressMode::Base, nullptr},           {5, ProgressMode::Base, bare->Settings},
        {std::nullopt, ProgressMode::Base, nullptr},
    };
    for (const auto& example : cases) {
        MinigameMapping mapping;
        if (example.minigame) mapping.BaseEndGameMinigame = *example.minigame;
        const auto found =
            BattleConfiguration::GetOptionalMinigame(example.minigame ? &mapping : nullptr, example.mode);
        // Pointers are compared, so an equal copy of the settings would fail; -1 in the message
        // marks the absent mapping.
        EXPECT_EQ(found.Get(), example.expected.Get())
            << example.minigame.value_or(-1) << " " << EnumName(example.mode);
    }
}

}  // namespace
}  // namespace Tarnwick
