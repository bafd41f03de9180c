/*
 * Pins the exact text that the minigame result and launch parameter records give for themselves,
 * including null references, an empty list and a callback.
 */
#include <gtest/gtest.h>

#include "game/launch/MinigameLaunchParams.h"

namespace Tarnwick {
namespace {

TEST(MinigameRecords, TheTextFormNamesEveryMemberInOrder) {
    EXPECT_EQ((MinigameResult{MinigameOutcome::Victory, 40, 3}).ToString(),
              "MinigameResult { Outcome = Victory, Score = 40, TotalKills = 3 }");
    // The callback has no readable value, so the text says only that it is set.
    const MinigameLaunchParams launch(
        nullptr, std::vector<Ref<IMinigameUserData>>{}, 120, true, nullptr,
        [](const MinigameResult&, const Ref<MinigameLaunchParams>&, const Ref<IMinigameUserData>&) {}, 500);
    EXPECT_EQ(launch.ToString(),
              "MinigameLaunchParams { Settings = null, UserData = [], InputScore = 120, ShowGameEndScreen = true, "
              "Context = null, OnCompleted = set, ScoreLimit = 500 }");
}

}  // namespace
}  // namespace Tarnwick
